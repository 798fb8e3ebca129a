#pragma once
// The fixed deal of the guided first game. Every card the lesson names lies
// where the lesson needs it, and nothing else on the table fits anywhere, so
// each step has one move and the computer's first turn only turns a card
// onto its waste.
#include <vector>

#include "table/Suit.h"

namespace table {

class Deck;

struct DealtCard {
    Suit suit;
    Value value;
};

// Deck positions as the deal reads them: 0..12 the reserve (12 on top),
// 13..16 the extra slots, 17..51 the hand (51 on top).
struct PlacedCard {
    int position;
    DealtCard card;
};

// The cards the lesson places for `player` (1 or 2).
const std::vector<PlacedCard>& guidedDealOf(int player);

// Puts the deck in the guided deal's order: the placed cards at their
// positions, the others in suit and value order in the positions left.
void arrangeGuidedDeck(Deck& deck, int player);

}  // namespace table
