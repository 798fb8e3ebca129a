#pragma once
// The rules' view of piles. Hands, wastes and reserves are labelled piles
// (child 0 is their count label, so they are empty at one child);
// foundations and extra slots hold only cards.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace table {

class Card;

bool contains(std::string_view text, std::string_view part);
bool isLabelledPile(const engine::Node& pile);  // tag Hand, Waste or Reserve
int firstCardIndex(const engine::Node& pile);   // 1 for labelled piles, else 0
int cardCount(const engine::Node& pile);
bool isEmpty(const engine::Node& pile);
bool holdsCard(const engine::Node& pile);
Card* topCard(const engine::Node& pile);
Card* cardBelowTop(const engine::Node& pile);
std::vector<Card*> cardsOf(const engine::Node& pile);  // bottom to top

bool isFoundation(const engine::Node& pile);  // tag exactly "Middle"
bool isExtraSlot(const engine::Node& pile);   // tag contains "Slot"

// A foundation takes `card` when its top is the same suit one rank lower
// (an empty foundation takes nothing here; the ace rule is separate).
bool fitsOnTop(const Card& card, const engine::Node& foundation);

// "1" or "2" of a player number.
std::string digitOf(int playerNo);

}  // namespace table
