// The per-frame handler of the table: pick-up, drag and drop of a card by a
// person, and the placement rules that decide where a dropped card may go.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "table/Card.h"
#include "table/FoundationAssignment.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/Timing.h"

namespace table {

namespace {

// P's name holds a player's digit that T (or T's pile) holds too.
bool sameNumber(const engine::Node& p, const engine::Node& t, const engine::Node* tPile) {
    for (const char* d : {"1", "2"}) {
        if (!contains(p.name(), d)) continue;
        if (contains(t.name(), d) || (tPile && contains(tPile->name(), d))) return true;
    }
    return false;
}

bool isAce(const Card& c) { return c.cardRank == 0; }

}  // namespace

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
    int p = (!isSolo && playerNo == 2) ? 2 : (playerNo == 1 ? 1 : 0);
    if (p == 0) return;
    if (holdsCard(*wasteOf(p)) && isEmpty(*reserveOf(p))) setTop(wasteOf(p), true);
}

void GameManager::update() {
    auto& eng = engine::Engine::get();
    auto& input = eng.input();

    _resetHandWhenEmpty(playerNo);
    updateTurnIndicator();
    updateGameClock();
    refreshCountLabels();

    if (cardToMove && input.touchCount() == 0) {
        cardToMove->setLifted(false);
        cardToMove = nullptr;
    }

    engine::Node* selected = input.selected();
    if (selected || cardToMove) {
        if (selected && input.touchCount() == 1) {
            engine::log("Getting the card on touch.");
            if (Card* c = cardOf(selected)) cardToMove = c;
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
        engine::Node* source = cardToMove->actualParent;
        if (input.touchCount() >= 1 && contains(cardToMove->node()->tag(), "Card")) {
            engine::Vec2 p = eng.viewport().toCanvas(input.touch(0).position);
            eng.tweens().cancelAll(*cardToMove->node(), engine::TweenProperty::LocalPosition);
            eng.tweens().cancelAll(*cardToMove->node(), engine::TweenProperty::Position);
            cardToMove->node()->setParent(canvas, false);
            cardToMove->node()->setWorldPosition(p);
            cardToMove->SetFront();
            cardToMove->setLifted(true);
        }
        if (input.touchCount() >= 1 && input.touch(0).phase == engine::TouchPhase::Ended) placeCard(*cardToMove, source);
    }
    unlockOwnWaste();
}

void GameManager::placeCard(Card& c, engine::Node* source) {
    auto& eng = engine::Engine::get();
    bool endTurn = false;
    engine::Node* destination = source;
    const std::string own = digitOf(playerNo);
    engine::Node* ownHand = handOf(playerNo);
    engine::Node* ownWaste = wasteOf(playerNo);
    engine::Node* ownReserve = reserveOf(playerNo);
    auto unlockWasteIfPlayable = [&] {
        if (holdsCard(*ownWaste) && isEmpty(*ownReserve)) setTop(ownWaste, true);
    };

    if (contains(c.node()->tag(), "Card") && source) {
        c.node()->setParent(canvas, false);
        if (eng.input().touchCount() > 0) c.node()->setWorldPosition(eng.viewport().toCanvas(eng.input().touch(0).position));

        auto k = c.colliders.lock();
        if (Card* K = cardOf(k.get()); K && K != &c) {
            engine::Node* kPile = K->actualParent;
            if (kPile) {
                Card* kTop = topCard(*kPile);
                if (c.cardSuit == K->cardSuit && kPile->tag() == "Middle" && kTop && kTop->cardRank == c.cardRank - 1)
                    destination = kPile;
                if (!sameColour(c.cardSuit, K->cardSuit) && contains(kPile->tag(), "Slot") && K->cardRank == c.cardRank + 1)
                    destination = kPile;
                if ((contains(kPile->tag(), "Reserve") || contains(kPile->tag(), "Waste")) && !contains(kPile->name(), own) &&
                    c.cardSuit == K->cardSuit &&
                    (static_cast<int>(c.cardValue) == static_cast<int>(K->cardValue) + 1 ||
                     static_cast<int>(c.cardValue) == static_cast<int>(K->cardValue) - 1)) {
                    destination = kPile;
                    engine::log("Aici_tag: " + kPile->tag());
                    engine::log("Aici_name: " + kPile->name());
                }
                if (source->tag() == "Hand" && holdsCard(*ownHand)) setTop(ownHand, true);
                if (source->tag() == "Reserve" && holdsCard(*ownReserve)) setTop(ownReserve, true);
                if (source->tag() == "Waste" && !contains(kPile->tag(), "Hand") && !contains(kPile->tag(), "Reserve") &&
                    !contains(kPile->name(), own))
                    unlockWasteIfPlayable();
                bool kHand = contains(K->node()->tag(), "Hand") || contains(kPile->tag(), "Hand");
                if (contains(source->tag(), "Hand") && kHand && sameNumber(*source, *K->node(), kPile))
                    destination = contains(K->node()->tag(), "Hand") ? K->node() : kPile;
                bool kWaste = contains(K->node()->tag(), "Waste") || contains(kPile->tag(), "Waste");
                if (contains(source->tag(), "Hand") && kWaste && sameNumber(*source, *K->node(), kPile)) {
                    destination = contains(K->node()->tag(), "Waste") ? K->node() : kPile;
                    endTurn = true;
                }
            }
        } else if (k && !K) {
            engine::Node& E = *k;
            if (contains(source->tag(), "Hand") && contains(E.tag(), "Hand") && sameNumber(*source, E, nullptr))
                destination = &E;
            if (contains(source->tag(), "Hand") && contains(E.tag(), "Waste") && sameNumber(*source, E, nullptr)) {
                destination = &E;
                endTurn = true;
            }
            if (E.tag() == "Middle" && c.cardRank == 0 && E.childCount() == 0) destination = &E;
            if (contains(E.tag(), "Slot") && E.childCount() == 0) destination = &E;
            if (source->tag() == "Hand" && holdsCard(*ownHand)) setTop(ownHand, true);
            if (source->tag() == "Reserve" && holdsCard(*ownReserve)) setTop(ownReserve, true);
            if (source->tag() == "Waste") unlockWasteIfPlayable();
        }
    }

    lastPos = destination;
    if (destination != source) (playerNo == 1 ? quandelPlayer2 : quandelPlayer1)->interactable = true;

    if (isAce(c) && destination &&
        (contains(destination->name(), "slotLeftS") || contains(destination->name(), "slotRightS")))
        destination = slotsAces[static_cast<std::size_t>(homeFoundation(c.cardSuit, c.playerNo))];

    c.actualParent = destination;
    if (destination) c.MoveCard(destination->worldPosition());

    if (isSolo) {
        _checkQuandel(&c, source, destination, playerNo);
    } else {
        pDuo = source;
        cardToMoveDuo = &c;
    }
    showWinPanel();
    if (endTurn) {
        if (pendingTurnChange_) node()->stopRoutine(pendingTurnChange_);
        pendingTurnChange_ = node()->startRoutine(skipTurnLater());
    }
}

engine::Routine GameManager::skipTurnLater() {
    co_await engine::seconds(timing::kTurnChangeDelay);
    pendingTurnChange_ = 0;
    _skipTurnFromCard();
}

}  // namespace table
