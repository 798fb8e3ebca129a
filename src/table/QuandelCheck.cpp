// Fault calls: a move made while an obligatory move was open (the rules are
// in FaultCheck.cpp) is taken back, explained in the fault panel, and costs
// the turn. In a solo game every move of the person is checked at the drop;
// in a duel the opponent's call button checks the last move of the player on
// turn.
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/FaultCheck.h"
#include "table/FaultReasons.h"
#include "table/FeedbackTexts.h"
#include "table/FaultPanelPlacement.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/Timing.h"

namespace table {

namespace {

std::string nameOf(const Card& c) { return std::string(valueName(c.cardValue)) + " - " + suitName(c.cardSuit); }

// The undo: the card goes face up back onto its source (a flight, so it counts
// as a move and saves when it lands) and the panel tells why.
void takeBack(GameManager& gm, Card& c, engine::Node& source) {
    c.SetFront();
    c.actualParent = &source;
    c.SetBackToParent(&source);
    c.MoveCard(source.worldPosition());
    gm.faultCard = c.node()->handle();
    gm.faultSource = source.handle();
    gm.keepFaultInView();
    gm._showQuandel(true);
}

}  // namespace

// The panel's box leaves both cards of the fault in view: the one flying
// back to its source and the one that should have been played.
void GameManager::keepFaultInView() {
    auto moved = faultCard.lock();
    auto source = faultSource.lock();
    if (!panel_quandel || !moved || !source) return;
    engine::Vec2 size = moved->worldRect().size;
    std::vector<engine::Rect> cards{isExtraSlot(*source) ? source->worldRect() : engine::Rect{source->worldPosition(), size}};
    if (cardToMakeRed) cards.push_back(cardToMakeRed->node()->worldRect());
    placeFaultPanel(*panel_quandel, playerNo, cards);
}

void GameManager::_checkQuandel(Card* c, engine::Node* source, engine::Node* destination, int p) {
    cardToMakeRed = nullptr;
    if (!c || !source || !destination || (p != 1 && p != 2)) {
        engine::logWarning("Quandel check skipped: no card, source, destination or player " + std::to_string(p));
        return;
    }
    std::optional<Fault> fault = faultOfMove(*this, *c, *source, *destination, p);
    if (!fault) return;
    _setReason(fault->reason);
    cardToMakeRed = fault->highlight;
    takeBack(*this, *c, *source);
}

void GameManager::_checkQuandelButton(int btn) {
    if (btn != playerNo) return;
    // lastPos is emptied at every turn change, so a remembered move counts
    // only while it belongs to the player on turn.
    if (!cardToMoveDuo || !pDuo || !lastPos) {
        engine::logTrace("Check quandel button " + std::to_string(playerNo) + ": no move to check");
        return;
    }
    engine::logTrace("Check quandel button " + std::to_string(playerNo));
    engine::logTrace(cardToMoveDuo->node()->name() + " " + nameOf(*cardToMoveDuo));
    engine::logTrace(pDuo->name());
    _checkQuandel(cardToMoveDuo, pDuo, cardToMoveDuo->actualParent, playerNo);
}

void GameManager::_setReason(int reason) {
    // In a match the panel on the caller's device tells of the other's fault.
    const bool french = engine::Engine::get().device().isFrench();
    const char* text = remote && playerNo == 2 ? opponentFaultReasonText(reason, french) : faultReasonText(reason, french);
    if (!text) {
        engine::logWarning("No fault reason " + std::to_string(reason) + "; the panel keeps its text");
        return;
    }
    engine::Node* label = panel_quandel ? panel_quandel->findInTree("txt_reason") : nullptr;
    if (auto* t = label ? label->get<engine::Text>() : nullptr) t->text = text;
}

void GameManager::_showQuandel(bool show) {
    if (!panel_quandel) return;
    // A second close (or a close with no panel) must not pass the turn again.
    if (!show && !panelShown(panel_quandel)) {
        engine::logTrace("The fault panel is not shown; nothing to close");
        return;
    }
    panel_quandel->setActive(show);
    saveGame();
    if (show) return notify(TableEvent::FaultCalled);
    makeCardRed(cardToMakeRed);
    _skipTurn(false);
}

// Under the reason the panel says who plays next; the offender is still on
// turn while it is up.
void GameManager::refreshTurnPassesLine() {
    if (!panelShown(panel_quandel)) return;
    engine::Node* label = panel_quandel->findChild("txt_turnPasses");
    auto* t = label ? label->get<engine::Text>() : nullptr;
    const bool french = engine::Engine::get().device().isFrench();
    if (t) t->text = remote ? matchTurnPassesText(playerNo, french) : turnPassesText(isSolo, playerNo, french);
}

void GameManager::makeCardRed(Card* cardRed) {
    if (!cardRed) return;
    cardRed->node()->startRoutine(redHighlight(cardRed->node()->handle()));
}

engine::Routine GameManager::redHighlight(engine::Node::Handle card) {
    if (Card* c = cardOf(card.lock().get())) c->setTint({1, 0, 0, 1});
    co_await engine::seconds(timing::kMissedCardHighlight);
    if (Card* c = cardOf(card.lock().get())) c->setTint(engine::Color::white());
}

}  // namespace table
