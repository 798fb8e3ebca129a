/*
 * Gives menu tests a complete engine without a window, along with helpers to open scenes, advance
 * time, call handlers and read nodes. The constructor wires store, platform and screens together
 * before a test body runs, and the destructor undoes what reaches outside the object: the log sink
 * and the data folder. Time moves only when a test runs frames, so results do not depend on the
 * machine's speed.
 */
#pragma once
// The game's real screens on a headless engine (virtual clock, NullPlatform,
// memory-only store), with the log captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "support/TraceOn.h"
#include "engine/Ui.h"
#include "screens/ScreenKit.h"
#include "screens/Screens.h"

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The optional keeps a variable that was unset apart from one that was empty, so the
        // destructor can restore either state. The name is kept as a pointer and must outlive the
        // object; a literal does.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the old value a second time, perhaps over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Measures text as if every glyph were 0.55 em wide, wrapping at the width,
// so that the rules page has a height to scroll through.
class WrappingNullPlatform : public engine::NullPlatform {
public:
    engine::Vec2 measureText(const std::string& text, float size, bool, float wrapWidth) const override {
        float glyph = size * 0.55f, line = size * 1.2f;
        int lines = 0;
        float widest = 0;
        std::size_t start = 0;
        // The <= lets empty text, or the part after a final line break, count as one line.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            float w = glyph * float(end - start);
            widest = std::max(widest, wrapWidth > 0 ? std::min(w, wrapWidth) : w);
            lines += wrapWidth > 0 ? std::max(1, int(std::ceil(w / wrapWidth))) : 1;
            start = end + 1;
        }
        return {widest, line * float(lines)};
    }
};

class MenusFixture : public ::testing::Test {
protected:
    MenusFixture() {
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>("");
        auto platform = std::make_unique<WrappingNullPlatform>();
        // Taken before the engine becomes the owner; valid as long as eng lives.
        nullPlatform = platform.get();
        s.platform = std::move(platform);
        s.seed = 7;
        s.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        dataDir = std::filesystem::temp_directory_path() / ("quandel-menus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        screens::addScreens(*eng, {QUANDEL_TEST_DIR "/../assets", {}, {}, dataDir});
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    ~MenusFixture() override {
        // Must come first: the sink writes to logLines, which is destroyed before eng.
        engine::setLogSink(previousSink);
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void open(const std::string& scene) {
        // loadScene only files the request; the frame performs it.
        eng->loadScene(scene);
        eng->frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    // Headless frames are 1/60 s of virtual time.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    void call(const std::string& handler, engine::HandlerArg arg = {}) { kitHandlers().call(handler, arg); }
    engine::HandlerRegistry& kitHandlers() { return screens::ScreenKit::get().handlers(); }

    engine::Node& node(const std::string& name) {
        engine::Node* n = eng->canvas().findInTree(name);
        if (!n) throw std::runtime_error("no node " + name);
        return *n;
    }
    engine::Node& at(const std::string& path) {
        engine::Node* n = eng->canvas().find(path);
        if (!n) throw std::runtime_error("no node at " + path);
        return *n;
    }
    std::string text(const std::string& name) { return node(name).get<engine::Text>()->text; }
    bool shown(const std::string& name) { return node(name).activeInHierarchy(); }
    engine::KeyValueStore& store() { return eng->store(); }
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    std::unique_ptr<engine::Engine> eng;
    engine::NullPlatform* nullPlatform = nullptr;
    std::filesystem::path dataDir;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
    testsupport::TraceOn trace;
};
