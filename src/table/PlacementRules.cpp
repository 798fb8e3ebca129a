/*
 * Decides where a dropped card may go, without moving anything. placementFor picks the rules by
 * whether a card or a pile's own area was touched; both sets start with the source as destination,
 * so a destination still equal to the source means refusal. pilesAccepting and refusalFor put
 * their questions through placementFor, so a rule changed there changes their answers too.
 */
#include "table/PlacementRules.h"

#include "table/Card.h"
#include "table/FoundationAssignment.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace table {

namespace {

// P's name holds a player's digit that T (or T's pile) holds too.
bool sameNumber(const engine::Node& p, const engine::Node& t, const engine::Node* tPile) {
    // The digit is looked for anywhere in the name, so a pile's name must hold no digit but its
    // own player's.
    for (const char* d : {"1", "2"}) {
        if (!contains(p.name(), d)) continue;
        if (contains(t.name(), d) || (tPile && contains(tPile->name(), d))) return true;
    }
    return false;
}

bool oneValueApart(const Card& a, const Card& b) {
    int va = static_cast<int>(a.cardValue), vb = static_cast<int>(b.cardValue);
    // The values don't wrap round: 4 neighbours 3 and 5, but 0 and 12 are not neighbours.
    return va == vb + 1 || va == vb - 1;
}

bool isOpponentPile(const engine::Node& pile, const std::string& own) {
    return (contains(pile.tag(), "Reserve") || contains(pile.tag(), "Waste")) && !contains(pile.name(), own);
}

// The rules for a drop onto card K; a later match overrides an earlier one.
Placement ontoCard(const GameManager& gm, const Card& c, engine::Node* source, const Card& K) {
    Placement p{source};
    engine::Node* kPile = K.actualParent;
    if (!kPile) return p;
    const std::string own = digitOf(gm.playerNo);
    Card* kTop = topCard(*kPile);
    // The foundation's top decides, not the touched K, so touching a lower card of the pile gives
    // the same answer: a top of rank 4 takes rank 5 of its suit.
    if (c.cardSuit == K.cardSuit && kPile->tag() == "Middle" && kTop && kTop->cardRank == c.cardRank - 1)
        p.destination = kPile;
    // Slots build downwards in changing colours, measured against the touched card itself: rank 5
    // goes onto rank 6 of the other colour.
    if (!sameColour(c.cardSuit, K.cardSuit) && contains(kPile->tag(), "Slot") && K.cardRank == c.cardRank + 1)
        p.destination = kPile;
    if (isOpponentPile(*kPile, own) && c.cardSuit == K.cardSuit && oneValueApart(c, K)) {
        p.destination = kPile;
        p.ontoOpponentPile = true;
    }
    bool kHand = contains(K.node()->tag(), "Hand") || contains(kPile->tag(), "Hand");
    // The tag may sit on the touched node or on its pile; whichever bears it becomes the
    // destination.
    if (contains(source->tag(), "Hand") && kHand && sameNumber(*source, *K.node(), kPile))
        p.destination = contains(K.node()->tag(), "Hand") ? K.node() : kPile;
    bool kWaste = contains(K.node()->tag(), "Waste") || contains(kPile->tag(), "Waste");
    if (contains(source->tag(), "Hand") && kWaste && sameNumber(*source, *K.node(), kPile)) {
        p.destination = contains(K.node()->tag(), "Waste") ? K.node() : kPile;
        p.endTurn = true;
    }
    return p;
}

// The rules for a drop onto the own area E of an empty pile.
Placement ontoEmptyPile(const Card& c, engine::Node* source, engine::Node& E) {
    Placement p{source};
    if (contains(source->tag(), "Hand") && contains(E.tag(), "Hand") && sameNumber(*source, E, nullptr))
        p.destination = &E;
    if (contains(source->tag(), "Hand") && contains(E.tag(), "Waste") && sameNumber(*source, E, nullptr)) {
        p.destination = &E;
        p.endTurn = true;
    }
    // Foundations and slots have no label, so no children means empty. An empty foundation takes
    // only rank 0, the ace, while an empty slot takes a card of any rank.
    if (E.tag() == "Middle" && c.cardRank == 0 && E.childCount() == 0) p.destination = &E;
    if (contains(E.tag(), "Slot") && E.childCount() == 0) p.destination = &E;
    return p;
}

}  // namespace

Placement placementFor(const GameManager& gm, const Card& c, engine::Node* source, engine::Node* touched) {
    // A null source is handed back as a null destination, which still reads as refusal because it
    // equals the source.
    if (!source || !touched || !contains(c.node()->tag(), "Card")) return Placement{source};
    if (Card* K = cardOf(touched)) return K == &c ? Placement{source} : ontoCard(gm, c, source, *K);
    return ontoEmptyPile(c, source, *touched);
}

engine::Node* landingPile(const GameManager& gm, const Card& c, engine::Node* destination) {
    // An ace dropped on either side's foundations is redirected by suit and owner, so it doesn't
    // matter which empty one was touched. Other cards, and a null destination, pass through
    // unchanged.
    if (c.cardRank == 0 && destination &&
        (contains(destination->name(), "slotLeftS") || contains(destination->name(), "slotRightS")))
        return gm.slotsAces[static_cast<std::size_t>(homeFoundation(c.cardSuit, c.playerNo))];
    return destination;
}

engine::Node* dropArea(engine::Node& pile) {
    Card* top = topCard(pile);
    return top ? top->node() : &pile;
}

std::vector<Acceptance> pilesAccepting(const GameManager& gm, const Card& c, engine::Node* source) {
    std::vector<Acceptance> out;
    if (!source) return out;
    auto consider = [&](engine::Node* pile) {
        if (!pile) return;
        engine::Node* area = dropArea(*pile);
        Placement p = placementFor(gm, c, source, area);
        // The source pile needs no exception: while c is its top card, the area is c itself, which
        // placementFor refuses.
        if (p.destination == source) return;
        out.push_back({pile, area, landingPile(gm, c, p.destination), p.endTurn});
    };
    for (engine::Node* p : {gm.hand1, gm.waste1, gm.reserve1, gm.hand2, gm.waste2, gm.reserve2}) consider(p);
    for (engine::Node* p : gm.slotsAces) consider(p);
    for (engine::Node* p : gm.slotsExtra) consider(p);
    return out;
}

engine::Node* pileOfArea(engine::Node* touched) {
    if (!touched) return nullptr;
    // actualParent can be null; refusalFor then treats the drop like one that touched nothing.
    if (Card* K = cardOf(touched)) return K->actualParent;
    return touched;
}

Refusal refusalFor(const GameManager& gm, const Card& c, engine::Node* source, engine::Node* touched) {
    engine::Node* pile = pileOfArea(touched);
    // None doesn't mean accepted: it also covers refusals without a reason to show, such as a drop
    // onto an opponent's empty reserve. Accepted drops must leave before the reasons below, which
    // look only at the kind of pile and whether it holds cards.
    if (!pile || pile == source || cardOf(touched) == &c) return Refusal::None;
    if (placementFor(gm, c, source, touched).destination != source) return Refusal::None;
    if (isFoundation(*pile)) return holdsCard(*pile) ? Refusal::FoundationNeedsNextOfSuit : Refusal::FoundationNeedsAce;
    if (isExtraSlot(*pile) && holdsCard(*pile)) return Refusal::SlotNeedsLowerOtherColour;
    if (isOpponentPile(*pile, digitOf(gm.playerNo)) && holdsCard(*pile)) return Refusal::OpponentNeedsNeighbour;
    return Refusal::None;
}

}  // namespace table
