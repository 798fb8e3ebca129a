// The opponent's set-up and its turn driver.
#include "opponent/AI.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "opponent/ComputerLevel.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace opponent {

AI* AI::instance = nullptr;

namespace {
table::GameManager* gm() { return table::GameManager::instance; }
}  // namespace

void AI::awake() {
    instance = this;
    table::GameManager* g = gm();
    if (!g) {
        engine::logWarning("The computer opponent was created before the table controller.");
        return;
    }
    waste1 = g->waste1;
    waste2 = g->waste2;
    reserve1 = g->reserve1;
    reserve2 = g->reserve2;
    hand1 = g->hand1;
    hand2 = g->hand2;
}

void AI::start() { copyBoardArrays(); }

void AI::copyBoardArrays() {
    table::GameManager* g = gm();
    if (!g) return;
    for (std::size_t i = 0; i < slotsAces.size(); ++i) slotsAces[i] = g->slotsAces[i];
    for (std::size_t i = 0; i < slotsExtra.size(); ++i) slotsExtra[i] = g->slotsExtra[i];
    arraysCopied_ = true;
}

void AI::onDestroy() {
    if (instance == this) instance = nullptr;
}

bool AI::ready() const {
    if (!gm()) return false;
    for (engine::Node* p : {waste1, waste2, reserve1, reserve2, hand1, hand2})
        if (!p) return false;
    for (engine::Node* p : slotsAces)
        if (!p) return false;
    for (engine::Node* p : slotsExtra)
        if (!p) return false;
    return true;
}

bool AI::playing() const { return run_ != 0 && engine::Engine::get().routines().running(run_); }

void AI::_play() {
    // A restored game may hand over the turn before this component's start().
    if (!arraysCopied_) copyBoardArrays();
    if (!ready()) {
        engine::logWarning("The computer cannot play: the table is not set up.");
        return;
    }
    if (playing()) {
        engine::logTrace("The computer is already playing this turn.");
        return;
    }
    blockComputerSideTops();
    run_ = node()->startRoutine(play());
}

// While the computer plays the person may touch none of the table's cards.
// The person's piles are kept blocked by the table itself; two gaps remain,
// closed here: the extra-slot layout switches its top cards only every
// 0.1 s, and the hand refill of the player on turn makes the computer's new
// hand top pickable.
void AI::update() {
    if (playing()) blockComputerSideTops();
}

void AI::blockComputerSideTops() {
    for (engine::Node* s : slotsExtra)
        if (table::Card* top = table::topCard(*s)) top->setInteractable(false);
    for (engine::Node* p : {hand2, waste2, reserve2})
        if (table::Card* top = table::topCard(*p)) top->setInteractable(false);
}

bool AI::reserveEmptyWasteNot() const { return table::holdsCard(*waste2) && table::isEmpty(*reserve2); }

// The fault and win panels and a menu over the table hold the computer.
bool AI::waitingOnTable() const {
    return gm()->panelShown(gm()->panel_quandel) || gm()->panelShown(gm()->panel_winner) || gm()->paused();
}

engine::Routine AI::play() {
    if (computerLevel(engine::Engine::get().store()) == ComputerLevel::Expert) {
        co_await playExpert();
        co_return;
    }
    for (;;) {
        while (gm()->panelShown(gm()->panel_quandel)) co_await engine::nextFrame();
        while (gm()->panelShown(gm()->panel_winner)) co_await engine::nextFrame();
        while (gm()->paused()) co_await engine::nextFrame();
        moved = false;
        co_await runSearchList();
        gm()->showWinPanel();
        if (!moved) break;
    }
    co_await waitUnpaused(gm()->movementTime);
    passTurn();
}

// A menu opened over the table holds the computer where it is; the rest of
// the wait runs once it closes.
engine::Routine AI::waitUnpaused(double s) {
    auto& eng = engine::Engine::get();
    double due = eng.time() + s;
    for (;;) {
        co_await engine::until([&] { return eng.time() + 1e-9 >= due || gm()->paused(); });
        if (!gm()->paused()) co_return;
        double pausedAt = eng.time();
        co_await engine::until([&] { return !gm()->paused(); });
        due += eng.time() - pausedAt;
    }
}

// The pass turns the computer's next hand card onto its waste: a move of
// the computer like any other, marked as one.
void AI::passTurn() {
    table::GameManager* g = gm();
    table::Card* turned = table::topCard(*hand2);
    engine::Rect from = turned ? turned->node()->worldRect() : engine::Rect{};
    g->_skipTurn(false);
    if (turned && turned->actualParent == waste2 && g->onComputerMove) g->onComputerMove(*turned, from);
}

// Each search gets the flag as it stands when its step is reached, so after
// the first move of a pass the rest of the list moves nothing and the next
// pass starts again at the top.
engine::Routine AI::runSearchList() {
    co_await checkReserveOrHandToAces(false, reserve2);                         // 1
    co_await checkBoardToPutOnMiddle(moved);                                    // 2
    co_await checkReserveOrHandToSlots(moved, reserve2);                        // 3
    if (reserveEmptyWasteNot()) co_await checkReserveOrHandToAces(moved, waste2);  // 4
    co_await checkReserveOrHandToPutOnPlayer(moved, reserve2, reserve1);        // 5
    co_await checkReserveOrHandToPutOnPlayer(moved, reserve2, waste1);          // 6
    co_await checkBoardToPutOnPlayer(moved, reserve1);                          // 7
    co_await checkBoardToPutOnPlayer(moved, waste1);                            // 8
    co_await checkBoardToPutOnBoard(moved);                                     // 9
    co_await checkReserveOrHandToAces(moved, hand2);                            // 10
    co_await checkReserveOrHandToPutOnPlayer(moved, hand2, reserve1);           // 11
    co_await checkReserveOrHandToPutOnPlayer(moved, hand2, waste1);             // 12
    if (reserveEmptyWasteNot()) co_await checkReserveOrHandToPutOnPlayer(moved, waste2, reserve1);  // 13
    if (reserveEmptyWasteNot()) co_await checkReserveOrHandToPutOnPlayer(moved, waste2, waste1);    // 14
    co_await checkReserveOrHandToSlots(moved, hand2);                           // 15
    if (reserveEmptyWasteNot()) co_await checkReserveOrHandToSlots(moved, waste2);  // 16
}

}  // namespace opponent
