#pragma once
// A headless engine with the real HTTP client, a loopback server serving the
// feed and the icons, and the carousel built from its own layout file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestPng.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/store/KeyValueStore.h"
#include "promotion/CarouselHandlers.h"
#include "promotion/CrossPromotion.h"
#include "promotion/DefaultApps.h"
#include "support/LoopbackServer.h"

namespace carouseltest {

using namespace std::chrono_literals;

inline const std::string kFeedPath = "/Carousel/ranking.json";
inline const std::string kIconPath = "/Carousel/icons/";
inline const std::string kStorePage = "https://play.google.com/store/apps/details?id=";

// One feed entry; every value is written as a JSON string, as the maker's feed does.
struct App {
    std::string name;
    std::string rank = "1";
    std::string bundleIdA;
    std::string iconAndroid;
};

inline nlohmann::json entry(const App& app) {
    return {{"name", app.name},        {"rank", app.rank},       {"description", "A card game"},
            {"bundleIdA", app.bundleIdA}, {"bundleIdI", "id000"},   {"productId", "p"},
            {"iconiOS", "i.png"},      {"iconAndroid", app.iconAndroid}, {"downloadiOS", ""},
            {"mac", ""},               {"windows", ""},          {"steam", ""},
            {"playonline", ""},        {"gamesroom", ""},        {"points", "0"}};
}

inline std::string feed(const std::vector<App>& en, const std::vector<App>& fr = {}) {
    nlohmann::json doc = {{"EN", nlohmann::json::array()}, {"FR", nlohmann::json::array()}};
    for (const App& app : en) doc["EN"].push_back(entry(app));
    for (const App& app : fr) doc["FR"].push_back(entry(app));
    return doc.dump();
}

// An app named `name` with package com.orvenne.<name> and icon <name>.png.
inline App app(const std::string& name, const std::string& rank = "1") {
    return {name, rank, "com.orvenne." + name, name + ".png"};
}

// Stands in for a real image decoder: a PNG cut short (no final IEND chunk)
// does not decode, whatever its header says.
class DecodingPlatform : public engine::NullPlatform {
public:
    std::optional<engine::PictureSize> probeImage(const std::string& bytes) const override {
        static const std::string kEnd("IEND\xAE\x42\x60\x82", 8);
        if (bytes.size() < kEnd.size() || bytes.compare(bytes.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
            return std::nullopt;
        return NullPlatform::probeImage(bytes);
    }
};

class CarouselFixture : public ::testing::Test {
protected:
    CarouselFixture() {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::EngineServices services;
        services.store = std::make_unique<engine::KeyValueStore>("");
        services.http = engine::makeCurlHttpClient();
        auto nullPlatform = std::make_unique<DecodingPlatform>();
        platform = nullPlatform.get();
        services.platform = std::move(nullPlatform);
        services.seed = 20240611;
        services.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(services));
        eng->setHeadless(true);
        promotion::addCarouselHandlers(handlers);
        promotion::addDefaultIcons(eng->pictures());
        loader = std::make_unique<engine::LayoutLoader>(handlers, eng->pictures());
        eng->addScene("menuScene", [this](engine::Node& canvas) { build(canvas); });
    }

    ~CarouselFixture() override {
        eng.reset();
        engine::setLogSink(previousSink_);
    }

    // Serves these apps' icons as distinct solid squares.
    void serveIcons(const std::vector<App>& apps, int side = 64) {
        uint8_t shade = 40;
        for (const App& a : apps) {
            server.serve(kIconPath + a.iconAndroid, testpng::solid(side, side, shade, 120, 200), "image/png");
            shade = uint8_t(shade + 50);
        }
    }

    void serveFeed(const std::string& body) { server.serve(kFeedPath, body, "application/json"); }

    // Loads the menu screen: the carousel starts and makes its first check.
    void open() {
        eng->loadScene("menuScene");
        timedFrame();
    }

    // Runs frames until no request is in flight (real time, capped), then two
    // more so that a finished icon routine binds the slots and ends.
    bool settle(std::chrono::milliseconds cap = 10s) {
        const auto giveUp = std::chrono::steady_clock::now() + cap;
        do {
            timedFrame();
            std::this_thread::sleep_for(1ms);
        } while (eng->http()->pending() > 0 && std::chrono::steady_clock::now() < giveUp);
        timedFrame();
        timedFrame();
        return eng->http()->pending() == 0;
    }

    // Runs frames until the next check has started its feed request.
    bool advanceToNextCheck() {
        const double giveUp = eng->time() + 2 * carousel().timeToRefresh;
        while (eng->http()->pending() == 0 && eng->time() < giveUp) timedFrame();
        return eng->http()->pending() > 0;
    }

    // Virtual time passes; a check that falls due starts its request.
    void advance(double seconds) {
        const double until = eng->time() + seconds;
        while (eng->time() < until) timedFrame();
    }

    void timedFrame() {
        const auto before = std::chrono::steady_clock::now();
        eng->frame();
        longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - before);
    }

    promotion::CrossPromotion& carousel() { return *carouselNode()->get<promotion::CrossPromotion>(); }
    engine::Node* carouselNode() { return eng->canvas().findChild("carousel"); }
    engine::Node* slotNode(int k) { return carouselNode()->child(std::size_t(k)); }

    std::vector<std::string> shownNames() {
        std::vector<std::string> names;
        for (int k = 0; k < 3; ++k) names.push_back(carousel().slot(k).name());
        return names;
    }
    std::vector<std::string> shownPictures() {
        std::vector<std::string> pictures;
        for (int k = 0; k < 3; ++k) pictures.push_back(carousel().slot(k).picture());
        return pictures;
    }

    // Clicks slot k (or its free badge); the address it opened, or "".
    std::string press(int k, bool badge = false) {
        engine::Node* target = badge ? slotNode(k)->child(1) : slotNode(k);
        const std::size_t before = platform->opened.size();
        target->get<engine::Button>()->click();
        return platform->opened.size() > before ? platform->opened.back() : "";
    }
    std::vector<std::string> pressAll() { return {press(0), press(1), press(2)}; }

    std::vector<std::string> handlersOf(int k) { return slotNode(k)->get<engine::Button>()->handlerNames(); }

    int logged(const std::string& part) const {
        int count = 0;
        for (const std::string& line : logLines) count += line.find(part) != std::string::npos;
        return count;
    }
    std::string logText() const {
        std::string all;
        for (const std::string& line : logLines) all += line + "\n";
        return all;
    }

    testsupport::LoopbackServer server;  // outlives the engine and its requests
    engine::NullPlatform* platform = nullptr;
    std::unique_ptr<engine::Engine> eng;
    engine::HandlerRegistry handlers;
    std::unique_ptr<engine::LayoutLoader> loader;
    std::vector<std::string> logLines;
    std::function<void(promotion::CrossPromotion&)> configure;  // runs before the carousel starts
    std::chrono::steady_clock::duration longestFrame{0};

private:
    void build(engine::Node& canvas) {
        loader->loadFile(std::filesystem::path(QUANDEL_ASSET_DIR) / "screens" / "carousel.json", canvas);
        auto* carousel = engine::LayoutLoader::require(canvas, "carousel", "carousel.json").add<promotion::CrossPromotion>();
        carousel->myLink = server.url(kFeedPath);
        carousel->iconBaseLink = server.url(kIconPath);
        if (configure) configure(*carousel);
    }

    engine::LogSink previousSink_;
};

}  // namespace carouseltest
