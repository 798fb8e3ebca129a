#include "table/GuidedDeal.h"

#include <algorithm>

#include "engine/Log.h"
#include "table/Card.h"
#include "table/Deck.h"

namespace table {

namespace {

constexpr int kDeckSize = 52;

// Player 1 (the person): an ace on the reserve, then the 9♥ for the slot the
// 7♥ leaves, then the 4♦ that the fault leaves waiting; the slots offer the
// 7♥ a black 8 and hold the Q♣ that loads the computer's waste; the hand
// turns the K♦ that fits nowhere, then the 10♠ of the fault.
const std::vector<PlacedCard> kPerson = {
    {12, {Suit::Spades, Value::A}},     {11, {Suit::Hearts, Value::Nine}}, {10, {Suit::Diamond, Value::Four}},
    {13, {Suit::Clubs, Value::Eight}},  {14, {Suit::Hearts, Value::Seven}}, {15, {Suit::Clubs, Value::Three}},
    {16, {Suit::Clubs, Value::Q}},      {51, {Suit::Diamond, Value::K}},    {50, {Suit::Spades, Value::Ten}},
};

// Player 2 (the computer): nothing of its own fits the table after the
// person's first turn, so it turns its J♣ onto its waste, where the Q♣
// can load it.
const std::vector<PlacedCard> kComputer = {
    {12, {Suit::Diamond, Value::Seven}}, {13, {Suit::Diamond, Value::Six}}, {14, {Suit::Spades, Value::K}},
    {15, {Suit::Diamond, Value::Ten}},   {16, {Suit::Hearts, Value::Five}}, {51, {Suit::Clubs, Value::J}},
};

}  // namespace

const std::vector<PlacedCard>& guidedDealOf(int player) { return player == 1 ? kPerson : kComputer; }

void arrangeGuidedDeck(Deck& deck, int player) {
    if (deck.cards.size() != kDeckSize) {
        engine::logWarning("guided deal: a deck of " + std::to_string(deck.cards.size()) + " cards is left as it is");
        return;
    }
    std::vector<Card*> order(kDeckSize, nullptr);
    std::vector<Card*> rest = deck.cards;
    for (const PlacedCard& p : guidedDealOf(player)) {
        auto it = std::find_if(rest.begin(), rest.end(), [&](Card* c) {
            return c->cardSuit == p.card.suit && c->cardValue == p.card.value;
        });
        if (it == rest.end()) continue;
        order[static_cast<std::size_t>(p.position)] = *it;
        rest.erase(it);
    }
    auto next = rest.begin();
    for (Card*& slot : order)
        if (!slot && next != rest.end()) slot = *next++;
    deck.cards = std::move(order);
}

}  // namespace table
