/*
 * Tests a card against the top of one pile; an empty pile fits nothing, since each test first
 * needs a top card.
 */
#include "opponent/CardFits.h"

#include <cstdlib>

#include "table/FoundationAssignment.h"
#include "table/Piles.h"
#include "table/Suit.h"

namespace opponent {

// An ace never passes on an empty foundation; its place comes from homeFoundationOf instead.
bool foundationFit(const table::Card& x, const engine::Node& foundation) {
    const table::Card* top = table::topCard(foundation);
    return top && top->cardSuit == x.cardSuit && top->cardRank == x.cardRank - 1;
}

bool slotFit(const table::Card& x, const engine::Node& slot) {
    const table::Card* top = table::topCard(slot);
    return top && top->cardRank == x.cardRank + 1 && !table::sameColour(top->cardSuit, x.cardSuit);
}

// Same suit, one step either way: on a top of rank 5, ranks 4 and 6 fit. Ranks do not wrap round.
bool loadingFit(const table::Card& x, const engine::Node& pile) {
    const table::Card* top = table::topCard(pile);
    return top && top->cardSuit == x.cardSuit && std::abs(top->cardRank - x.cardRank) == 1;
}

bool isAce(const table::Card& c) { return c.cardValue == table::Value::A; }

int homeFoundationOf(const table::Card& ace) { return table::homeFoundation(ace.cardSuit, ace.playerNo); }

}  // namespace opponent
