// The obligations, in the order they are tested: the reserve's top card goes
// up first (unless the move itself takes an extra-slot card up, or is that
// reserve card going up); any other move onto a foundation is free; aces and
// foundation-ready cards in the extra slots go up first; a hand card does not
// take an extra slot while the reserve holds a card and a slot is free for
// it; the hand card, and with an empty reserve the waste card, goes up when
// it can; with an empty reserve the waste's top card goes up before any
// other card is moved. The first step that finds a fault decides.
#include "table/FaultCheck.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace table {

namespace {

// The move under check: player p moved card c from source to destination.
struct Move {
    const GameManager& gm;
    Card& c;
    const engine::Node& source;
    const engine::Node& destination;
    int p;
    bool traced;
    std::optional<Fault> fault{};

    void trace(const std::string& line) const {
        if (traced) engine::logTrace(line);
    }
};

enum class Outcome { Next, NoFault, Fault };

bool isAce(const Card& c) { return c.cardRank == 0; }

// With two decks every face exists twice; the moved card is the one of its
// owner, never the other deck's copy.
bool sameCard(const Card& a, const Card& b) {
    return a.playerNo == b.playerNo && a.cardSuit == b.cardSuit && a.cardValue == b.cardValue;
}

std::string nameOf(const Card& c) { return std::string(valueName(c.cardValue)) + " - " + suitName(c.cardSuit); }

std::string describe(const Card& c) {
    return std::string(suitName(c.cardSuit)) + " " + std::to_string(c.cardRank) + " " + valueName(c.cardValue);
}

// Tops of the foundations other than `source` that take x next.
std::vector<Card*> foundationTopsTaking(const GameManager& gm, const Card& x, const engine::Node& source) {
    std::vector<Card*> tops;
    for (engine::Node* f : gm.slotsAces)
        if (f && f != &source && fitsOnTop(x, *f)) tops.push_back(topCard(*f));
    return tops;
}

// Logs and counts the foundations x could go to; an ace always could.
// Returns whether x may go up.
bool mayGoUp(const Move& m, const Card& x, const std::string& aceLine, const std::string& fitLine) {
    if (isAce(x)) {
        m.trace(aceLine);
        return true;
    }
    auto tops = foundationTopsTaking(m.gm, x, m.source);
    for (Card* t : tops) {
        m.trace(fitLine);
        m.trace("cSlot: " + describe(*t));
    }
    return !tops.empty();
}

Outcome fault(Move& m, int reason, Card* highlight, Card* owed) {
    m.fault = Fault{reason, highlight, owed};
    return Outcome::Fault;
}

// Step 0: a card dropped back on its pile, and the hand card laid on the own
// waste to end the turn, are never faults.
bool exempt(const Move& m) {
    if (&m.source == &m.destination) {
        m.trace("It was place on the same pile");
        return true;
    }
    const std::string ownWaste = "waste" + digitOf(m.p);
    if (contains(m.destination.name(), ownWaste)) {
        m.trace("A card was placed on waste " + digitOf(m.p));
        return true;
    }
    return false;
}

// Step 1: the reserve's top card must go up first, unless the move itself
// takes an extra-slot card up or is that reserve card going up.
Outcome reserveCardFirst(Move& m) {
    bool fromReserve = m.source.tag() == "Reserve";
    Card* r = fromReserve ? &m.c : topCard(*m.gm.reserveOf(m.p));
    bool found = false;
    if (r && !(isExtraSlot(m.source) && isFoundation(m.destination))) {
        if (isAce(*r)) {
            m.trace("Reason of quandel 1 - reserve can be placed on a foundation//aces");
            found = true;
        } else {
            for (Card* t : foundationTopsTaking(m.gm, *r, m.source)) {
                m.trace("Reason of quandel 1 - reserve can be placed on a foundation // clubs, spades");
                m.trace("cSlot: " + describe(*t));
                m.trace("cReserve: " + describe(*r));
                found = true;
            }
        }
    }
    if (fromReserve && isFoundation(m.destination)) {
        m.trace("The reserve card was placed in the aces zone, switch back to 0");
        found = false;
    }
    return found ? fault(m, 1, r, r) : Outcome::Next;
}

// Step 2: any other move onto a foundation is free.
Outcome ontoFoundationIsFree(Move& m) {
    if (!isFoundation(m.destination)) return Outcome::Next;
    m.trace("A card was moved to the middle. That's fine.");
    return Outcome::NoFault;
}

// Step 3: aces and foundation-ready cards in the extra slots go up first. The
// walk goes on after a fault, so a later ace becomes the card to highlight.
Outcome extraSlotsFirst(Move& m) {
    bool found = false;
    for (engine::Node* slot : m.gm.slotsExtra) {
        if (!slot || !holdsCard(*slot)) continue;
        if (slot->name() == m.source.name() || slot->name() == m.destination.name()) continue;
        m.trace("Slot extra name: " + slot->name() + " initialParent: " + m.source.name());
        Card* x = topCard(*slot);
        // Should the moved card lie on a slot, what counts is the card under it.
        if (sameCard(*x, m.c)) x = cardBelowTop(*slot);
        if (!x) continue;
        if (isAce(*x)) {
            m.trace("Reason of quandel 2 - it's an ace " + nameOf(*x));
            found = true;
            fault(m, 2, x, x);
        } else if (!found && !foundationTopsTaking(m.gm, *x, m.source).empty()) {
            m.trace("Reason of quandel 2 - extra can be placed on aces " + nameOf(*x));
            found = true;
            fault(m, 2, x, x);
        }
    }
    return found ? Outcome::Fault : Outcome::Next;
}

// Step 4: a hand card must not take an extra slot while the own reserve holds
// a card and a slot is free for it. A slot holding only the moved card (in a
// duel, where it has landed) was empty before the move.
Outcome emptySlotForReserve(Move& m) {
    int h = 0;
    for (engine::Node* slot : m.gm.slotsExtra) {
        if (!slot || slot == &m.source) continue;
        if (isEmpty(*slot)) {
            m.trace("ADD1");
            ++h;
        } else if (cardCount(*slot) == 1 && sameCard(*topCard(*slot), m.c)) {
            m.trace("ADD1+");
            ++h;
        }
    }
    const engine::Node& ownReserve = *m.gm.reserveOf(m.p);
    bool slotToSlot = isExtraSlot(m.source) && isExtraSlot(m.destination);
    if (h >= 1 && m.source.tag() != "Reserve" && holdsCard(ownReserve) && !slotToSlot &&
        contains(m.source.tag(), "Hand") && isExtraSlot(m.destination)) {
        m.trace("Reason of quandel 3 - you moved a card from hand when there was an empty slot");
        Card* r = topCard(ownReserve);
        return fault(m, 3, r, r);
    }
    return Outcome::Next;
}

// Step 5: the hand card goes up when it can.
Outcome handCardUp(Move& m) {
    if (m.source.tag() != "Hand") return Outcome::Next;
    if (mayGoUp(m, m.c, "Ace Reason of quandel 4 - hand can be placed on a foundation // clubs, spades",
                "Reason of quandel 4 - hand can be placed on a foundation // clubs, spades"))
        return fault(m, 4, &m.c, &m.c);
    return Outcome::Next;
}

// Step 6: with an empty reserve, the waste card goes up when it can.
Outcome wasteCardUp(Move& m) {
    if (m.source.tag() != "Waste" || holdsCard(*m.gm.reserveOf(m.p))) return Outcome::Next;
    if (mayGoUp(m, m.c, "Ace Reason of quandel 5 - waste can be placed on a foundation // clubs, spades",
                "Reason of quandel 5 - waste can be placed on a foundation // clubs, spades"))
        return fault(m, 5, &m.c, &m.c);
    return Outcome::Next;
}

// Step 7: with an empty reserve, the waste's top card goes up before any other
// card is moved. The panel marks the moved card; the owed one is the waste's.
Outcome wasteTopFirst(Move& m) {
    if (m.source.tag() == "Waste") return Outcome::NoFault;
    if (holdsCard(*m.gm.reserveOf(m.p))) return Outcome::Next;
    bool computersWaste = m.gm.isSolo && m.p == 2;
    Card* w = computersWaste ? nullptr : topCard(*m.gm.wasteOf(m.p));
    if (w && mayGoUp(m, *w, "Ace Reason of quandel 5,2 - waste can be placed on a foundation // clubs, spades",
                     "Reason of quandel 5,2 - waste can be placed on a foundation // clubs, spades"))
        return fault(m, 5, &m.c, w);
    return Outcome::Next;
}

}  // namespace

std::optional<Fault> faultOfMove(const GameManager& gm, Card& c, const engine::Node& source,
                                 const engine::Node& destination, int p, bool traced) {
    Move m{gm, c, source, destination, p, traced};
    if (exempt(m)) return std::nullopt;
    m.trace("Card: " + nameOf(c));
    m.trace("Initial: " + source.name());
    m.trace("Last: " + destination.name());
    m.trace("Checking if the moved card was from reserve");

    using Step = Outcome (*)(Move&);
    constexpr Step steps[] = {reserveCardFirst, ontoFoundationIsFree, extraSlotsFirst, emptySlotForReserve,
                              handCardUp,       wasteCardUp,          wasteTopFirst};
    for (Step step : steps) {
        Outcome o = step(m);
        if (o == Outcome::NoFault) return std::nullopt;
        if (o == Outcome::Fault) return m.fault;
    }
    return std::nullopt;
}

}  // namespace table
