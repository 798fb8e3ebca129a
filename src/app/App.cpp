/*
 * Takes the program from its command line to its exit status. The options are parsed first, then
 * the data folder is locked, the services are built and moved into the engine, and the screens are
 * added. After that the frames are driven by a script, run once for a headless start, or repeated
 * until the player quits. Bad options and unreadable scripts end the run before the data folder is
 * touched. The order of the local objects matters too, because they are destroyed in reverse.
 */
#include "app/App.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/AssetDir.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Locale.h"
#include "engine/Log.h"
#include "engine/http/HttpClient.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/match/MatchTransport.h"
#include "match/MatchSession.h"
#include "engine/sdl/SdlPaths.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/KeyValueStore.h"
#include "screens/Screens.h"

#ifdef __EMSCRIPTEN__
#include "app/WebMain.h"
#include "engine/http/FetchHttpClient.h"
#include "engine/match/WebSocketMatchTransport.h"
#endif

#ifndef QUANDEL_VERSION
// The version printed by a build that defines none.
#define QUANDEL_VERSION "0"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

#ifndef QUANDEL_INSTALLED_ASSETS
// Relative to the folder of the binary, not to the current folder.
#define QUANDEL_INSTALLED_ASSETS "../share/quandel"
#endif
#ifndef QUANDEL_ASSET_DIR
#define QUANDEL_ASSET_DIR ""
#endif

// Only gathers the candidates; findAssetDir picks one. A QUANDEL_ASSETS that is set wins without a
// check of what the folder holds.
fs::path assetDir(const char* argv0) {
    AssetSearch search;
    if (const char* env = std::getenv("QUANDEL_ASSETS")) search.override = env;
    search.executableDir = executableDir(argv0);
    search.installedRelative = QUANDEL_INSTALLED_ASSETS;
    search.buildTree = QUANDEL_ASSET_DIR;
    return findAssetDir(search);
}

// --data-dir wins over SDL's per-user folder; if SDL names none, the current folder is used.
fs::path dataDirOf(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    std::string pref = engine::sdlPrefPath("Orvenne", "Quandel");
    return pref.empty() ? fs::path(".") : fs::path(pref);
}

}  // namespace

int run(int argc, char** argv) {
    std::string error;
    auto parsed = parseOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "quandel: " << error << std::endl;
        return 2;
    }
    const Options& opts = *parsed;
    engine::setTraceEnabled(opts.verbose);
    // Help and version leave before a folder is created or locked, so they also work while the
    // game is running. With both given, help wins.
    if (opts.help) {
        std::cout << help();
        return 0;
    }
    if (opts.version) {
        std::cout << "quandel " << QUANDEL_VERSION << std::endl;
        return 0;
    }

    // Declared out here because the driver reads it at the very end of run. It is opened early so
    // that a wrong name is reported before a window appears.
    std::ifstream scriptFile;
    if (opts.script && *opts.script != "-") {
        std::error_code folderCheck;
        // Opening a folder as a stream can succeed on some systems and fail only on reading, hence
        // the separate test. A missing path gives false here and is reported by the open below.
        if (fs::is_directory(*opts.script, folderCheck)) {
            std::cerr << "quandel: --script: '" << *opts.script << "' is a folder, not a file" << std::endl;
            return 2;
        }
        scriptFile.open(*opts.script);
        if (!scriptFile) {
            std::cerr << "quandel: --script: cannot read '" << *opts.script << "'" << std::endl;
            return 2;
        }
    }

    fs::path dataDir = dataDirOf(opts);
    // With an error code a failure does not throw; the lock below tells whether the folder can be
    // written.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Declared before the engine, so it is destroyed after the engine and the store in it.
    engine::DataDirLock lock(dataDir);
    if (lock.heldElsewhere()) {
        std::cerr << "quandel: another copy of the game is already running on " << dataDir.string() << std::endl;
        return 1;
    }
    // A folder that cannot be written does not stop the game: it plays on
    // what it can read there and keeps this run's changes in memory.
    const std::string notWritable = lock.notWritable();
    if (!notWritable.empty())
        std::cerr << "quandel: nothing will be kept: cannot write in " << dataDir.string() << " (" << notWritable
                  << "); playing with values in memory only" << std::endl;

    const fs::path assets = assetDir(argc > 0 ? argv[0] : nullptr);
    engine::SdlOptions sdl;
    sdl.headless = opts.headless;
    sdl.width = opts.windowWidth;
    sdl.height = opts.windowHeight;
    sdl.fontDir = (assets / "fonts").string();
#ifndef __EMSCRIPTEN__  // the page has icons of its own
    // 128 pixels: window managers scale it down for title bars and task lists.
    sdl.iconFile = (assets / "icons" / "com.orvenne.quandel.png").string();
#endif
    auto platform = engine::makeSdlPlatform(sdl);
    // Without a platform there is nothing to draw on, so the game cannot start.
    if (!platform) return 1;

    engine::EngineServices services;
    if (opts.headless)
        services.clock = std::make_unique<engine::VirtualClock>();
    else
        services.clock = std::make_unique<engine::RealClock>();
    // Has to be read before the next line moves the platform away.
    std::vector<std::string> languages = platform->preferredLanguages();
    services.platform = std::move(platform);
#ifndef __EMSCRIPTEN__
    constexpr auto kWriterMode = engine::KeyValueStore::WriterMode::BackgroundThread;
    services.http = engine::makeCurlHttpClient();
    services.match = engine::makeXmppMatchTransport();
#else  // no threads in the browser: the store writes at the end of each frame
    constexpr auto kWriterMode = engine::KeyValueStore::WriterMode::SameThread;
    services.http = engine::makeFetchHttpClient();
    services.match = engine::makeWebSocketMatchTransport();
#endif
    if (opts.matchServer) match::MatchSession::setServerOverride(*opts.matchServer);
    const fs::path storeFile = dataDir / "quandel.db";
    // The read-only store is given the reason why the folder cannot be written.
    if (notWritable.empty())
        services.store = std::make_unique<engine::KeyValueStore>(storeFile, kWriterMode);
    else
        services.store = std::make_unique<engine::KeyValueStore>(storeFile, engine::KeyValueStore::ReadOnly{notWritable});
    // A scripted run makes no sound: it has no player to hear it.
    if (opts.headless)
        engine::logTrace("sound: none in a headless run");
    else
        services.audio = engine::makeSdlAudio();
    // A flag of its own, because 0 is a valid seed and cannot stand for "none given".
    if (opts.seed) {
        services.seed = *opts.seed;
        services.seeded = true;
    }

    engine::Engine eng(std::move(services));
    // The match between devices ends with the engine whose transport it uses.
    struct EndMatch {
        // Declared after eng and so destroyed before it, on each return below: the transport still
        // exists when the match is reset.
        ~EndMatch() { match::MatchSession::reset(); }
    } endMatch;
    eng.setHeadless(opts.headless);
    eng.device().language = engine::systemLanguage(opts.lang, languages, [](const char* v) { return std::getenv(v); });
    eng.device().reachable = !opts.offline;

    screens::ScreenConfig config{assets, opts.feedUrl, opts.iconBaseUrl, dataDir};
    // A layout error from adding the screens, loading the first scene or a later frame ends in
    // status 3; other exceptions pass through.
    try {
        screens::addScreens(eng, config);
        eng.loadScene(0);
        // One frame, then a wait of at most what the engine says it can rest; the script driver is
        // given the same function.
        auto runFrame = [&] {
            eng.frame();
            eng.platform().waitForNextFrame(eng.restSeconds());
        };
        if (opts.script) {
            // One frame before the first command, so that the script meets a scene that has
            // already run. The driver's result becomes the exit status.
            runFrame();
            ScriptDriver driver(eng, runFrame);
            return driver.run(*opts.script == "-" ? std::cin : scriptFile);
        }
        // Headless without a script is a start-up check: the screens load, one frame runs, and the
        // status tells how it went.
        if (opts.headless) {
            runFrame();
            return 0;
        }
#ifdef __EMSCRIPTEN__
        runInBrowser(eng);  // does not return: the browser calls each frame
#endif
        while (!eng.quitRequested()) runFrame();
    } catch (const engine::LayoutError& e) {
        std::cerr << "quandel: layout error: " << e.what() << std::endl;
        return 3;
    }
    return 0;
}

}  // namespace app
