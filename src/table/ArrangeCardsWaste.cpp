/*
 * Recomputes the pile's state from its current children on each update, first by stacking order,
 * then by turn.
 */
#include "table/ArrangeCardsWaste.h"

#include "engine/Contact.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace table {

void ArrangeCardsWaste::update() {
    engine::Node& pile = *node();
    if (auto* area = pile.get<engine::ContactArea>()) area->enabled = pile.childCount() < 2;
    std::size_t n = pile.childCount();
    // Child 0 is not laid out, which is why a count of 1 above still means no card.
    for (std::size_t i = 1; i < n; ++i) {
        engine::Node* child = pile.child(i);
        child->setPosition({0, 0});
        Card* card = cardOf(child);
        if (!card) continue;
        bool top = i + 1 == n;
        // The top card's interactable flag is left as it was here.
        if (!top) card->setInteractable(false);
        card->setContact(top);
    }
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    bool othersPile = gm->playerNo == 1 ? contains(pile.name(), "2") : contains(pile.name(), "1");
    if (othersPile)
        for (Card* c : cardsOf(pile)) c->setInteractable(false);
}

}  // namespace table
