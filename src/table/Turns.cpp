// Turns: passing, switching which cards and controls are usable, turning the
// waste over into an empty hand, the turn indicator and the game clock.
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "table/Card.h"
#include "table/Counters.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/TableLegend.h"
#include "table/Timing.h"

namespace table {

// A card still under the finger when the turn passes goes back where it
// came from: it must not be dropped as a move of the next player.
void GameManager::returnHeldCard() {
    Card* c = cardToMove;
    if (!c) return;
    cardToMove = nullptr;
    c->setLifted(false);
    engine::Engine::get().input().setSelected(nullptr);
    if (c->node()->parent() == canvas && c->actualParent) {
        c->SetBackToParent(c->actualParent);
        c->MoveCard(c->actualParent->worldPosition());
    }
}

void GameManager::_skipTurn(bool fromCard) {
    returnHeldCard();
    lastPos = nullptr;
    if (!fromCard) {
        (playerNo == 1 ? canSayQuandel1 : canSayQuandel2) = true;
        engine::Node* hand = handOf(playerNo);
        if (Card* top = topCard(*hand)) {
            engine::Node* waste = wasteOf(playerNo);
            top->SetFront();
            top->actualParent = waste;
            top->SetBackToParent(waste);
            top->MoveCard(waste->worldPosition());
        }
    }
    int ended = playerNo;
    playerNo = playerNo == 1 ? 2 : 1;
    turnNo = withinCount(int64_t{turnNo} + 1, kMostMoves);
    if (isSolo && ended == 1 && playHook) playHook();
    _blockCards();
    // The turn is part of the saved game: a card flight that lands after the
    // change saves it too, but nothing flies when the turn ends by a card
    // already on the waste or with an empty hand and waste, and a game left
    // or killed in that gap must not resume with the old player on turn.
    engine::logTrace("Turn " + std::to_string(turnNo) + ": player " + std::to_string(playerNo));
    saveGame();
    notify(TableEvent::TurnPassed);
}

void GameManager::_skipTurnFromCard() { _skipTurn(true); }

void GameManager::_blockCards() {
    auto& eng = engine::Engine::get();
    auto slide = [&](engine::Node* n, float y) {
        eng.tween(*n, engine::TweenProperty::LocalPosition, {n->localPosition().x, y}, timing::kIndicatorSlide);
    };
    if (playerNo == 1) {
        setTop(hand2, false);
        setTop(waste2, false);
        setTop(reserve2, false);
        setTop(hand1, true);
        if (isEmpty(*reserve1)) setTop(waste1, true);
        setTop(reserve1, true);
        passPlayer1->interactable = true;
        quandelPlayer1->interactable = false;
        if (!engine::nearlyEqual(yourTurn1->position().y, 0)) {
            slide(yourTurn1, 0);
            slide(yourTurn2, 150);
        }
        passPlayer2->interactable = false;
        quandelPlayer2->interactable = lastPos != nullptr && !remote;
    } else {
        if (!isSolo && !remote) {
            setTop(hand2, true);
            if (isEmpty(*reserve2)) setTop(waste2, true);
            setTop(reserve2, true);
        }
        setTop(hand1, false);
        setTop(waste1, false);
        setTop(reserve1, false);
        passPlayer1->interactable = false;
        quandelPlayer1->interactable = lastPos != nullptr;
        if (!engine::nearlyEqual(yourTurn2->position().y, 0)) {
            slide(yourTurn1, -150);
            slide(yourTurn2, 0);
        }
        passPlayer2->interactable = !isSolo && !remote;
        quandelPlayer2->interactable = false;
    }
    if (legend) legend->showTurn(playerNo);
}

void GameManager::_resetHandWhenEmpty(int player) {
    engine::Node* hand = player == 1 ? hand1 : player == 2 ? hand2 : nullptr;
    engine::Node* waste = player == 1 ? waste1 : player == 2 ? waste2 : nullptr;
    if (!hand || !waste || holdsCard(*hand)) return;
    bool turned = false;
    while (Card* c = topCard(*waste)) {
        c->node()->setParent(hand, false);
        c->actualParent = hand;
        c->SetBack();
        c->node()->setPosition({0, 0});
        turned = true;
    }
    setTop(hand, !(remote && player == 2));
    if (!turned) return;
    // No card flies here, so no landing saves the turned-over piles; a
    // resumed game would otherwise show the waste the other player could
    // still load onto.
    engine::logTrace("Waste turned over into " + hand->name());
    saveGame();
}

void GameManager::updateTurnIndicator() {
    bool one = playerNo == 1;
    yourTurn1->setPosition({yourTurn1->position().x, one ? -5.0f : -155.0f});
    yourTurn2->setPosition({yourTurn2->position().x, one ? 150.0f : 0.0f});
    if (legend) legend->showTurn(playerNo);
}

void GameManager::updateGameClock() {
    auto& eng = engine::Engine::get();
    double now = eng.time();
    if (lastClockFrame_ >= 0 && paused()) pausedSeconds_ += now - lastClockFrame_;
    lastClockFrame_ = now;
    const double elapsed =
        std::clamp(now - static_cast<double>(theTimeTheGameStarted) - pausedSeconds_, 0.0, double(kMostSeconds));
    timeSpentIngame = withinCount(int64_t{eng.store().getInt("SavedTime", 0)} + timeCarriedOver +
                                      static_cast<int64_t>(elapsed),
                                  kMostSeconds);
    // The clock shows whole seconds: the loop may rest until the next one.
    if (!paused()) eng.wakeIn(1.0 - (elapsed - std::floor(elapsed)));
}

}  // namespace table
