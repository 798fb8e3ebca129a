#pragma once
// Hints in a duel can be switched off in the settings: there a hint would
// answer the opponent's call for the player. A solo game always has them.
#include <string>

namespace engine {
class KeyValueStore;
}

namespace table {

inline constexpr const char* kDuelHintsKey = "DuelHints";  // int: 0 off, otherwise on (the default)

bool duelHints(const engine::KeyValueStore& store);
void setDuelHints(engine::KeyValueStore& store, bool on);

// The settings label: "Hints in a duel: on" or "... off".
std::string duelHintsText(bool on, bool french);

}  // namespace table
