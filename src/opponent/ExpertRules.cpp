#include "opponent/ExpertRules.h"

#include <cstdlib>

namespace opponent {

namespace {

bool isSlot(const PileRef& p) { return p.kind == PileKind::Slot; }
bool isFoundationRef(const PileRef& p) { return p.kind == PileKind::Foundation; }

bool slotTakes(const ExpertBoard& b, int i, CardId c) {
    if (b.slotCount[i] == 0) return true;
    CardId t = b.slotTop(i);
    return rankOf(t) == rankOf(c) + 1 && isRedCard(t) != isRedCard(c);
}

bool loadTakes(const TopPile& p, CardId c) {
    return !p.empty() && p.top != kHidden && suitOf(p.top) == suitOf(c) && std::abs(rankOf(p.top) - rankOf(c)) == 1;
}

// The reserve's top must go up first, unless this move takes a slot card
// up or is that reserve card going up.
int reserveCardFirst(const ExpertBoard& b, const ExpertMove& m) {
    CardId r = m.from.kind == PileKind::OwnReserve ? m.card : b.ownReserve.top;
    if (b.ownReserve.empty() || r == kHidden) return 0;
    if (isSlot(m.from) && isFoundationRef(m.to)) return 0;
    if (m.from.kind == PileKind::OwnReserve && isFoundationRef(m.to)) return 0;
    return b.goesUp(r) ? 1 : 0;
}

// Aces and cards that fit a foundation in the other extra slots go up first.
int extraSlotsFirst(const ExpertBoard& b, const ExpertMove& m) {
    for (int i = 0; i < 8; ++i) {
        if (b.slotCount[i] == 0) continue;
        if ((isSlot(m.from) && m.from.index == i) || (isSlot(m.to) && m.to.index == i)) continue;
        if (b.goesUp(b.slotTop(i))) return 2;
    }
    return 0;
}

}  // namespace

int expertFault(const ExpertBoard& b, const ExpertMove& m) {
    if (m.to.kind == PileKind::OwnWaste) return 0;
    if (int f = reserveCardFirst(b, m)) return f;
    if (isFoundationRef(m.to)) return 0;
    if (int f = extraSlotsFirst(b, m)) return f;
    if (m.from.kind == PileKind::OwnHand && isSlot(m.to) && !b.ownReserve.empty() && b.emptySlots() > 0) return 3;
    if (m.from.kind == PileKind::OwnHand && b.goesUp(m.card)) return 4;
    if (m.from.kind == PileKind::OwnWaste) return b.ownReserve.empty() && b.goesUp(m.card) ? 5 : 0;
    // The check sees the board without the moved card: the reserve's last
    // card leaving makes the waste top due.
    bool reserveEmpty = b.ownReserve.count - (m.from.kind == PileKind::OwnReserve ? 1 : 0) <= 0;
    if (b.wasteTopMustGoUp && reserveEmpty && b.goesUp(b.ownWaste.top)) return 5;
    return 0;
}

namespace {

void addMovesOf(const ExpertBoard& b, PileRef from, CardId c, std::vector<ExpertMove>& out) {
    if (c == kHidden) return;
    auto add = [&](PileRef to) {
        ExpertMove m{from, to, c};
        if (expertFault(b, m) == 0) out.push_back(m);
    };
    int f = b.foundationFor(c);
    if (f >= 0) add({PileKind::Foundation, static_cast<uint8_t>(f)});
    // An ace goes nowhere else without a fault.
    if (rankOf(c) == 0) return;
    bool triedEmpty = false;
    for (int i = 0; i < 8; ++i) {
        if (isSlot(from) && from.index == i) continue;
        bool empty = b.slotCount[i] == 0;
        // All empty slots are alike: one of them is enough.
        if (empty && triedEmpty) continue;
        // A card alone in its slot gains nothing by moving to an empty one.
        if (empty && isSlot(from) && b.slotCount[from.index] == 1) continue;
        if (!slotTakes(b, i, c)) continue;
        triedEmpty = triedEmpty || empty;
        add({PileKind::Slot, static_cast<uint8_t>(i)});
    }
    if (loadTakes(b.theirReserve, c)) add({PileKind::TheirReserve, 0});
    if (loadTakes(b.theirWaste, c)) add({PileKind::TheirWaste, 0});
}

void pop(TopPile& p) {
    if (p.count) --p.count;
    p.top = kHidden;
}

void push(TopPile& p, CardId c) {
    ++p.count;
    p.top = c;
}

}  // namespace

void legalMoves(const ExpertBoard& b, std::vector<ExpertMove>& out) {
    out.clear();
    // A person who has turned the hand's top may not take from the reserve
    // until that card has left the hand; the expert keeps to the same lock.
    if (!b.ownReserve.empty() && !b.handTopKnown()) addMovesOf(b, {PileKind::OwnReserve, 0}, b.ownReserve.top, out);
    if (b.ownReserve.empty() && !b.ownWaste.empty()) addMovesOf(b, {PileKind::OwnWaste, 0}, b.ownWaste.top, out);
    if (b.handTopKnown()) addMovesOf(b, {PileKind::OwnHand, 0}, b.ownHand.top, out);
    for (int i = 0; i < 8; ++i)
        if (b.slotCount[i]) addMovesOf(b, {PileKind::Slot, static_cast<uint8_t>(i)}, b.slotTop(i), out);
}

ExpertBoard afterMove(const ExpertBoard& b, const ExpertMove& m) {
    ExpertBoard n = b;
    switch (m.from.kind) {
        case PileKind::OwnReserve: pop(n.ownReserve); break;
        case PileKind::OwnWaste: pop(n.ownWaste); break;
        case PileKind::OwnHand: pop(n.ownHand); break;
        case PileKind::Slot: n.slot[m.from.index][--n.slotCount[m.from.index]] = 0; break;
        default: break;
    }
    switch (m.to.kind) {
        case PileKind::Foundation: ++n.foundation[m.to.index]; break;
        case PileKind::Slot: n.slot[m.to.index][n.slotCount[m.to.index]++] = m.card; break;
        case PileKind::TheirReserve: push(n.theirReserve, m.card); break;
        case PileKind::TheirWaste: push(n.theirWaste, m.card); break;
        case PileKind::OwnWaste: push(n.ownWaste, m.card); break;
        default: break;
    }
    n.refillHandWhenEmpty();
    return n;
}

}  // namespace opponent
