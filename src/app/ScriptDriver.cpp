/*
 * Turns lines of text into pointer, key and store operations on a live engine, and advances that
 * engine frame by frame between them. run() reads lines and hands each to execute(), which splits
 * it into words, checks their number and values and calls the helper for the command; a refusal is
 * thrown, and run() ends on it with status 2. Pointer commands inject canvas points as pointer 0
 * and run a frame each, so the game sees every step before the next. The last pointer position and
 * the quit flag carry over from line to line.
 */
#include "app/ScriptDriver.h"

#include "match/MatchSession.h"

#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/Dump.h"
#include "engine/Engine.h"
#include "engine/Keys.h"
#include "engine/Ui.h"
#include "engine/http/HttpClient.h"
#include "engine/store/KeyValueStore.h"

namespace app {

namespace {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole word must be a finite number: "12x" fails because parsing stops before its end, and
// "inf" parses but fails the finite test. "1e3" is accepted as 1000. Callers can therefore compare
// the result without thinking of NaN.
double number(const std::string& s, const char* what) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        throw ScriptError(std::string("bad ") + what + " '" + s + "'");
    return v;
}

// Texts that are not UTF-8 (a store value set by a script, a damaged store)
// print with U+FFFD in place of their bad bytes instead of failing the line.
std::string jsonLine(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// A number within [least, most], or an error that states the bounds.
double numberWithin(const std::string& s, const char* what, double least, double most) {
    const double v = number(s, what);
    if (v < least || v > most) {
        std::ostringstream bounds;
        bounds << what << " '" << s << "' is out of range (" << least << " to " << most << ")";
        throw ScriptError(bounds.str());
    }
    return v;
}

// The command is itself w[0], so n arguments make n + 1 words.
void arity(const std::vector<std::string>& w, std::size_t n) {
    if (w.size() != n + 1)
        throw ScriptError("'" + w[0] + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
}

// Rest of the line after the first `skip` words, for values with spaces.
std::string restAfter(const std::string& line, std::size_t skip) {
    // Each pass steps over blanks and then over one word. With skip 3, "set k string a  b" gives
    // "a  b", inner blanks kept, which joining the split words would lose. A line that ends within
    // the skipped words gives "".
    std::size_t pos = 0;
    for (std::size_t i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}

// Depth first, a parent before its children, so the first match in tree order wins. An inactive
// node hides its whole subtree, and `n` itself is not tested.
engine::Node* firstActiveNamed(engine::Node& n, const std::string& name) {
    for (auto& c : n.children()) {
        if (!c->activeSelf()) continue;
        if (c->name() == name) return c.get();
        if (auto* f = firstActiveNamed(*c, name)) return f;
    }
    return nullptr;
}

engine::Node* firstBoundTo(engine::Node& n, const std::string& handler) {
    for (auto& c : n.children()) {
        if (!c->activeSelf()) continue;
        std::vector<std::string> names;
        if (auto* b = c->get<engine::Button>()) names = b->handlerNames();
        // On a node with both a button and a toggle, the toggle's handlers replace the button's.
        if (auto* t = c->get<engine::Toggle>()) names = t->handlerNames();
        for (auto& nm : names)
            if (nm == handler) return c.get();
        if (auto* f = firstBoundTo(*c, handler)) return f;
    }
    return nullptr;
}

}  // namespace

ScriptDriver::ScriptDriver(engine::Engine& engine, std::function<void()> runFrame)
    : engine_(engine), runFrame_(std::move(runFrame)) {}

int ScriptDriver::run(std::istream& in) {
    std::string line;
    long lineNo = 0;
    // The quit tests come before getline, so that after a quit no further line is read or waited
    // for on an interactive stream.
    while (!quit_ && !engine_.quitRequested() && std::getline(in, line)) {
        ++lineNo;
        try {
            execute(line);
        } catch (const std::exception& e) {
            // Any standard exception ends the script here, also one thrown by the game during a
            // frame; later lines are not run. Blank and comment lines count in the number.
            std::cerr << "error: line " << lineNo << ": " << e.what() << std::endl;
            return 2;
        }
    }
    return 0;
}

void ScriptDriver::frames(long n) {
    for (long i = 0; i < n && !engine_.quitRequested(); ++i) runFrame_();
}

void ScriptDriver::waitSeconds(double s) {
    if (engine_.headless()) {
        // Headless time moves 1/60 s per frame, so the wait becomes a frame count: 0.5 s is 30
        // frames, and 0.005 s rounds to none.
        frames(std::lround(s * 60.0));
        return;
    }
    double until = engine_.time() + s;
    while (engine_.time() < until && !engine_.quitRequested()) runFrame_();
}

// The game's own waits (flights, the deal, the computer's pauses) run on the
// game clock; an open HTTP request waits on a server in real time.
void ScriptDriver::idle(bool forMovesToCome) {
    const double start = engine_.time();
    // Real time on purpose: virtual frames pass faster than a server can answer, so the engine's
    // clock would give up on a request too early.
    auto waitingForHttpSince = std::chrono::steady_clock::now();
    const engine::Inspector& inspector = engine_.inspector();
    auto gameBusy = [&] {
        // The inspector's hooks may be unset, and an empty std::function throws when called, hence
        // the test before each call.
        bool moving = inspector.busy && inspector.busy();
        bool toCome = forMovesToCome && inspector.movesToCome && inspector.movesToCome();
        return moving || toCome || engine_.sceneLoadPending();
    };
    // One frame runs before the first test, so that work started by the preceding input or load
    // can show up as busy.
    runFrame_();
    for (;;) {
        const bool game = gameBusy();
        const bool http = engine_.http() && engine_.http()->pending() > 0;
        if (!game && !http) return;
        if (game) {
            // While the game is busy the HTTP timer keeps restarting, so the 10 s count only an
            // unbroken stretch in which a request is all that is left. The game's own limit is
            // measured from the start of the call.
            waitingForHttpSince = std::chrono::steady_clock::now();
            if (engine_.time() - start > kMostIdleSeconds)
                throw ScriptError("idle: the game is still busy after " + std::to_string(int(kMostIdleSeconds)) + " s");
        } else if (std::chrono::steady_clock::now() - waitingForHttpSince > std::chrono::seconds(10)) {
            throw ScriptError("idle: an HTTP request is still open after 10 s");
        }
        runFrame_();
    }
}

engine::Node* ScriptDriver::findTarget(const std::string& target) {
    engine::Node& root = engine_.canvas();
    engine::Node* n = nullptr;
    if (!target.empty() && target[0] == '@')
        n = firstBoundTo(root, target.substr(1));
    else if (target.find('/') != std::string::npos)
        n = root.find(target);
    else
        n = firstActiveNamed(root, target);
    if (!n) {
        // The searches by name skip inactive nodes, so a failed one is repeated over the full tree
        // only to tell a hidden target from a missing one in the message.
        if (target.find('/') == std::string::npos && target[0] != '@' && root.findInTree(target))
            throw ScriptError("target '" + target + "' is not visible");
        throw ScriptError("no target '" + target + "'");
    }
    // The lookup by path does not go through the active-only searches above, so visibility is
    // checked here for it.
    if (!n->activeInHierarchy()) throw ScriptError("target '" + target + "' is not visible");
    return n;
}

engine::Node* ScriptDriver::dragPoint(const std::string& pile) {
    // Piles are resolved by the game's hook, not by node name; an unset hook reads as an unknown
    // pile.
    engine::Node* n = engine_.inspector().dragTarget ? engine_.inspector().dragTarget(pile) : nullptr;
    if (!n) throw ScriptError("no pile '" + pile + "'");
    return n;
}

void ScriptDriver::press(float x, float y) {
    // The position is kept because release() takes none and lifts the pointer where it was last
    // put.
    pointerX_ = x, pointerY_ = y;
    engine_.input().pointerDown(0, engine_.viewport().toWindow({x, y}));
    runFrame_();
}

void ScriptDriver::move(float x, float y) {
    pointerX_ = x, pointerY_ = y;
    engine_.input().pointerMove(0, engine_.viewport().toWindow({x, y}));
    runFrame_();
}

void ScriptDriver::release() {
    engine_.input().pointerUp(0, engine_.viewport().toWindow({pointerX_, pointerY_}));
    runFrame_();
}

void ScriptDriver::tap(const std::string& target) {
    engine::Node* n = findTarget(target);
    // Only a target given by handler is refused for a disabled toggle; one given by name or path
    // is pressed regardless.
    if (target[0] == '@' && n->get<engine::Toggle>() && !n->get<engine::Toggle>()->interactable)
        throw ScriptError("toggle '" + target + "' is not interactable");
    // Copied before the press, as the frame that press() runs may move or destroy the node.
    engine::Vec2 c = n->worldPosition();
    press(c.x, c.y);
    release();
}

void ScriptDriver::drag(const std::string& from, const std::string& to, bool untilQuiet) {
    engine::Node* a = dragPoint(from);
    // Both ends are read before the press: afterwards the game may have moved the nodes, and `a`
    // and `b` are not used again.
    engine::Vec2 start = a->worldPosition();
    engine::Node* b = dragPoint(to);
    engine::Vec2 end = b->worldPosition();
    press(start.x, start.y);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        // t runs from 1/6 to 1, so a drag from x = 0 to x = 60 visits 10, 20 and so on up to 60,
        // and the release happens at the target. Intermediate frames let the game follow the
        // pointer instead of seeing one jump.
        float t = float(i) / kSteps;
        move(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t);
    }
    release();
    if (untilQuiet) idle(false);
}

void ScriptDriver::execute(const std::string& raw) {
    // Everything from the first '#' goes, also inside a value, so neither `set` nor `type` can
    // carry that character. Blanks before it stay: "set k string Ann # x" stores "Ann" with a
    // trailing space.
    std::string line = raw.substr(0, raw.find('#'));
    auto w = words(line);
    if (w.empty()) return;
    const std::string& cmd = w[0];
    auto& store = engine_.store();
    if (cmd == "wait") {
        arity(w, 1);
        waitSeconds(numberWithin(w[1], "seconds", 0, kMostWaitSeconds));
    } else if (cmd == "frames") {
        arity(w, 1);
        double n = numberWithin(w[1], "frame count", 0, kMostFrames);
        if (n != std::floor(n)) throw ScriptError("frames needs a whole number");
        frames(static_cast<long>(n));
    } else if (cmd == "idle") {
        arity(w, 0);
        idle(true);
    } else if (cmd == "load") {
        arity(w, 1);
        if (!engine_.loadScene(w[1])) throw ScriptError("no scene '" + w[1] + "'");
        runFrame_();
    } else if (cmd == "tap") {
        arity(w, 1);
        tap(w[1]);
    } else if (cmd == "drag" || cmd == "drop") {
        arity(w, 2);
        // `drop` makes the same gesture but returns right after the release, so a script can act
        // while things still move.
        drag(w[1], w[2], cmd == "drag");
    } else if (cmd == "press" || cmd == "move") {
        arity(w, 2);
        float x = float(numberWithin(w[1], "x", -kMostCoordinate, kMostCoordinate));
        float y = float(numberWithin(w[2], "y", -kMostCoordinate, kMostCoordinate));
        cmd == "press" ? press(x, y) : move(x, y);
    } else if (cmd == "release") {
        arity(w, 0);
        release();
    } else if (cmd == "key") {
        arity(w, 1);
        std::optional<engine::KeyPress> k = engine::keyNamed(w[1]);
        if (!k) throw ScriptError("no key '" + w[1] + "'");
        engine_.input().keyDown(*k);
        runFrame_();
    } else if (cmd == "set") {
        if (w.size() < 4) throw ScriptError("set takes KEY int|float|string VALUE");
        const std::string& key = w[1];
        if (w[2] == "int") {
            arity(w, 3);
            double v = number(w[3], "int");
            // A double holds every 32-bit integer exactly, so both limits are accepted as they
            // stand and the cast below cannot overflow. "2.5" fails the whole-number test.
            if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) throw ScriptError("bad int '" + w[3] + "'");
            store.setInt(key, static_cast<int32_t>(v));
        } else if (w[2] == "float") {
            arity(w, 3);
            // The bounds keep the narrowing to float within its range.
            store.setFloat(key, static_cast<float>(numberWithin(w[3], "float", -FLT_MAX, FLT_MAX)));
        } else if (w[2] == "string") {
            store.setString(key, restAfter(line, 3));
        } else {
            throw ScriptError("set: type must be int, float or string");
        }
    } else if (cmd == "del") {
        arity(w, 1);
        store.deleteKey(w[1]);
    } else if (cmd == "network") {
        arity(w, 1);
        if (w[1] != "on" && w[1] != "off") throw ScriptError("network takes on or off");
        engine_.device().reachable = w[1] == "on";
    } else if (cmd == "dump") {
        arity(w, 0);
        std::cout << jsonLine(dumpScene(engine_)) << std::endl;
    } else if (cmd == "prefs") {
        arity(w, 0);
        std::cout << jsonLine(dumpPrefs(store)) << std::endl;
    } else if (cmd == "screenshot") {
        arity(w, 1);
        if (!engine_.captureFrame(w[1])) throw ScriptError("screenshot to '" + w[1] + "' failed");
    } else if (cmd == "type") {
        // The rest of the line, as typed; \b is a backspace, \n the return key.
        std::string text = restAfter(line, 1), typed;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Only these two pairs are translated; a backslash before another character, or at the
            // end of the text, is typed as it is. The ++i below consumes the letter, so "ab\b"
            // becomes a, b and a backspace.
            if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'b' || text[i + 1] == 'n')) {
                typed += text[++i] == 'b' ? '\b' : '\n';
            } else {
                typed += text[i];
            }
        }
        engine_.input().typeText(typed);
        runFrame_();
    } else if (cmd == "match") {
        arity(w, 0);
        std::cout << jsonLine(dumpMatch()) << std::endl;
    } else if (cmd == "quit") {
        arity(w, 0);
        // Nothing stops here; run() sees the flag before it reads the next line.
        quit_ = true;
    } else {
        throw ScriptError("unknown command '" + cmd + "'");
    }
}

}  // namespace app
