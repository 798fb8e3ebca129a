#pragma once
// The saved game: writes the game in progress into its save slot after
// every card move (and when the fault panel opens or closes), and rebuilds
// the table from a slot when the table opens on a saved game. Slot 1 holds
// the solo game, slot 0 the duel; the keys are laid out in RecordKeys.h.
#include <array>
#include <string>

#include "engine/Component.h"
#include "savegame/SavedTable.h"

namespace engine {
class KeyValueStore;
class Node;
}
namespace table {
class Card;
class GameManager;
}

namespace savegame {

class SaveLoad : public engine::Component {
public:
    static SaveLoad* instance;

    engine::Node* basicCard = nullptr;  // the card template, copied for every restored card
    std::array<std::string, 13> cardDiamonds, cardHearts, cardClubs, cardSpades;  // face picture ids

    void awake() override;
    void onDestroy() override;

    // Takes the card template and the faces from the table's layout.
    void bind(engine::Node& canvas);

    // Writes the whole record of the current mode's slot.
    void SaveGame();
    // Rebuilds the table from slot `solo` (1 or 0). A damaged slot is logged,
    // its flag cleared, and a new game of its mode is dealt instead.
    void LoadGame(int solo);

private:
    void countPlayTime(engine::KeyValueStore& store, int slot);
    void dealInstead(table::GameManager& gm, int slot, const std::string& damage);
    void restorePanels(table::GameManager& gm, const SavedTable& t);
    void restoreCards(table::GameManager& gm, const SavedTable& t);
    void restoreTurn(table::GameManager& gm, const SavedTable& t);
    table::Card* makeCard(table::GameManager& gm, const SavedCard& saved, engine::Node& pile, bool faceUp,
                          bool blocked);
    const std::array<std::string, 13>& facesOf(int suit) const;

    SavedTable scratch_;  // reused by every save, so a save allocates nothing for its piles
};

}  // namespace savegame
