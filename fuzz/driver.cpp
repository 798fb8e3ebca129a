// The headless driver's script: the input is a script, executed line by line
// by the game's own driver against the real screens on the virtual clock
// (the first line is run on a fresh game each time). Each line either does
// what its command says or is refused with the driver's error; no other
// exception escapes. Checked after each accepted line: `frames N` and
// `wait S` ran N and S x 60 frames, `set` stored the value it was given,
// `del` removed its key, `network` switched reachability. A script may run
// at most kFrameBudget frames; past that the input ends as it would time out.
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/ScriptDriver.h"
#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "screens/Screens.h"

namespace {

constexpr long kFrameBudget = 900;
constexpr std::size_t kMostLines = 64;

struct OutOfFrames {};  // not a std::exception: nothing in the driver catches it

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(0, line.find('#')));
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

double asNumber(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// What an accepted line must have done.
void expectEffect(engine::Engine& eng, const std::string& line, long framesRun) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) return;
    auto& store = eng.store();
    if (w[0] == "frames") {
        fuzz::check(double(framesRun) == asNumber(w[1]), "'" + line + "' ran " + std::to_string(framesRun) + " frames");
    } else if (w[0] == "wait") {
        const double expected = std::nearbyint(asNumber(w[1]) * 60.0);
        fuzz::check(std::abs(double(framesRun) - expected) <= 1, "'" + line + "' ran " + std::to_string(framesRun) + " frames");
    } else if (w[0] == "set" && w[2] == "int") {
        fuzz::check(double(store.getInt(w[1], 0)) == asNumber(w[3]), "'" + line + "' stored another number");
    } else if (w[0] == "set" && w[2] == "float") {
        const float v = store.getFloat(w[1], 0);
        const float given = float(asNumber(w[3]));
        fuzz::check(v == given || (std::isnan(v) && std::isnan(given)), "'" + line + "' stored another number");
    } else if (w[0] == "del") {
        fuzz::check(!store.hasKey(w[1]), "'" + line + "' left its key");
    } else if (w[0] == "network") {
        fuzz::check(eng.device().reachable == (w[1] == "on"), "'" + line + "' did not switch the network");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static fuzz::LogLines log;
    // dump and prefs print on standard output; the buffer lives as long as the stream.
    static const bool quiet = (std::cout.rdbuf(new NullBuffer), true);
    (void)quiet;
    log.clear();

    engine::EngineServices services;
    services.seed = 5;
    services.seeded = true;
    engine::Engine eng(std::move(services));
    eng.setHeadless(true);
    eng.device().reachable = false;
    screens::addScreens(eng, {fuzz::assetDir(), {}, {}, {}});
    eng.loadScene(0);
    long frames = 0;
    auto runFrame = [&] {
        if (++frames > kFrameBudget) throw OutOfFrames{};
        eng.frame();
    };
    runFrame();
    app::ScriptDriver driver(eng, runFrame);

    std::string_view script(reinterpret_cast<const char*>(data), size);
    try {
        for (std::size_t n = 0; n < kMostLines && !script.empty() && !eng.quitRequested(); ++n) {
            const std::size_t end = script.find('\n');
            const std::string line(script.substr(0, end));
            script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
            const long before = frames;
            try {
                driver.execute(line);
            } catch (const std::runtime_error& e) {
                fuzz::check(std::string_view(e.what()).size() > 0, "a refused line without a reason");
                continue;
            } catch (const std::exception& e) {
                fuzz::broken("'" + line + "' threw " + e.what());
            }
            expectEffect(eng, line, frames - before);
            if (words(line) == std::vector<std::string>{"quit"}) break;
        }
    } catch (const OutOfFrames&) {
        // A script that runs longer than the budget ends here, as a run would time out.
    }
    log.expectNoRoutineThrew();
    return 0;
}
