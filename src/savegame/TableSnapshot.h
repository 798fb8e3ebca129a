#pragma once
// Reads the card table into the record's terms; changes nothing on it.
#include "savegame/SavedTable.h"

namespace engine {
class Node;
}
namespace table {
class GameManager;
}

namespace savegame {

// Fills `out` (reusing its piles' memory). A card that is between piles -
// flying to its destination or held by a finger - hangs under the canvas
// and belongs to no pile; it is recorded on its actualParent, the pile it
// is flying to or was taken from, as that pile's top, so a save made at any
// moment holds every card of the table.
void snapshotTable(const table::GameManager& gm, SavedTable& out);

// The player pile of the record's order (keys::kPlayerPiles), 0 to 5.
engine::Node* playerPile(const table::GameManager& gm, int pile);

}  // namespace savegame
