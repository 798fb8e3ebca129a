#pragma once
// One player's 52 cards, created in suit and value order from the card
// template and shuffled. The deck is a node of the table; new cards hang
// under it until they are dealt.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace table {

class Card;

class Deck : public engine::Component {
public:
    std::vector<Card*> cards;
    engine::Node* cardTemp = nullptr;
    std::array<std::string, 13> cardDiamonds, cardHearts, cardClubs, cardSpades;  // face picture ids

    void Init(int player);
    void SetCards(int player);
    void SetRanks();
    // portable: the same order from the same seed on every platform (a match's deal).
    void Shuffle(bool portable = false);

    const std::array<std::string, 13>& facesOf(int suit) const;
    // Face pictures from the card art; each card then shows its owner's
    // mark and back.
    void useCardArt();

private:
    bool ownersArt_ = false;
};

}  // namespace table
