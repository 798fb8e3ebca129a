/*
 * Picks one move for player 1 by running an ordered list of searches and returning the first that
 * yields a card and a target. choose() stores the table and the refused pairs, the private
 * searches read them, and each proposal passes through offer(), which drops a refused pair. No
 * card is moved here: the caller plays the move and asks again, and an empty result means that the
 * list found nothing.
 */
#pragma once
// The normal level's search list, played from player 1's side: the first
// move the computer's list would make on this board if player 1's piles were
// its own. Like the computer it looks at the top card of its hand. After each
// card it starts again from the top of the list (the computer finishes the
// search that moved and then starts again from the top).
#include <optional>

#include "PersonBot.h"
#include "opponent/CardFits.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent_soak {

class NormalBot {
public:
    using Move = PersonBot::Move;

    std::optional<Move> choose(const table::GameManager& gm, const Refused& refused) {
        gm_ = &gm;
        refused_ = &refused;
        engine::Node *reserve = gm.reserve1, *waste = gm.waste1, *hand = gm.hand1;
        engine::Node *theirReserve = gm.reserve2, *theirWaste = gm.waste2;
        // The waste's top takes part in searches 4, 13, 14 and 16 only once the reserve is empty,
        // so this is worked out once for all of them.
        bool reserveEmptyWasteNot = table::holdsCard(*waste) && table::isEmpty(*reserve);
        table::Card* r = table::topCard(*reserve);
        table::Card* w = table::topCard(*waste);
        table::Card* h = table::topCard(*hand);
        // r, w and h are null when their pile is empty; the searches accept null and answer with
        // no move.
        if (auto m = toFoundation(r)) return m;                                          // 1
        for (engine::Node* s : gm.slotsExtra)                                           // 2
            if (auto m = toFoundation(table::topCard(*s))) return m;
        if (r)                                                                         // 3
            if (auto m = toSlot(r)) return m;
        if (reserveEmptyWasteNot)                                                      // 4
            if (auto m = toFoundation(w)) return m;
        if (auto m = load(r, theirReserve)) return m;                                  // 5
        if (auto m = load(r, theirWaste)) return m;                                    // 6
        for (engine::Node* p : {theirReserve, theirWaste})                             // 7, 8
            for (engine::Node* s : gm.slotsExtra)
                if (auto m = load(table::topCard(*s), p)) return m;
        if (auto m = boardToBoard()) return m;                                         // 9
        if (auto m = toFoundation(h)) return m;                                        // 10
        if (auto m = load(h, theirReserve)) return m;                                  // 11
        if (auto m = load(h, theirWaste)) return m;                                    // 12
        if (reserveEmptyWasteNot) {                                                    // 13, 14
            if (auto m = load(w, theirReserve)) return m;
            if (auto m = load(w, theirWaste)) return m;
        }
        if (h)                                                                         // 15
            if (auto m = toSlot(h)) return m;
        if (reserveEmptyWasteNot)                                                      // 16
            if (auto m = toSlot(w)) return m;
        return std::nullopt;
    }

private:
    std::optional<Move> offer(table::Card* c, engine::Node* to) const {
        if (!c || !to || refused_->count({c, to})) return std::nullopt;
        return Move{c, to};
    }

    std::optional<Move> toFoundation(table::Card* c) const {
        if (!c) return std::nullopt;
        // An ace has one fixed home, so the foundations are not searched for a fit.
        if (opponent::isAce(*c)) return offer(c, gm_->slotsAces[static_cast<std::size_t>(opponent::homeFoundationOf(*c))]);
        for (engine::Node* f : gm_->slotsAces)
            if (opponent::foundationFit(*c, *f)) return offer(c, f);
        return std::nullopt;
    }

    // May return a different card from the one passed in. With a 7D from the hand, a QD on the
    // reserve and an empty slot, the answer is the QD into that slot. The last loop therefore
    // finds an empty slot only when the reserve is empty too.
    std::optional<Move> toSlot(table::Card* c) const {
        if (!c || opponent::isAce(*c)) return std::nullopt;
        // The fill comes first: every empty slot takes the reserve's top.
        table::Card* r = table::topCard(*gm_->reserve1);
        for (engine::Node* s : gm_->slotsExtra)
            if (table::isEmpty(*s) && r) return offer(r, s);
        for (engine::Node* s : gm_->slotsExtra)
            if (opponent::slotFit(*c, *s)) return offer(c, s);
        for (engine::Node* s : gm_->slotsExtra)
            if (table::isEmpty(*s)) return offer(c, s);
        return std::nullopt;
    }

    // An empty pile cannot be loaded, so it is ruled out before the fit is tested.
    std::optional<Move> load(table::Card* c, engine::Node* pile) const {
        if (!c || table::isEmpty(*pile) || !opponent::loadingFit(*c, *pile)) return std::nullopt;
        return offer(c, pile);
    }

    std::optional<Move> boardToBoard() const {
        for (engine::Node* s : gm_->slotsExtra) {
            table::Card* c = table::topCard(*s);
            if (!c || opponent::isAce(*c)) continue;
            const table::Card* under = table::cardBelowTop(*s);
            for (engine::Node* t : gm_->slotsExtra) {
                if (t == s || !opponent::slotFit(*c, *t)) continue;
                // Skips a move that gains nothing: a 7D lying on an 8S would only go to another 8
                // and could then go back, over and over. A card alone in its slot has nothing
                // under it and may move, which frees the slot.
                if (under && under->cardRank == table::topCard(*t)->cardRank) continue;
                // A refused pair does not end this search; the next slot is tried.
                if (auto m = offer(c, t)) return m;
            }
        }
        return std::nullopt;
    }

    // Both point to the caller's objects and are set anew by each choose(), so the searches may
    // run only from within it.
    const table::GameManager* gm_ = nullptr;
    const Refused* refused_ = nullptr;
};

}  // namespace opponent_soak
