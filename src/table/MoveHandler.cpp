// The per-frame handler of the table: pick-up, drag and drop of a card by a
// person, and the placement rules that decide where a dropped card may go.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/PlacementRules.h"
#include "table/TapDestination.h"
#include "table/Timing.h"

namespace table {

void GameManager::refreshCountLabels() {
    const std::pair<engine::Text*, engine::Node*> labels[] = {{txt_hand1, hand1},   {txt_waste1, waste1},
                                                              {txt_reserve1, reserve1}, {txt_hand2, hand2},
                                                              {txt_waste2, waste2}, {txt_reserve2, reserve2}};
    for (auto& [label, pile] : labels)
        if (label && pile) label->text = std::to_string(static_cast<int>(pile->childCount()) - 1);
}

void GameManager::setTop(engine::Node* pile, bool interactable) {
    if (Card* top = pile ? topCard(*pile) : nullptr) top->setInteractable(interactable);
}

void GameManager::unlockOwnWaste() {
    int p = (!isSolo && !remote && playerNo == 2) ? 2 : (playerNo == 1 ? 1 : 0);
    if (p == 0) return;
    if (holdsCard(*wasteOf(p)) && isEmpty(*reserveOf(p))) setTop(wasteOf(p), true);
}

// The card keeps the point at which it was taken under the pointer, so it
// does not jump; under a finger it also rises a little, so that the finger
// does not hide its index.
void GameManager::grab(Card& c, const engine::Touch& t) {
    auto& eng = engine::Engine::get();
    grabOffset_ = c.node()->worldPosition() - eng.viewport().toCanvas(t.position);
    grabbedByFinger_ = t.fingerId != 0;
    grabTime_ = eng.time();
    pressPoint_ = eng.viewport().toCanvas(t.position);
    draggedAway_ = false;
    grabbedFaceUp_ = c.isFaceUp();
}

engine::Vec2 GameManager::heldCardPoint(const engine::Touch& t) const {
    auto& eng = engine::Engine::get();
    engine::Vec2 p = eng.viewport().toCanvas(t.position) + grabOffset_;
    if (grabbedByFinger_) {
        double k = std::min(1.0, (eng.time() - grabTime_) / timing::kCardRise);
        p.y += static_cast<float>(k) * kFingerRise;
    }
    return p;
}

void GameManager::update() {
    auto& eng = engine::Engine::get();
    auto& input = eng.input();

    _resetHandWhenEmpty(playerNo);
    updateTurnIndicator();
    updateGameClock();
    refreshCountLabels();
    refreshTurnPassesLine();
    forgetHintAfterAMove();

    if (cardToMove && input.touchCount() == 0) {
        cardToMove->setLifted(false);
        cardToMove = nullptr;
    }

    // On the other device's turn nothing here is moved by a person.
    if (remote && playerNo != 1) {
        returnHeldCard();
        return;
    }
    engine::Node* selected = input.selected();
    if (selected || cardToMove) {
        bool justTaken = false;
        if (selected && input.touchCount() == 1) {
            engine::logTrace("Getting the card on touch.");
            Card* c = cardOf(selected);
            if (c && c != cardToMove && mayPickUp && !mayPickUp(*c)) c = nullptr;
            if (c) {
                if (c != cardToMove) grab(*c, input.touch(0)), justTaken = true;
                cardToMove = c;
            }
        }
        if (cardToMove) {
            engine::Node* parent = cardToMove->node()->parent();
            engine::Node* ownHand = handOf(playerNo);
            Card* handTop = topCard(*ownHand);
            if (parent && contains(parent->tag(), "Reserve") && handTop && handTop->isFaceUp()) return;
        }
        if (!cardToMove) {
            // Nothing held: the own waste is still unlocked below, so a card
            // that became playable can be picked up with the next press.
            unlockOwnWaste();
            return;
        }
        if (justTaken) notify(TableEvent::CardPickedUp);
        engine::Node* source = cardToMove->actualParent;
        if (input.touchCount() >= 1 && contains(cardToMove->node()->tag(), "Card")) {
            eng.tweens().cancelAll(*cardToMove->node(), engine::TweenProperty::LocalPosition);
            eng.tweens().cancelAll(*cardToMove->node(), engine::TweenProperty::Position);
            cardToMove->node()->setParent(canvas, false);
            cardToMove->node()->setWorldPosition(heldCardPoint(input.touch(0)));
            cardToMove->SetFront();
            cardToMove->setLifted(true);
        }
        if (input.touchCount() >= 1) noteDragDistance(input.touch(0));
        if (input.touchCount() >= 1 && input.touch(0).phase == engine::TouchPhase::Ended) release(*cardToMove, source);
    }
    unlockOwnWaste();
}

// The tops under a held card become playable again once it is dropped (it
// left its pile when the drag began); the own waste only while the own
// reserve is empty, and not after a drop onto the hand or the reserve.
void GameManager::fixSourceTops(engine::Node& source, engine::Node* touchedPile, bool touchedCard) {
    const std::string own = digitOf(playerNo);
    engine::Node* ownHand = handOf(playerNo);
    engine::Node* ownReserve = reserveOf(playerNo);
    if (source.tag() == "Hand" && holdsCard(*ownHand)) setTop(ownHand, true);
    if (source.tag() == "Reserve" && holdsCard(*ownReserve)) setTop(ownReserve, true);
    if (source.tag() != "Waste") return;
    if (touchedCard && touchedPile &&
        (contains(touchedPile->tag(), "Hand") || contains(touchedPile->tag(), "Reserve") ||
         contains(touchedPile->name(), own)))
        return;
    if (holdsCard(*wasteOf(playerNo)) && isEmpty(*ownReserve)) setTop(wasteOf(playerNo), true);
}

void GameManager::placeCard(Card& c, engine::Node* source) {
    auto& eng = engine::Engine::get();
    Placement placement{source};

    if (contains(c.node()->tag(), "Card") && source) {
        c.node()->setParent(canvas, false);
        if (eng.input().touchCount() > 0) c.node()->setWorldPosition(heldCardPoint(eng.input().touch(0)));

        auto k = c.colliders.lock();
        placement = placementFor(*this, c, source, k.get());
        if (placement.destination != source && mayPlace && !mayPlace(c, *source, *placement.destination))
            placement = Placement{source};
        if (placement.ontoOpponentPile) {
            engine::logTrace("Aici_tag: " + placement.destination->tag());
            engine::logTrace("Aici_name: " + placement.destination->name());
        }
        Card* K = cardOf(k.get());
        if (k && K != &c && (!K || K->actualParent)) fixSourceTops(*source, pileOfArea(k.get()), K != nullptr);
        if (placement.destination == source) {
            if (onRefusedDrop) onRefusedDrop(c, *source, k.get());
            // Released over nothing, or back over its own pile: nothing was refused.
            engine::Node* target = pileOfArea(k.get());
            if (target && target != source && K != &c) notify(TableEvent::DropRefused);
        }
    }
    engine::Node* destination = placement.destination;

    lastPos = destination;
    if (destination != source && !(remote && playerNo == 1))
        (playerNo == 1 ? quandelPlayer2 : quandelPlayer1)->interactable = true;

    destination = landingPile(*this, c, destination);

    c.actualParent = destination;
    c.setLifted(false);
    if (destination) c.MoveCard(destination->worldPosition());

    if (isSolo) {
        _checkQuandel(&c, source, destination, playerNo);
    } else {
        pDuo = source;
        cardToMoveDuo = &c;
    }
    showWinPanel();
    if (placement.endTurn && (!remote || remote->endsTurnHere())) {
        if (pendingTurnChange_) node()->stopRoutine(pendingTurnChange_);
        pendingTurnChange_ = node()->startRoutine(skipTurnLater());
    }
    if (remote && source && destination) remote->placed(c, *source, *destination);
}

void GameManager::cancelPendingTurnChange() {
    if (pendingTurnChange_) node()->stopRoutine(pendingTurnChange_);
    pendingTurnChange_ = 0;
}

void GameManager::noteDragDistance(const engine::Touch& t) {
    engine::Vec2 d = engine::Engine::get().viewport().toCanvas(t.position) - pressPoint_;
    if (d.x * d.x + d.y * d.y > kTapSlop * kTapSlop) draggedAway_ = true;
}

// A face-down hand top is turned by a tap, as by any release; a face-up
// one, like every other playable card, goes where a tap sends it.
bool GameManager::isTapToMove(const engine::Node* source) const {
    if (draggedAway_ || !source) return false;
    return !(contains(source->tag(), "Hand") && !grabbedFaceUp_);
}

void GameManager::release(Card& c, engine::Node* source) {
    if (!isTapToMove(source)) return placeCard(c, source);
    tapCard(c, source);
}

void GameManager::tapCard(Card& c, engine::Node* source) {
    // While a card flies the board is not yet what it will be: the tapped
    // card goes back as from a drop on nothing.
    std::optional<Acceptance> to;
    if (!anyCardFlying()) to = hintedDestination(c, source);
    if (!anyCardFlying() && !to) to = tapDestination(*this, c, source);
    if (to) {
        c.colliders = to->area->handle();
        engine::logTrace("Tap to move onto " + to->pile->name());
    } else {
        c.colliders.reset();
    }
    placeCard(c, source);
    if (to) return;
    if (onTapGoesNowhere) onTapGoesNowhere(c, *source);
    notify(TableEvent::DropRefused);
}

void GameManager::notify(TableEvent e) const {
    for (auto& listener : eventListeners) listener(e);
}

// The card a shown hint lifted goes where the hint glows, when that pile
// still takes it.
std::optional<Acceptance> GameManager::hintedDestination(const Card& c, engine::Node* source) const {
    if (!shownHint_ || shownHint_->card != &c || shownHint_->source != source || !shownHint_->destination) return {};
    for (const Acceptance& a : pilesAccepting(*this, c, source))
        if (a.landing == shownHint_->destination && !a.endTurn) return a;
    return {};
}

engine::Routine GameManager::skipTurnLater() {
    co_await engine::seconds(timing::kTurnChangeDelay);
    pendingTurnChange_ = 0;
    _skipTurnFromCard();
    if (remote) remote->turnEndedByCard();
}

}  // namespace table
