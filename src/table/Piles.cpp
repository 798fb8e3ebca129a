/*
 * Tells how many cards a pile holds and which they are, from its tag and children alone. Counts
 * and lookups build on firstCardIndex, so a labelled pile must keep its label as child 0 and its
 * top card as the last child.
 */
#include "table/Piles.h"

#include "table/Card.h"

namespace table {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool isLabelledPile(const engine::Node& pile) {
    const std::string& t = pile.tag();
    return t == "Hand" || t == "Waste" || t == "Reserve";
}

int firstCardIndex(const engine::Node& pile) { return isLabelledPile(pile) ? 1 : 0; }

int cardCount(const engine::Node& pile) {
    // The signed count lets a labelled pile without children come to -1, which is then reported as
    // 0.
    int n = static_cast<int>(pile.childCount()) - firstCardIndex(pile);
    return n > 0 ? n : 0;
}

bool isEmpty(const engine::Node& pile) { return cardCount(pile) == 0; }
bool holdsCard(const engine::Node& pile) { return cardCount(pile) > 0; }

Card* topCard(const engine::Node& pile) { return holdsCard(pile) ? cardOf(pile.lastChild()) : nullptr; }

Card* cardBelowTop(const engine::Node& pile) {
    if (cardCount(pile) < 2) return nullptr;
    // With at least two cards this index can't reach the label: label plus two cards is three
    // children, so index 1.
    return cardOf(pile.child(pile.childCount() - 2));
}

std::vector<Card*> cardsOf(const engine::Node& pile) {
    std::vector<Card*> out;
    for (std::size_t i = static_cast<std::size_t>(firstCardIndex(pile)); i < pile.childCount(); ++i)
        if (Card* c = cardOf(pile.child(i))) out.push_back(c);
    return out;
}

bool isFoundation(const engine::Node& pile) { return pile.tag() == "Middle"; }
bool isExtraSlot(const engine::Node& pile) { return contains(pile.tag(), "Slot"); }

bool fitsOnTop(const Card& card, const engine::Node& foundation) {
    Card* top = topCard(foundation);
    return top && top->cardSuit == card.cardSuit && card.cardRank == top->cardRank + 1;
}

std::string digitOf(int playerNo) { return std::to_string(playerNo); }

}  // namespace table
