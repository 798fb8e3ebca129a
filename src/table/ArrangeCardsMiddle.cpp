/*
 * Rederives the layout from the current children on each update and keeps no state; a child
 * without a Card is centred but not locked.
 */
#include "table/ArrangeCardsMiddle.h"

#include "engine/Contact.h"
#include "table/Card.h"

namespace table {

void ArrangeCardsMiddle::update() {
    engine::Node& pile = *node();
    if (auto* area = pile.get<engine::ContactArea>()) area->enabled = pile.childCount() == 0;
    for (auto& child : pile.children()) {
        child->setPosition({0, 0});
        if (Card* c = cardOf(child.get())) c->setInteractable(false);
    }
}

}  // namespace table
