#pragma once
// Reads one save slot of the key-value store back into a table.
#include "savegame/SavedTable.h"

namespace engine {
class KeyValueStore;
}

namespace savegame {

inline constexpr int kCardsOnTable = 104;

// Missing keys read as their defaults: a missing count gives an empty pile,
// a missing card field 0, a missing "Collide" flag a contact area switched
// on. Counts are bounded by the 104 cards of a table, so a damaged record
// cannot make the read run away; check a slot with findDamage first.
SavedTable readRecord(const engine::KeyValueStore& store, int slot);

// Whether a stored flag is set: exactly 1 is true.
bool storedFlag(const engine::KeyValueStore& store, const std::string& key, int32_t fallback = 0);

}  // namespace savegame
