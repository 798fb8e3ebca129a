#pragma once
// The table's own short texts beyond the fixed labels: why a drop was
// refused, who plays after a fault, the win panel's title, moves and
// records. Each exists in English and French.
#include <string>

#include "table/PlacementRules.h"

namespace table {

// nullptr for Refusal::None.
const char* refusalText(Refusal why, bool french);

// The line under a fault's reason: the offender's turn is over.
std::string turnPassesText(bool solo, int offender, bool french);

// The same line in a match against another device, where this device's
// player is player 1 and the other device's is player 2.
const char* matchTurnPassesText(int offender, bool french);

// The win panel's title in a solo game.
const char* soloWinTitle(bool personWon, bool french);

// The win panel of a match: the winner as this device's player reads it,
// and the title above it on the losing side, which has nothing to cheer.
const char* matchWinnerText(bool youWon, bool french);
const char* matchLostTitle(bool french);

std::string movesText(int moves, bool french);
const char* newRecordText(bool french);

}  // namespace table
