#pragma once
// The card table as the saved-game record holds it, as plain data: what a
// save reads off the table and writes, and what a restore reads and builds.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "savegame/RecordKeys.h"

namespace savegame {

struct SavedCard {
    int32_t cardValue = 0;
    int32_t cardSuit = 0;
    int32_t cardRank = 0;
    int32_t playerNo = 0;
    bool collide = true;        // its contact area is switched on
    bool interactable = false;  // recorded, never applied by a restore
};

using SavedPile = std::vector<SavedCard>;  // bottom to top, no count label

struct SavedTable {
    bool noQuandel1 = false;
    bool noQuandel2 = false;
    bool isSolo = false;
    bool panelQuandel = false;
    std::array<SavedPile, keys::kPlayerPileCount> playerPiles;  // in keys::kPlayerPiles order
    std::array<SavedPile, keys::kMiddlePileCount> slotsAces;
    std::array<SavedPile, keys::kMiddlePileCount> slotsExtra;
    int32_t playerNo = 0;
    int32_t turnNo = 0;
    bool passPlayer1 = false;
    bool passPlayer2 = false;
    bool quandelPlayer1 = false;
    bool quandelPlayer2 = false;
    float timeSpentIngame = 0;
    bool canSayQuandel1 = false;
    bool canSayQuandel2 = false;
    std::optional<std::string> lastPos;  // object name of a pile

    std::array<SavedPile, keys::kMiddlePileCount>& middle(keys::Middle kind) {
        return kind == keys::Middle::Aces ? slotsAces : slotsExtra;
    }
    const std::array<SavedPile, keys::kMiddlePileCount>& middle(keys::Middle kind) const {
        return kind == keys::Middle::Aces ? slotsAces : slotsExtra;
    }
};

}  // namespace savegame
