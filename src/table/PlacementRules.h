#pragma once
// Where a card a person drops may go. The rules read only the card, the pile
// it was taken from and the contact area it touched last, so the same
// questions serve the drop itself, the highlights while a card is held and
// any other way of choosing a destination (a tap, a key).
#include <vector>

#include "engine/Node.h"

namespace table {

class Card;
class GameManager;

struct Placement {
    engine::Node* destination = nullptr;  // the source when no rule takes the card
    bool endTurn = false;                 // the hand card went onto the own waste
    bool ontoOpponentPile = false;        // the rule of the opponent's reserve and waste matched
};

// The placement rules for `c`, taken from `source`, whose contact area last
// touched `touched` (a card, a pile's own area, or nothing). No side effects.
Placement placementFor(const GameManager& gm, const Card& c, engine::Node* source, engine::Node* touched);

// Where a card sent to `destination` comes to rest: an ace sent to a
// foundation goes to the foundation of its suit and owner.
engine::Node* landingPile(const GameManager& gm, const Card& c, engine::Node* destination);

// What a card dropped onto `pile` touches: its top card, or its own area
// while it holds none.
engine::Node* dropArea(engine::Node& pile);

// One pile on which a drop of the card is accepted.
struct Acceptance {
    engine::Node* pile;     // the pile dropped on
    engine::Node* area;     // what the card touches there (see dropArea)
    engine::Node* landing;  // where the card comes to rest (see landingPile)
    bool endTurn;
};

// Every pile of the table on which the placement rules accept a drop of `c`
// taken from `source`, in the table's pile order (hands, wastes and reserves,
// foundations, extra slots). The fault check plays no part: this is what is
// allowed, not what is owed. Empty when the card may go nowhere.
std::vector<Acceptance> pilesAccepting(const GameManager& gm, const Card& c, engine::Node* source);

// Why a drop onto `touched` was refused, when the reason fits in a line.
enum class Refusal { None, FoundationNeedsNextOfSuit, FoundationNeedsAce, SlotNeedsLowerOtherColour, OpponentNeedsNeighbour };
Refusal refusalFor(const GameManager& gm, const Card& c, engine::Node* source, engine::Node* touched);

// The pile a touched area belongs to: a card's pile, or the area's own pile.
engine::Node* pileOfArea(engine::Node* touched);

}  // namespace table
