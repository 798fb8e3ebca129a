#pragma once
// The driver's `dump`, `prefs` and `match` output.
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class KeyValueStore;
}

namespace app {

// {scene, time, objects, [game]}: every named object by path with the
// properties that apply to it; nodes the game excludes (cards) are left out.
nlohmann::json dumpScene(engine::Engine& engine);

// Every store key with its typed value.
nlohmann::json dumpPrefs(const engine::KeyValueStore& store);

// {match: {phase, problem, seat, code, dealt, peer, ...}}: the match between devices.
nlohmann::json dumpMatch();

}  // namespace app
