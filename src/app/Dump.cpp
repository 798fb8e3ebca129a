/*
 * Turns the state of the running game into JSON for the script driver. dumpScene walks the node
 * tree from the canvas down and adds the canvas placement, the keyboard focus and whatever the
 * game's own hook contributes. dumpPrefs lists the store, and dumpMatch describes the current
 * match session. Floats from the store go through shortestDouble so that they read as they were
 * written.
 */
#include "app/Dump.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "engine/store/KeyValueStore.h"
#include "match/MatchSession.h"

namespace app {

using nlohmann::json;

namespace {

// Named nodes get an entry in out, a flat object keyed by path. A nameless node gets none and
// passes its parent's path on: "Play" inside a nameless child of "Menu" becomes "Menu/Play".
// Siblings with one name share a path, and the later one keeps the entry.
void dumpNode(engine::Engine& eng, const engine::Node& n, const std::string& path, json& out) {
    auto& exclude = eng.inspector().excludeFromDump;
    for (auto& c : n.children()) {
        const engine::Node& child = *c;
        // Skips the whole subtree, since the recursion comes after this test.
        if (exclude && exclude(child)) continue;
        std::string p = child.name().empty() ? path : (path.empty() ? child.name() : path + "/" + child.name());
        if (!child.name().empty()) {
            json o;
            // "active" is the node's own flag, "visible" also depends on its ancestors: an active
            // node under an inactive one has true and false. The keys for components appear only
            // where the node has that component.
            o["active"] = child.activeSelf();
            o["visible"] = child.activeInHierarchy();
            if (auto* s = child.get<engine::Selectable>()) o["interactable"] = s->interactable;
            if (auto* t = child.get<engine::Text>()) o["text"] = t->text;
            if (auto* tg = child.get<engine::Toggle>()) o["toggle"] = tg->isOn();
            o["scale"] = child.scale().x;
            out[p] = std::move(o);
        }
        dumpNode(eng, child, p, out);
    }
}

// 0.1f prints as 0.1, not as the double nearest to the float.
double shortestDouble(float f) {
#ifndef __EMSCRIPTEN__
    char buf[32];
    // Writes the shortest text that reads back as the same float; parsed as a double, that text
    // prints short again, where a plain cast of 0.1f would print 0.10000000149011612.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    return std::stod(std::string(buf, end));
#else  // emscripten's libc++ has no floating-point to_chars: the fewest digits that read back as f
    char buf[32];
    // Nine significant digits are enough to identify any float, so the loop needs no failure case.
    // A nan equals nothing, runs through all nine rounds and is still parsed as nan.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
#endif
}

// Where the canvas lies in the window, in window pixels (origin at the
// window's top left, y down), and its size in canvas units.
json canvasPlacement(const engine::Viewport& v) {
    // Canvas coordinates start at the centre with y up, so the top left corner is minus half the
    // width and plus half the height.
    const engine::Vec2 topLeft = v.toWindow({-v.canvasSize.x / 2, v.canvasSize.y / 2});
    const float s = v.scale();
    // A list of pairs that start with a string becomes a JSON object, while two bare numbers, as
    // in "units", become an array.
    return {{"x", topLeft.x},
            {"y", topLeft.y},
            {"w", v.canvasSize.x * s},
            {"h", v.canvasSize.y * s},
            {"units", {v.canvasSize.x, v.canvasSize.y}},
            {"window", {v.windowSize.x, v.windowSize.y}}};
}

// Where the keyboard's focus ring is drawn, around which element; null
// while it is hidden.
json focusOf(const engine::Keyboard& keyboard) {
    std::optional<engine::Rect> r = keyboard.ringRect();
    engine::Node* n = keyboard.focused();
    if (!r || !n) return nullptr;
    // Here y is the bottom edge of the ring, while canvasPlacement gives the top edge.
    return {{"name", n->name()}, {"path", n->path()}, {"x", r->left()}, {"y", r->bottom()},
            {"w", r->size.x}, {"h", r->size.y}};
}

}  // namespace

json dumpScene(engine::Engine& eng) {
    json d;
    d["scene"] = eng.sceneName();
    d["time"] = eng.time();
    d["canvas"] = canvasPlacement(eng.viewport());
    d["layout"] = engine::orientationName(eng.orientation());
    // Made an object explicitly, so that a scene without named nodes gives {} and not null.
    json objects = json::object();
    dumpNode(eng, eng.canvas(), "", objects);
    d["objects"] = std::move(objects);
    d["focus"] = focusOf(eng.keyboard());
    // Runs last and gets the whole document, so the hook can add keys beside those already set.
    if (eng.inspector().dump) eng.inspector().dump(d);
    return d;
}

// The types stay apart in the output: an integer 12 prints as 12, a float 12 as 12.0.
json dumpPrefs(const engine::KeyValueStore& store) {
    json p = json::object();
    for (auto& [key, value] : store.all()) {
        if (auto* i = std::get_if<int32_t>(&value))
            p[key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            p[key] = shortestDouble(*f);
        else if (auto* s = std::get_if<std::string>(&value))
            p[key] = *s;
    }
    return p;
}

// The match between devices as the driver's `match` line shows it.
nlohmann::json dumpMatch() {
    match::MatchSession& s = match::MatchSession::current();
    // Indexed by the number of the phase, so the names must stay in the order of the enum, and a
    // new phase needs its name here.
    static const char* phases[] = {"idle", "connecting", "waiting", "playing", "ended"};
    return {{"match",
             {{"phase", phases[static_cast<int>(s.phase())]},
              {"problem", match::problemName(s.problem())},
              {"seat", match::seatName(s.seat())},
              {"code", s.code()},
              {"dealt", s.dealt()},
              {"peer", s.peerPresent()},
              {"peerName", s.peerName()},
              {"sent", s.lastSent()},
              {"received", s.lastReceived()},
              {"refused", s.refused()}}}};
}

}  // namespace app
