#pragma once
// Checks a save slot before anything is built from it. The program writes
// only whole records, but the store can be damaged outside it; a restore
// from a damaged record must not produce a table the rules cannot play.
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace savegame {

// What is wrong with the slot's record, naming the first bad key in record
// order, or nothing when the record describes a whole table: counts that fit
// 104 cards, every card's value, suit, rank and owner in range, each of the
// 104 cards exactly once, foundations that run from the ace up in one suit,
// a player 1 or 2 on turn, a turn number from 1, a game clock of 0 seconds
// or more, and the slot's own mode.
std::optional<std::string> findDamage(const engine::KeyValueStore& store, int slot);

}  // namespace savegame
