#pragma once
// The moves of the player on turn on an ExpertBoard: which ones the table
// accepts, which of those the fault check would call, and what each changes.
// The same rules as a person's: a card comes from the top of the own reserve,
// the own waste while the reserve is empty, the own hand, or an extra slot;
// it goes up, onto an extra slot, or onto the other player's reserve or waste.
#include <cstdint>
#include <vector>

#include "opponent/ExpertBoard.h"

namespace opponent {

struct ExpertMove {
    PileRef from;
    PileRef to;
    CardId card = kHidden;
    bool operator==(const ExpertMove&) const = default;
};

// The fault the table's check would call for this move (1 to 5), or 0.
int expertFault(const ExpertBoard& b, const ExpertMove& m);

// Every move of a known card the table accepts and the fault check passes.
// The own hand's top is a source only when it is known; laying it on the
// own waste (which ends the turn) is not among them.
void legalMoves(const ExpertBoard& b, std::vector<ExpertMove>& out);

// The board after the move. A reserve or waste card that a move uncovers is
// not known until it is seen on the table.
ExpertBoard afterMove(const ExpertBoard& b, const ExpertMove& m);

}  // namespace opponent
