#include "table/Hint.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "table/Card.h"
#include "table/FaultCheck.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/PlacementRules.h"

namespace table {

namespace {

// One move the player could make now.
struct Candidate {
    Card* card;
    engine::Node* source;
    engine::Node* destination;  // where the card would come to rest
    std::optional<Fault> fault;
};

// The cards the player on turn can take up: the tops of the own hand, of the
// own reserve (not while a turned-up hand card locks it), of the own waste
// (while the reserve is empty) and of the extra slots.
std::vector<engine::Node*> playableSources(const GameManager& gm, int player) {
    engine::Node* hand = gm.handOf(player);
    engine::Node* reserve = gm.reserveOf(player);
    engine::Node* waste = gm.wasteOf(player);
    Card* handTop = topCard(*hand);
    std::vector<engine::Node*> sources;
    if (handTop) sources.push_back(hand);
    if (holdsCard(*reserve) && !(handTop && handTop->isFaceUp())) sources.push_back(reserve);
    if (holdsCard(*waste) && isEmpty(*reserve)) sources.push_back(waste);
    for (engine::Node* slot : gm.slotsExtra)
        if (slot && holdsCard(*slot)) sources.push_back(slot);
    return sources;
}

// The fault check's verdict on a move not yet made, with the card off its
// pile as it is while a dropped card flies.
std::optional<Fault> faultIfPlayed(GameManager& gm, Card& c, engine::Node& source, engine::Node& destination,
                                   int player) {
    engine::Node* n = c.node();
    n->setParent(gm.canvas, false);
    std::optional<Fault> fault = faultOfMove(gm, c, source, destination, player, false);
    n->setParent(&source, false);
    return fault;
}

// Every move of a playable card onto a pile that takes it, with its verdict.
// Laying the hand card on the own waste ends the turn: that is the pass, not
// a move to advise.
std::vector<Candidate> candidates(GameManager& gm, int player) {
    std::vector<Candidate> out;
    for (engine::Node* source : playableSources(gm, player)) {
        Card* c = topCard(*source);
        for (const Acceptance& a : pilesAccepting(gm, *c, source)) {
            if (a.endTurn || a.landing == source || !a.landing) continue;
            out.push_back({c, source, a.landing, faultIfPlayed(gm, *c, *source, *a.landing, player)});
        }
    }
    return out;
}

bool hidden(const Card* c) { return c && !c->isFaceUp(); }

Hint hintOf(int reason, const Candidate& m) { return Hint{reason, m.card, m.source, m.destination}; }

// The owed move: the first move that some other move would be called for,
// earliest reason first. The owed card goes where the obligation sends it:
// onto an empty slot for the reserve card of reason 3, up otherwise.
std::optional<Hint> owedMove(const std::vector<Candidate>& moves) {
    const Fault* first = nullptr;
    for (const Candidate& m : moves)
        if (m.fault && !hidden(m.fault->owed) && (!first || m.fault->reason < first->reason)) first = &*m.fault;
    if (!first) return std::nullopt;
    const Candidate* best = nullptr;
    auto rank = [&](const Candidate& m) {
        bool wanted = first->reason == 3 ? isExtraSlot(*m.destination) && isEmpty(*m.destination)
                                         : isFoundation(*m.destination);
        return wanted ? 0 : 1;
    };
    for (const Candidate& m : moves)
        if (m.card == first->owed && !m.fault && (!best || rank(m) < rank(*best))) best = &m;
    if (!best) return std::nullopt;  // the owed card cannot be taken up now
    return hintOf(first->reason, *best);
}

// A move that is no fault, best first: up onto a foundation, the reserve's
// card, a card onto the opponent's piles, the waste's card, the turned-up
// hand card. A card from one slot to another is never advised: it could be
// sent back, and the advice would go round in circles.
std::optional<Hint> freeMove(const GameManager& gm, const std::vector<Candidate>& moves, int player) {
    auto rank = [&](const Candidate& m) {
        if (isFoundation(*m.destination)) return 0;
        if (m.source == gm.reserveOf(player)) return 1;
        if (m.destination == gm.reserveOf(3 - player) || m.destination == gm.wasteOf(3 - player)) return 2;
        if (m.source == gm.wasteOf(player)) return 3;
        return 4;
    };
    const Candidate* best = nullptr;
    for (const Candidate& m : moves) {
        if (m.fault || hidden(m.card)) continue;
        if (isExtraSlot(*m.source) && isExtraSlot(*m.destination)) continue;
        if (!best || rank(m) < rank(*best)) best = &m;
    }
    if (!best) return std::nullopt;
    return hintOf(kHintFreeMove, *best);
}

}  // namespace

Hint hintFor(GameManager& gm, int player) {
    if (player != 1 && player != 2) return {};
    std::vector<Candidate> moves = candidates(gm, player);
    if (auto h = owedMove(moves)) return *h;
    if (auto h = freeMove(gm, moves, player)) return *h;
    engine::Node* hand = gm.handOf(player);
    Card* handTop = topCard(*hand);
    if (hidden(handTop)) return Hint{kHintDraw, handTop, hand, nullptr};
    return Hint{kHintPass, handTop, handTop ? hand : nullptr, handTop ? gm.wasteOf(player) : nullptr};
}

const char* hintText(const Hint& hint, bool french) {
    const bool ace = hint.card && hint.card->cardRank == 0;
    if (hint.owed() && ace && hint.reason != 3) return french ? "Un as monte toujours en premier" : "An ace always goes up first";
    switch (hint.reason) {
        case 1: return french ? "La carte de la réserve monte d'abord" : "The reserve card goes up first";
        case 2:
            return french ? "Une carte des emplacements monte d'abord" : "A card of the extra slots goes up first";
        case 3:
            return french ? "La carte de la réserve va sur l'emplacement vide" : "The reserve card goes onto the empty slot";
        case 4: return french ? "La carte de la main monte dès qu'elle peut" : "The hand card goes up when it can";
        case 5: return french ? "La carte de la défausse monte dès qu'elle peut" : "The waste card goes up when it can";
        case kHintFreeMove:
            return french ? "Aucune obligation : cette carte peut aller là" : "Nothing is owed: this card may go there";
        case kHintDraw: return french ? "Piochez dans votre main" : "Draw from your hand";
        case kHintPass: return french ? "Rien à jouer : passez" : "Nothing to play: pass";
        default: return nullptr;
    }
}

}  // namespace table
