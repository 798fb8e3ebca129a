/*
 * Translates a planned move back into the table's nodes and checks it against the live table. The
 * move names piles relative to the seat, so pileOf resolves own and their first; the card is then
 * compared with the actual top of the source pile. Whether the destination accepts the card is not
 * tested here.
 */
#include "opponent/ExpertMoveOnTable.h"

#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent {

namespace {

engine::Node* pileOf(const table::GameManager& gm, int seat, const PileRef& p) {
    const int other = seat == 1 ? 2 : 1;
    switch (p.kind) {
        case PileKind::Foundation: return gm.slotsAces[p.index % 8];
        case PileKind::Slot: return gm.slotsExtra[p.index % 8];
        case PileKind::OwnReserve: return gm.reserveOf(seat);
        case PileKind::OwnWaste: return gm.wasteOf(seat);
        case PileKind::OwnHand: return gm.handOf(seat);
        case PileKind::TheirReserve: return gm.reserveOf(other);
        case PileKind::TheirWaste: return gm.wasteOf(other);
    }
    return nullptr;
}

}  // namespace

TableMove onTable(const table::GameManager& gm, int seat, const ExpertMove& m) {
    TableMove t{nullptr, pileOf(gm, seat, m.from), pileOf(gm, seat, m.to)};
    if (!t.from || !t.to) return {};
    table::Card* c = table::topCard(*t.from);
    // Owner counts too, as both decks hold the same faces. A hidden card (255) decodes to owner 5,
    // so it matches no card of player 1 or 2.
    if (!c || c->playerNo != ownerOf(m.card) || static_cast<int>(c->cardSuit) != suitOf(m.card) ||
        c->cardRank != rankOf(m.card))
        return {};
    t.card = c;
    return t;
}

}  // namespace opponent
