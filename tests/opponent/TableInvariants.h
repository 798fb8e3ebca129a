/*
 * Walks the piles of a table and turns what it finds into readable lines, changing nothing. One
 * pass over all piles counts the cards and tests ownership of place, then the foundations and
 * extra slots are tested for their sequences. The self-play game calls it when no card flies, and
 * builds its board key from the same pile list.
 */
#pragma once
// What must hold of a card table at every quiet moment of a game: all 104
// cards lie in the 22 piles, each card of each deck once, every foundation is
// built up by suit from its own ace, every extra slot down in alternating
// colours. Returns one line per broken rule, empty when all hold.
#include <array>
#include <string>
#include <vector>

#include "table/Card.h"
#include "table/FoundationAssignment.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent_soak {

// The owner is part of the text because both decks hold a card of the same suit and value.
inline std::string describe(const table::Card& c) {
    return std::string(table::valueName(c.cardValue)) + " of " + table::suitName(c.cardSuit) + " (player " +
           std::to_string(c.playerNo) + ")";
}

// The order must stay the same during a game: the self-play compares boards by a string built pile
// by pile in this order.
inline std::vector<engine::Node*> allPiles(const table::GameManager& gm) {
    std::vector<engine::Node*> piles = {gm.hand1, gm.waste1, gm.reserve1, gm.hand2, gm.waste2, gm.reserve2};
    piles.insert(piles.end(), gm.slotsAces.begin(), gm.slotsAces.end());
    piles.insert(piles.end(), gm.slotsExtra.begin(), gm.slotsExtra.end());
    return piles;
}

inline std::vector<std::string> tableInvariantFailures(const table::GameManager& gm) {
    std::vector<std::string> out;
    std::array<int, 104> seen{};
    int onTable = 0;
    for (engine::Node* pile : allPiles(gm)) {
        for (table::Card* c : table::cardsOf(*pile)) {
            ++onTable;
            // Gives each card of both decks its own number from 0 to 103. Player 2 with suit 3 and
            // value 12 gives 52 + 39 + 12 = 103.
            int index = (c->playerNo - 1) * 52 + static_cast<int>(c->cardSuit) * 13 + static_cast<int>(c->cardValue);
            // A wrong owner, such as 0 or 3, would index outside the array, so the card is
            // reported and skipped, though it stays in the count.
            if (index < 0 || index >= 104) {
                out.push_back("a card with owner " + std::to_string(c->playerNo) + " on " + pile->name());
                continue;
            }
            // Testing for exactly 2 reports a card once, even if it turns up a third time.
            if (++seen[static_cast<std::size_t>(index)] == 2) out.push_back(describe(*c) + " lies twice on the table");
            if (c->actualParent != pile) out.push_back(describe(*c) + " lies on " + pile->name() + " but belongs elsewhere");
        }
    }
    // With 104 valid cards and no duplicate, none can be missing.
    if (onTable != 104) out.push_back(std::to_string(onTable) + " cards in the piles instead of 104");

    for (std::size_t i = 0; i < gm.slotsAces.size(); ++i) {
        std::vector<table::Card*> cards = table::cardsOf(*gm.slotsAces[i]);
        for (std::size_t k = 0; k < cards.size(); ++k) {
            const table::Card& c = *cards[k];
            // Only the ace must come from the slot's assigned deck. The cards above it are
            // compared by suit and rank, so either player's will do.
            bool ok = k == 0 ? c.cardRank == 0 && c.cardSuit == table::kFoundationSuits[i] &&
                                   c.playerNo == table::kFoundationOwners[i]
                             : c.cardSuit == cards[k - 1]->cardSuit && c.cardRank == cards[k - 1]->cardRank + 1;
            if (!ok) out.push_back("foundation " + std::to_string(i) + " holds " + describe(c) + " at " + std::to_string(k));
        }
    }
    for (std::size_t i = 0; i < gm.slotsExtra.size(); ++i) {
        std::vector<table::Card*> cards = table::cardsOf(*gm.slotsExtra[i]);
        // Starts at the second card, so an empty slot passes and the bottom card may be anything.
        for (std::size_t k = 1; k < cards.size(); ++k) {
            const table::Card& c = *cards[k];
            const table::Card& below = *cards[k - 1];
            if (c.cardRank != below.cardRank - 1 || table::sameColour(c.cardSuit, below.cardSuit))
                out.push_back("extra slot " + std::to_string(i) + ": " + describe(c) + " on " + describe(below));
        }
    }
    return out;
}

}  // namespace opponent_soak
