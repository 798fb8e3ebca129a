#pragma once
// The rules of a fault: whether one move of the player on turn was made while
// an obligatory move was open, and which. The verdict has no effect on the
// table; the call (QuandelCheck.cpp) takes the move back and shows the panel,
// the hint (Hint.cpp) asks the same question of the moves a player could make.
#include <optional>

#include "engine/Node.h"

namespace table {

class Card;
class GameManager;

struct Fault {
    int reason = 0;            // 1 to 5, the panel's reason
    Card* highlight = nullptr;  // the card shown red once the panel closes
    Card* owed = nullptr;       // the card whose move was owed instead
};

// Player p's move of `c` from `source` to `destination`, with the board as
// it stands after the move: `c` in flight (off every pile) or landed on
// `destination`. No fault: std::nullopt. `traced` writes the check's trace
// lines; a question asked only to give advice leaves them out.
std::optional<Fault> faultOfMove(const GameManager& gm, Card& c, const engine::Node& source,
                                 const engine::Node& destination, int p, bool traced = true);

}  // namespace table
