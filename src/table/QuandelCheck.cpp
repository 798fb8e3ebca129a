// Fault calls: a move made while an obligatory move was open is taken back,
// explained in the fault panel, and costs the turn. In a solo game every move
// of the person is checked at the drop; in a duel the opponent's call button
// checks the last move of the player on turn.
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/FaultReasons.h"
#include "table/FeedbackTexts.h"
#include "table/FaultPanelPlacement.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/Timing.h"

namespace table {

namespace {

// The move under check: player p moved card c from source to destination.
struct Move {
    GameManager& gm;
    Card& c;
    engine::Node& source;
    engine::Node& destination;
    int p;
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
        engine::logTrace(aceLine);
        return true;
    }
    auto tops = foundationTopsTaking(m.gm, x, m.source);
    for (Card* t : tops) {
        engine::logTrace(fitLine);
        engine::logTrace("cSlot: " + describe(*t));
    }
    return !tops.empty();
}

Outcome fault(const Move& m, int reason, Card* missed) {
    m.gm._setReason(reason);
    m.gm.cardToMakeRed = missed;
    return Outcome::Fault;
}

// Step 0: a card dropped back on its pile, and the hand card laid on the own
// waste to end the turn, are never faults.
bool exempt(const Move& m) {
    if (&m.source == &m.destination) {
        engine::logTrace("It was place on the same pile");
        return true;
    }
    const std::string ownWaste = "waste" + digitOf(m.p);
    if (contains(m.destination.name(), ownWaste)) {
        engine::logTrace("A card was placed on waste " + digitOf(m.p));
        return true;
    }
    return false;
}

// Step 1: the reserve's top card must go up first, unless the move itself
// takes an extra-slot card up or is that reserve card going up.
Outcome reserveCardFirst(const Move& m) {
    bool fromReserve = m.source.tag() == "Reserve";
    Card* r = fromReserve ? &m.c : topCard(*m.gm.reserveOf(m.p));
    bool found = false;
    if (r && !(isExtraSlot(m.source) && isFoundation(m.destination))) {
        if (isAce(*r)) {
            engine::logTrace("Reason of quandel 1 - reserve can be placed on a foundation//aces");
            found = true;
        } else {
            for (Card* t : foundationTopsTaking(m.gm, *r, m.source)) {
                engine::logTrace("Reason of quandel 1 - reserve can be placed on a foundation // clubs, spades");
                engine::logTrace("cSlot: " + describe(*t));
                engine::logTrace("cReserve: " + describe(*r));
                found = true;
            }
        }
        if (found) fault(m, 1, r);
    }
    if (fromReserve && isFoundation(m.destination)) {
        engine::logTrace("The reserve card was placed in the aces zone, switch back to 0");
        found = false;
    }
    return found ? Outcome::Fault : Outcome::Next;
}

// Step 2: any other move onto a foundation is free.
Outcome ontoFoundationIsFree(const Move& m) {
    if (!isFoundation(m.destination)) return Outcome::Next;
    engine::logTrace("A card was moved to the middle. That's fine.");
    return Outcome::NoFault;
}

// Step 3: aces and foundation-ready cards in the extra slots go up first. The
// walk goes on after a fault, so a later ace becomes the card to highlight.
Outcome extraSlotsFirst(const Move& m) {
    bool found = false;
    for (engine::Node* slot : m.gm.slotsExtra) {
        if (!slot || !holdsCard(*slot)) continue;
        if (slot->name() == m.source.name() || slot->name() == m.destination.name()) continue;
        engine::logTrace("Slot extra name: " + slot->name() + " initialParent: " + m.source.name());
        Card* x = topCard(*slot);
        // Should the moved card lie on a slot, what counts is the card under it.
        if (sameCard(*x, m.c)) x = cardBelowTop(*slot);
        if (!x) continue;
        if (isAce(*x)) {
            engine::logTrace("Reason of quandel 2 - it's an ace " + nameOf(*x));
            found = true;
            fault(m, 2, x);
        } else if (!found && !foundationTopsTaking(m.gm, *x, m.source).empty()) {
            engine::logTrace("Reason of quandel 2 - extra can be placed on aces " + nameOf(*x));
            found = true;
            fault(m, 2, x);
        }
    }
    return found ? Outcome::Fault : Outcome::Next;
}

// Step 4: a hand card must not take an extra slot while the own reserve holds
// a card and a slot is free for it. A slot holding only the moved card (in a
// duel, where it has landed) was empty before the move.
Outcome emptySlotForReserve(const Move& m) {
    int h = 0;
    for (engine::Node* slot : m.gm.slotsExtra) {
        if (!slot || slot == &m.source) continue;
        if (isEmpty(*slot)) {
            engine::logTrace("ADD1");
            ++h;
        } else if (cardCount(*slot) == 1 && sameCard(*topCard(*slot), m.c)) {
            engine::logTrace("ADD1+");
            ++h;
        }
    }
    engine::Node& ownReserve = *m.gm.reserveOf(m.p);
    bool slotToSlot = isExtraSlot(m.source) && isExtraSlot(m.destination);
    if (h >= 1 && m.source.tag() != "Reserve" && holdsCard(ownReserve) && !slotToSlot &&
        contains(m.source.tag(), "Hand") && isExtraSlot(m.destination)) {
        engine::logTrace("Reason of quandel 3 - you moved a card from hand when there was an empty slot");
        return fault(m, 3, topCard(ownReserve));
    }
    return Outcome::Next;
}

// Step 5: the hand card goes up when it can.
Outcome handCardUp(const Move& m) {
    if (m.source.tag() != "Hand") return Outcome::Next;
    if (mayGoUp(m, m.c, "Ace Reason of quandel 4 - hand can be placed on a foundation // clubs, spades",
                "Reason of quandel 4 - hand can be placed on a foundation // clubs, spades"))
        return fault(m, 4, &m.c);
    return Outcome::Next;
}

// Step 6: with an empty reserve, the waste card goes up when it can.
Outcome wasteCardUp(const Move& m) {
    if (m.source.tag() != "Waste" || holdsCard(*m.gm.reserveOf(m.p))) return Outcome::Next;
    if (mayGoUp(m, m.c, "Ace Reason of quandel 5 - waste can be placed on a foundation // clubs, spades",
                "Reason of quandel 5 - waste can be placed on a foundation // clubs, spades"))
        return fault(m, 5, &m.c);
    return Outcome::Next;
}

// Step 7: with an empty reserve, the waste's top card goes up before any other
// card is moved.
Outcome wasteTopFirst(const Move& m) {
    if (m.source.tag() == "Waste") return Outcome::NoFault;
    if (holdsCard(*m.gm.reserveOf(m.p))) return Outcome::Next;
    bool computersWaste = m.gm.isSolo && m.p == 2;
    Card* w = computersWaste ? nullptr : topCard(*m.gm.wasteOf(m.p));
    if (w && mayGoUp(m, *w, "Ace Reason of quandel 5,2 - waste can be placed on a foundation // clubs, spades",
                     "Reason of quandel 5,2 - waste can be placed on a foundation // clubs, spades"))
        return fault(m, 5, &m.c);
    return Outcome::Next;
}

// The panel's box leaves both cards of the fault in view: the one flying
// back to its source and the one that should have been played.
void keepFaultInView(GameManager& gm, const Card& moved, const engine::Node& source) {
    engine::Vec2 size = moved.node()->worldRect().size;
    std::vector<engine::Rect> cards{isExtraSlot(source) ? source.worldRect() : engine::Rect{source.worldPosition(), size}};
    if (gm.cardToMakeRed) cards.push_back(gm.cardToMakeRed->node()->worldRect());
    if (gm.panel_quandel) placeFaultPanel(*gm.panel_quandel, gm.playerNo, cards);
}

// The undo: the card goes face up back onto its source (a flight, so it counts
// as a move and saves when it lands) and the panel tells why.
void takeBack(GameManager& gm, Card& c, engine::Node& source) {
    c.SetFront();
    c.actualParent = &source;
    c.SetBackToParent(&source);
    c.MoveCard(source.worldPosition());
    keepFaultInView(gm, c, source);
    gm._showQuandel(true);
}

}  // namespace

void GameManager::_checkQuandel(Card* c, engine::Node* source, engine::Node* destination, int p) {
    cardToMakeRed = nullptr;
    if (!c || !source || !destination || (p != 1 && p != 2)) {
        engine::logWarning("Quandel check skipped: no card, source, destination or player " + std::to_string(p));
        return;
    }
    const Move m{*this, *c, *source, *destination, p};
    if (exempt(m)) return;
    engine::logTrace("Card: " + nameOf(*c));
    engine::logTrace("Initial: " + source->name());
    engine::logTrace("Last: " + destination->name());
    engine::logTrace("Checking if the moved card was from reserve");

    using Step = Outcome (*)(const Move&);
    constexpr Step steps[] = {reserveCardFirst, ontoFoundationIsFree, extraSlotsFirst, emptySlotForReserve,
                              handCardUp,       wasteCardUp,          wasteTopFirst};
    for (Step step : steps) {
        Outcome o = step(m);
        if (o == Outcome::NoFault) return;
        if (o == Outcome::Fault) {
            takeBack(*this, *c, *source);
            return;
        }
    }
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
    const char* text = faultReasonText(reason, engine::Engine::get().device().isFrench());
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
    if (t) t->text = turnPassesText(isSolo, playerNo, engine::Engine::get().device().isFrench());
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
