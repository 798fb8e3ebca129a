#pragma once
// Writes a table into one save slot of the key-value store.
#include "savegame/SavedTable.h"

namespace engine {
class KeyValueStore;
}

namespace savegame {

// Every key of the slot's record, in record order: the panels, the player
// piles, the foundations, the extra slots, the turn state; "lastPos" is
// deleted while the table has no last position. Card keys above a pile's
// count, left by an earlier and larger save, stay where they are: every read
// is bounded by the count.
void writeRecord(engine::KeyValueStore& store, int slot, const SavedTable& table);

}  // namespace savegame
