/*
 * Builds the planner's plain copy of the table and answers which foundation a card can go to.
 * seenBy reads the piles once through topPileOf and drops what the player may not know; after that
 * the board no longer depends on the table's nodes. Suits and ranks are the table's own enum
 * numbers, so both sides must keep the same numbering.
 */
#include "opponent/ExpertBoard.h"

#include "table/Card.h"
#include "table/FoundationAssignment.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent {

namespace {

CardId idOf(const table::Card& c) {
    return cardId(c.playerNo, static_cast<int>(c.cardSuit), static_cast<int>(c.cardRank));
}

// Size and top of a pile whose top is seen only when it lies face up (or
// when the player has taken it).
TopPile topPileOf(const engine::Node* pile, bool topKnown) {
    TopPile p;
    if (!pile) return p;
    // The size is kept even when the top stays hidden.
    p.count = static_cast<uint8_t>(table::cardCount(*pile));
    if (const table::Card* top = table::topCard(*pile))
        if (topKnown || top->isFaceUp()) p.top = idOf(*top);
    return p;
}

}  // namespace

int homeFoundationIndex(int suit, int owner) { return table::homeFoundation(static_cast<table::Suit>(suit), owner); }

int foundationSuit(int i) { return static_cast<int>(table::kFoundationSuits[i]); }

bool ExpertBoard::fitsFoundation(CardId c, int i) const {
    if (c == kHidden) return false;
    // The count doubles as the next rank: a foundation of 4 cards holds ranks 0 to 3 and takes
    // rank 4. At count 0 only the ace whose home this is may start it.
    return foundationSuit(i) == suitOf(c) && foundation[i] == rankOf(c) && (rankOf(c) > 0 || i == homeFoundationIndex(suitOf(c), ownerOf(c)));
}

int ExpertBoard::foundationFor(CardId c) const {
    if (c == kHidden) return -1;
    // An ace's home follows from suit and owner alone, so the counts are not consulted.
    if (rankOf(c) == 0) return homeFoundationIndex(suitOf(c), ownerOf(c));
    for (int i = 0; i < 8; ++i)
        if (fitsFoundation(c, i)) return i;
    return -1;
}

int ExpertBoard::emptySlots() const {
    int n = 0;
    for (uint8_t k : slotCount) n += k == 0;
    return n;
}

void ExpertBoard::refillHandWhenEmpty() {
    if (!ownHand.empty() || ownWaste.empty()) return;
    // A waste of 7 becomes a hand of 7 with a hidden top; the waste must be cleared after its
    // count is taken.
    ownHand = {kHidden, ownWaste.count};
    ownWaste = {};
}

ExpertBoard ExpertBoard::seenBy(const table::GameManager& gm, int seat, bool handTopTurned) {
    ExpertBoard b;
    const int other = seat == 1 ? 2 : 1;
    b.me = static_cast<int8_t>(seat);
    for (int i = 0; i < 8; ++i) {
        if (const engine::Node* f = gm.slotsAces[static_cast<std::size_t>(i)])
            b.foundation[static_cast<std::size_t>(i)] = static_cast<uint8_t>(table::cardCount(*f));
        const engine::Node* s = gm.slotsExtra[static_cast<std::size_t>(i)];
        if (!s) continue;
        uint8_t k = 0;
        // Stored from index 0 in the order cardsOf gives; slotTop reads the last one as the top.
        for (const table::Card* c : table::cardsOf(*s))
            if (k < kSlotDepth) b.slot[static_cast<std::size_t>(i)][k++] = idOf(*c);
        b.slotCount[static_cast<std::size_t>(i)] = k;
    }
    b.ownReserve = topPileOf(gm.reserveOf(seat), true);
    b.ownWaste = topPileOf(gm.wasteOf(seat), true);
    b.ownHand = topPileOf(gm.handOf(seat), handTopTurned);
    b.theirReserve = topPileOf(gm.reserveOf(other), true);
    b.theirWaste = topPileOf(gm.wasteOf(other), true);
    b.theirHand = topPileOf(gm.handOf(other), false);
    // Comes last because it needs both the own hand and the own waste filled in.
    b.refillHandWhenEmpty();
    return b;
}

}  // namespace opponent
