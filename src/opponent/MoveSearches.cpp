// The opponent's move searches and the move step they share. Every scan runs
// from index 0 upwards, so the lowest index wins a tie.
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "opponent/AI.h"
#include "opponent/CardFits.h"
#include "opponent/ComputerSpeed.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/Timing.h"

namespace opponent {

using table::Card;
using table::holdsCard;
using table::isEmpty;
using table::topCard;

namespace {

table::GameManager* gm() { return table::GameManager::instance; }

// The searches take either the reserve or the hand, and the tag decides whether an empty pile is
// refilled before its top is read.
bool isHand(const engine::Node& pile) { return pile.tag() == "Hand"; }

// False tells the search to stop without moving a card; `search` is its name for the log line.
bool pileGiven(const engine::Node* pile, const char* search) {
    if (pile) return true;
    engine::logWarning(std::string(search) + " was started without a pile; it moves nothing.");
    return false;
}

}  // namespace

// The searches in this file all move their cards through this step. The order inside matters:
// where the card came from is read before the card is lifted and its parent replaced.
engine::Routine AI::moveStep(Card* x, engine::Node* destination) {
    table::GameManager* g = gm();
    moved = true;
    while (g->paused()) co_await engine::nextFrame();
    engine::Rect from = x->node()->worldRect();
    // Read before `actualParent` is overwritten below, since onMoveStarting is told the pile the
    // card leaves.
    engine::Node* source = x->actualParent;
    x->SetFront();
    x->node()->setParent(g->canvas, true);
    if (onMoveStarting && source) onMoveStarting(*x, *source, *destination);
    x->actualParent = destination;
    g->lastPos = destination;
    x->MoveCard(destination->worldPosition());
    if (g->onComputerMove) g->onComputerMove(*x, from);
    // Longer than the flight: whatever looks at the board next sees x landed.
    co_await waitUnpaused(pauseAfterComputerMove(engine::Engine::get().store()));
}

void AI::refillHand() { gm()->_resetHandWhenEmpty(2); }

// Moves at most one card, the top of `placement2`. An empty hand is refilled first; if there is
// still no top card, the search ends without a move.
engine::Routine AI::checkReserveOrHandToAces(bool movedACard, engine::Node* placement2) {
    if (movedACard || !pileGiven(placement2, "checkReserveOrHandToAces")) co_return;
    if (isHand(*placement2) && isEmpty(*placement2)) refillHand();
    Card* c = topCard(*placement2);
    if (!c) co_return;
    if (isAce(*c)) {
        // The home foundation is taken as it is, whatever it holds.
        co_await moveStep(c, slotsAces[static_cast<std::size_t>(homeFoundationOf(*c))]);
        co_return;
    }
    for (engine::Node* f : slotsAces) {
        if (foundationFit(*c, *f)) {
            co_await moveStep(c, f);
            co_return;
        }
    }
}

// One pass over the extra slots that can send up one card from each. A foundation raised by slot 0
// can take slot 1's card in the same pass, because each top is read when its slot's turn comes. If
// slot 5's card makes slot 2's fit, slot 2 has to wait for another call.
engine::Routine AI::checkBoardToPutOnMiddle(bool movedACard) {
    if (movedACard) co_return;
    for (engine::Node* s : slotsExtra) {
        Card* c = topCard(*s);
        if (!c) continue;
        if (isAce(*c)) {
            co_await moveStep(c, slotsAces[static_cast<std::size_t>(homeFoundationOf(*c))]);
            continue;
        }
        for (engine::Node* f : slotsAces) {
            if (foundationFit(*c, *f)) {
                co_await moveStep(c, f);
                // Leaves the foundation loop alone; the scan goes on with the next extra slot.
                break;
            }
        }
    }
}

engine::Routine AI::checkReserveOrHandToSlots(bool movedACard, engine::Node* placement2) {
    if (!pileGiven(placement2, "checkReserveOrHandToSlots")) co_return;
    // The fill always takes from the reserve; a card it moves does not stop
    // this search, which goes on with the flag it was started with.
    co_await fillTheEmptyExtras(movedACard, reserve2);
    engine::logTrace(movedACard ? "True" : "False");
    if (movedACard) co_return;
    if (isHand(*placement2) && isEmpty(*placement2)) {
        engine::logTrace("Hand was reseted");
        refillHand();
    }
    engine::logTrace(std::to_string(placement2->childCount()) + placement2->name());
    Card* c = topCard(*placement2);
    // An ace is not laid on an extra slot by this search; the foundation searches place it.
    if (!c || isAce(*c)) co_return;
    // Two passes, so a slot where the card fits is preferred to an empty one with a lower index:
    // with slot 0 empty and a fit on slot 3, the card goes to slot 3.
    for (engine::Node* s : slotsExtra) {
        if (slotFit(*c, *s)) {
            co_await moveStep(c, s);
            co_return;
        }
    }
    for (engine::Node* s : slotsExtra) {
        if (isEmpty(*s)) {
            co_await moveStep(c, s);
            co_return;
        }
    }
}

// Lays the top of `placement2` on one empty slot after another until the slots or the cards run
// out. With three empty slots and two cards, the first two are filled and the third stays empty.
engine::Routine AI::fillTheEmptyExtras(bool moveACard, engine::Node* placement2) {
    engine::logTrace("Try to fill in.");
    if (moveACard || !pileGiven(placement2, "fillTheEmptyExtras")) {
        co_await engine::nextFrame();
        co_return;
    }
    for (engine::Node* s : slotsExtra) {
        if (isEmpty(*s) && holdsCard(*placement2)) {
            engine::logTrace("Filled in: " + std::to_string(s->childCount()) + "se -|- p2:" +
                        std::to_string(placement2->childCount()));
            co_await moveStep(topCard(*placement2), s);
        }
    }
    co_await engine::nextFrame();
}

engine::Routine AI::checkReserveOrHandToPutOnPlayer(bool movedACard, engine::Node* placement2,
                                                    engine::Node* placement1) {
    if (movedACard || !pileGiven(placement2, "checkReserveOrHandToPutOnPlayer") ||
        !pileGiven(placement1, "checkReserveOrHandToPutOnPlayer"))
        co_return;
    // The refill has to come before the test for empty piles below, or a hand that has just run
    // out would end the search.
    if (isHand(*placement2) && isEmpty(*placement2)) refillHand();
    // An empty pile of the person is never loaded.
    if (isEmpty(*placement2) || isEmpty(*placement1)) co_return;
    Card* c = topCard(*placement2);
    if (loadingFit(*c, *placement1)) co_await moveStep(c, placement1);
}

// Here `placement2` is the pile that receives the card, while in the searches above it is the one
// that gives it. At most one slot card is moved.
engine::Routine AI::checkBoardToPutOnPlayer(bool movedACard, engine::Node* placement2) {
    if (movedACard || !pileGiven(placement2, "checkBoardToPutOnPlayer") || isEmpty(*placement2)) {
        co_await engine::nextFrame();
        co_return;
    }
    for (engine::Node* s : slotsExtra) {
        Card* c = topCard(*s);
        if (c && loadingFit(*c, *placement2)) {
            co_await moveStep(c, placement2);
            break;
        }
    }
    co_await engine::nextFrame();
}

engine::Routine AI::checkBoardToPutOnBoard(bool movedACard) {
    if (movedACard) co_return;
    for (engine::Node* s : slotsExtra) {
        Card* c = topCard(*s);
        if (!c || isAce(*c)) continue;
        // Null when the card lies alone in its slot; then the rank test below does not hold it
        // back.
        const Card* under = table::cardBelowTop(*s);
        for (engine::Node* t : slotsExtra) {
            if (t == s || !slotFit(*c, *t)) continue;
            // A card that already lies on a card of t's rank gains nothing by
            // moving: without this it could travel between two slots forever.
            if (under && under->cardRank == topCard(*t)->cardRank) continue;
            co_await moveStep(c, t);
            // The card now lies on `t`, so `under` no longer describes its place, and going on
            // could move it a second time.
            break;
        }
    }
}

}  // namespace opponent
