#pragma once
// Advice for the player on turn. When a move is owed (a fault would be
// called for any other), the hint is that move; the fault check itself says
// which moves would be faults and which card was owed, so the advice and the
// call can never disagree. With nothing owed it is a move that is allowed and
// no fault, else "draw from your hand", else "pass". A face-down hand card is
// never shown: what it is stays hidden until it is drawn.
#include "engine/Node.h"

namespace table {

class Card;
class GameManager;

struct Hint {
    // 1 to 5: a move owed, numbered as the fault it avoids;
    // kHintFreeMove, kHintDraw, kHintPass: nothing owed.
    int reason = 0;
    Card* card = nullptr;                 // the card to play (the hand's top to draw)
    engine::Node* source = nullptr;       // its pile
    engine::Node* destination = nullptr;  // where it goes; for a pass the own waste; none to draw

    bool owed() const { return reason >= 1 && reason <= 5; }
};

inline constexpr int kHintFreeMove = 6;
inline constexpr int kHintDraw = 7;
inline constexpr int kHintPass = 8;

// The hint for `player` as the board stands. The cards a move is tried with
// leave their piles for the moment of the question, as a dropped card is in
// flight when its move is checked, and come back where they were.
Hint hintFor(GameManager& gm, int player);

// The line that says why, in the device's language.
const char* hintText(const Hint& hint, bool french);

}  // namespace table
