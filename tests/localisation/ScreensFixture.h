#pragma once
// The game's real screens on a headless engine in a chosen language, with a
// memory-only store, the log captured and a platform the test supplies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/ScreenKit.h"
#include "screens/Screens.h"

// A headless platform that measures texts with the game's own fonts, for
// tests of what fits where.
inline std::unique_ptr<engine::Platform> realFontPlatform() {
    engine::SdlOptions o;
    o.headless = true;
    o.fontDir = QUANDEL_TEST_DIR "/../assets/fonts";
    return engine::makeSdlPlatform(o);
}

class ScreensFixture {
public:
    ScreensFixture(const std::string& language, std::unique_ptr<engine::Platform> platform) {
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>("");
        s.platform = std::move(platform);
        s.seed = 11;
        s.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        eng->device().language = language;
        eng->device().reachable = false;
        screens::addScreens(*eng, {QUANDEL_TEST_DIR "/../assets", {}, {}, {}});
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    ~ScreensFixture() { engine::setLogSink(previousSink); }
    ScreensFixture(const ScreensFixture&) = delete;
    ScreensFixture& operator=(const ScreensFixture&) = delete;

    // Loads the scene and runs its first frame.
    void open(const std::string& scene) {
        eng->loadScene(scene);
        eng->frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    void call(const std::string& handler, engine::HandlerArg arg = {}) {
        screens::ScreenKit::get().handlers().call(handler, arg);
    }
    engine::Node& node(const std::string& name) {
        engine::Node* n = eng->canvas().findInTree(name);
        if (!n) throw std::runtime_error("no node " + name);
        return *n;
    }
    std::string text(const std::string& name) { return node(name).get<engine::Text>()->text; }
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    std::unique_ptr<engine::Engine> eng;
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink;
};
