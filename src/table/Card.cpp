/*
 * Turns, lifts, locks and flies a single card through its node's button, contact area and child
 * picture. A move starts in MoveCard, which fixes the landing point and replaces any flight still
 * under way; the flight routine then tweens the node, and the tween's landing callback hangs the
 * card on actualParent before the game is saved. actualParent therefore has to be set before
 * MoveCard is called. flightTarget_ is shared with layoutChanged, which can shift it in
 * mid-flight.
 */
#include "table/Card.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "table/ArrangeCards.h"
#include "table/Counters.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/Timing.h"

namespace table {

Card* cardOf(const engine::Node* node) { return node ? node->get<Card>() : nullptr; }

namespace {
bool nearSame(engine::Vec2 a, engine::Vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }
}  // namespace

engine::Node* Card::image() const { return node()->findChild("img_card"); }

// Returns early when the face already shows, so CardTurned is sent for a real turn and not on
// repeated calls.
void Card::SetFront() {
    auto* img = image();
    if (!img || img->get<engine::Image>()->picture == cardFront) return;
    img->get<engine::Image>()->picture = cardFront;
    if (GameManager::instance) GameManager::instance->notify(TableEvent::CardTurned);
}

void Card::SetBack() {
    if (auto* img = image()) img->get<engine::Image>()->picture = cardBack;
}

bool Card::isFaceUp() const {
    auto* img = image();
    return img && img->get<engine::Image>()->picture == cardFront;
}

void Card::setInteractable(bool on) {
    if (auto* b = node()->get<engine::Button>()) b->interactable = on;
}

bool Card::interactable() const {
    auto* b = node()->get<engine::Button>();
    return b && b->interactable;
}

void Card::setContact(bool on) {
    if (auto* c = node()->get<engine::ContactArea>()) c->enabled = on;
}

bool Card::contactOn() const {
    auto* c = node()->get<engine::ContactArea>();
    return c && c->enabled;
}

void Card::setTint(engine::Color c) {
    if (auto* img = image()) img->get<engine::Image>()->color = c;
}

// A held card is drawn a little larger with a deeper shadow; put down, it
// settles back to its size over the flight.
void Card::setLifted(bool lifted) {
    auto* img = image();
    auto* picture = img ? img->get<engine::Image>() : nullptr;
    // Already in the requested state: returning here keeps repeated calls from restarting the
    // settling tween.
    if (!picture || (picture->lift > 0) == lifted) return;
    picture->lift = lifted ? 1.0f : 0.0f;
    auto& eng = engine::Engine::get();
    // A settling tween still running would otherwise go on shrinking a card that has just been
    // picked up again.
    eng.tweens().cancelAll(*node(), engine::TweenProperty::Scale);
    if (lifted)
        node()->setScale(kLiftedScale);
    else
        eng.tween(*node(), engine::TweenProperty::Scale, {1, 1}, timing::kCardFlight, {}, engine::Ease::OutQuad);
}

void Card::SetBackToParent(engine::Node* pile) {
    if (!pile) return;
    // A layout slide that was running belongs to the old parent's frame.
    engine::Engine::get().tweens().cancelAll(*node(), engine::TweenProperty::LocalPosition);
    node()->setParent(pile, true);
}

// A card flying to an extra slot's origin lands where the fan will hold it,
// so that the layout's next pass has nothing left to move.
engine::Vec2 Card::landingPlace(engine::Vec2 target) const {
    engine::Node* slot = actualParent;
    if (!slot || !isExtraSlot(*slot) || !nearSame(target, slot->worldPosition()))
        return target;
    // A card already hanging in the slot is among its children; one still on its way is counted as
    // the last. With three children in the slot, an arriving card gives count 4 and index 3.
    const bool hung = node()->parent() == slot;
    const int count = static_cast<int>(slot->childCount()) + (hung ? 0 : 1);
    const int index = hung ? node()->siblingIndex() : count - 1;
    engine::Vec2 local = ArrangeCards::fanPosition(*slot, index, count, node()->worldRect().size.x);
    // The fan position is in the slot's own frame, so it is scaled before being added to the world
    // position.
    return slot->worldPosition() + local * slot->worldScale();
}

void Card::MoveCard(engine::Vec2 target) {
    target = landingPlace(target);
    auto& eng = engine::Engine::get();
    if (flight_ && eng.routines().running(flight_)) node()->stopRoutine(flight_);
    // Position and LocalPosition tweens both move the node, so either one left running would pull
    // against the new flight.
    eng.tweens().cancelAll(*node(), engine::TweenProperty::Position);
    eng.tweens().cancelAll(*node(), engine::TweenProperty::LocalPosition);
    flight_ = node()->startRoutine(flight(target));
}

bool Card::flying() const {
    auto& eng = engine::Engine::get();
    return flight_ && eng.routines().running(flight_) && eng.tweens().active(*node());
}

engine::Routine Card::flight(engine::Vec2 target) {
    auto& eng = engine::Engine::get();
    auto& store = eng.store();
    addToCount(store, "FewestMovesTemp", 1, kMostMoves);
    engine::Node::Handle self = node()->handle();
    flightTarget_ = target;
    // Fast at first and settling at the end: the card is seen to arrive.
    eng.tween(
        *node(), engine::TweenProperty::Position, target, timing::kCardFlight,
        [self] {
        // The node may be gone by landing time, so the handle is locked and checked first.
        auto n = self.lock();
        Card* card = cardOf(n.get());
        if (!card) return;
        // Read from the member rather than from `target`, since layoutChanged may have moved the
        // landing point after take-off.
        n->setWorldPosition(card->flightTarget_);
        card->SetBackToParent(card->actualParent);
        if (GameManager::instance) {
            GameManager::instance->saveGame();
            GameManager::instance->notify(TableEvent::CardPutDown);
        }
        },
        engine::Ease::OutQuad);
    co_await engine::seconds(timing::kCardFlight);
}

void Card::layoutChanged() {
    if (!flying() || !actualParent) return;
    auto& eng = engine::Engine::get();
    flightTarget_ = landingPlace(actualParent->worldPosition());
    eng.tweens().retarget(*node(), engine::TweenProperty::Position, flightTarget_, eng.time());
}

// Enter and stay both overwrite the handle, so with several areas touching, the last one reported
// wins.
void Card::onContactEnter(engine::ContactArea& other) { colliders = other.node()->handle(); }
void Card::onContactStay(engine::ContactArea& other) { colliders = other.node()->handle(); }

}  // namespace table
