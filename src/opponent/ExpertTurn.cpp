// The expert level's turn: the same pacing as the normal level (each card
// flies and is followed by the pause), the win check after each card, and
// the turn handed back with a pass, which turns the hand's top onto the
// waste.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "opponent/AI.h"
#include "opponent/ExpertMoveOnTable.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent {

namespace {

table::GameManager* gm() { return table::GameManager::instance; }

// A turn ends long before this; the bound keeps a fault in the planner from
// holding the table for ever.
constexpr int kMostCardsInATurn = 300;

}  // namespace

engine::Routine AI::playExpert() {
    planner_.startTurn();
    bool handTopTaken = false;
    for (int cards = 0; cards < kMostCardsInATurn;) {
        while (waitingOnTable()) co_await engine::nextFrame();
        if (table::isEmpty(*hand2)) {
            refillHand();
            handTopTaken = false;
        }
        // The refill makes the new hand top pickable; the person must not
        // touch it while the computer plays.
        blockComputerSideTops();
        ExpertChoice choice = planner_.decide(ExpertBoard::seenBy(*gm(), 2, handTopTaken));
        if (choice.kind == ExpertChoice::Kind::TurnHandCard) {
            handTopTaken = true;
            continue;
        }
        if (choice.kind == ExpertChoice::Kind::EndTurn) break;
        TableMove m = onTable(*gm(), 2, choice.move);
        if (!m) {
            engine::logWarning("The expert chose a card the table does not hold there; its turn ends.");
            break;
        }
        if (choice.move.from.kind == PileKind::OwnHand) handTopTaken = false;
        ++cards;
        co_await moveStep(m.card, m.to);
        gm()->showWinPanel();
    }
    while (waitingOnTable()) co_await engine::nextFrame();
    co_await waitUnpaused(gm()->movementTime);
    passTurn();
}

}  // namespace opponent
