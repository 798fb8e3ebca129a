#include "app/WebMain.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <exception>
#include <iostream>
#include <sstream>
#include <string>

#include "app/Dump.h"
#include "app/ScriptDriver.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"

namespace app {

namespace {

struct BrowserLoop {
    engine::Engine* eng = nullptr;
    uint64_t rowsPersisted = 0;  // the store's row count at the last copy to IndexedDB
    bool drawn = false;
};
BrowserLoop loop;

// The page (web/shell.html, web/pre.js) hides its loading indicator at the
// first frame and copies the data folder to IndexedDB on request.
EM_JS(void, announceFirstFrame, (), {
    window.quandelFirstFrameMs = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, persistDataFolder, (), {
    if (Module.persistData) Module.persistData();
});

EM_JS(void, announceFailure, (const char* what), {
    if (Module.onFailure) Module.onFailure(UTF8ToString(what));
});

void stop() {
    emscripten_cancel_main_loop();
    loop.eng->persistentStore().flush();
    persistDataFolder();
}

void persistWhatWasWritten() {
    uint64_t rows = loop.eng->persistentStore().rowsWritten();
    if (rows == loop.rowsPersisted) return;
    loop.rowsPersisted = rows;
    persistDataFolder();
}

void frame() {
    try {
        loop.eng->frame();
    } catch (const std::exception& e) {
        engine::logError(std::string("the game stopped: ") + e.what());
        announceFailure(e.what());
        stop();
        return;
    }
    if (!loop.drawn) {
        loop.drawn = true;
        announceFirstFrame();
    }
    persistWhatWasWritten();
    if (loop.eng->quitRequested()) stop();
}

std::string& answer() {
    static std::string text;
    return text;
}

}  // namespace

int reportStartFailure(int status) {
    std::string what = "the game could not start (status " + std::to_string(status) + "; the console says why)";
    announceFailure(what.c_str());
    return status;
}

void runInBrowser(engine::Engine& eng) {
    loop.eng = &eng;
    loop.rowsPersisted = eng.persistentStore().rowsWritten();
    emscripten_set_main_loop(frame, 0, 1);
    __builtin_unreachable();
}

}  // namespace app

// For the page's own checks (web/test): where an object or a pile is in window
// pixels, the headless driver's dump, and one driver line run in the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* quandel_locate(const char* target) {
    using nlohmann::json;
    std::string& out = app::answer();
    if (!app::loop.eng) return (out = R"({"error":"not started"})").c_str();
    engine::Engine& eng = *app::loop.eng;
    app::ScriptDriver driver(eng, [] {});
    std::string name = target;
    try {
        bool pile = name.rfind("pile:", 0) == 0;
        engine::Node* n = pile ? driver.dragPoint(name.substr(5)) : driver.findTarget(name);
        engine::Vec2 px = eng.viewport().toWindow(n->worldPosition());
        engine::Vec2 window = eng.platform().windowSize();
        out = json{{"x", px.x}, {"y", px.y}, {"width", window.x}, {"height", window.y}}.dump();
    } catch (const std::exception& e) {
        out = json{{"error", e.what()}}.dump();
    }
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quandel_dump() {
    std::string& out = app::answer();
    out = app::loop.eng ? app::dumpScene(*app::loop.eng).dump() : std::string("{}");
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quandel_match() {
    std::string& out = app::answer();
    out = app::loop.eng ? app::dumpMatch().dump() : std::string("{}");
    return out.c_str();
}

// One line of the headless driver (`set` to lay out a saved table, `load`,
// `tap`...), for a test that needs more than touches. What the line prints
// comes back as {"output": [lines]}, a refused line as {"error": why}. Frames
// it runs pass at once, inside this call, so nothing arrives from the network
// meanwhile: lines that wait on the other device belong to the page's own loop.
EMSCRIPTEN_KEEPALIVE const char* quandel_script(const char* line) {
    using nlohmann::json;
    std::string& out = app::answer();
    if (!app::loop.eng) return (out = R"({"error":"not started"})").c_str();
    std::ostringstream printed;
    std::streambuf* console = std::cout.rdbuf(printed.rdbuf());
    json result;
    try {
        app::ScriptDriver(*app::loop.eng, app::frame).execute(line);
        result = json{{"output", json::array()}};
    } catch (const std::exception& e) {
        result = json{{"error", e.what()}};
    }
    std::cout.rdbuf(console);
    if (result.contains("output")) {
        std::istringstream lines(printed.str());
        for (std::string l; std::getline(lines, l);) result["output"].push_back(l);
    }
    out = result.dump();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quandel_prefs() {
    std::string& out = app::answer();
    out = app::loop.eng ? app::dumpPrefs(app::loop.eng->store()).dump() : std::string("{}");
    return out.c_str();
}

}  // extern "C"

#endif
