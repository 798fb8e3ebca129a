/*
 * Builds one player's cards by cloning a template node, and shuffles the list of them. Cloned
 * nodes belong to the deck's node, while `cards` holds plain pointers whose order is the deck's
 * order. Card art has to be chosen before Init, because faces and backs are set as each card is
 * made.
 */
#include "table/Deck.h"

#include "engine/Engine.h"
#include "table/Card.h"
#include "table/CardArt.h"

namespace table {

const std::array<std::string, 13>& Deck::facesOf(int suit) const {
    switch (suit) {
        case 0: return cardDiamonds;
        case 1: return cardHearts;
        case 2: return cardClubs;
        // Any other suit number also gets the spades.
        default: return cardSpades;
    }
}

void Deck::useCardArt() {
    ownersArt_ = true;
    for (int v = 0; v < 13; ++v) {
        cardDiamonds[v] = cardPictureId(0, v);
        cardHearts[v] = cardPictureId(1, v);
        cardClubs[v] = cardPictureId(2, v);
        cardSpades[v] = cardPictureId(3, v);
    }
}

void Deck::Init(int player) {
    cards.clear();
    SetCards(player);
    SetRanks();
}

void Deck::SetCards(int player) {
    // Without a template the deck stays empty.
    if (!cardTemp) return;
    for (int suit = 0; suit < 4; ++suit) {
        for (int value = 0; value < 13; ++value) {
            engine::Node::Ptr copy = cardTemp->clone();
            copy->setName("card");
            copy->setActive(true);
            copy->setScale(1.0f);
            Card* card = cardOf(copy.get());
            engine::Node* n = node()->addChild(std::move(copy));
            n->setPosition({0, 0});
            card->setContact(false);  // undealt cards touch nothing; the piles' layouts switch them
            card->playerNo = player;
            card->cardFront = facesOf(suit)[static_cast<std::size_t>(value)];
            if (ownersArt_) {
                card->cardFront = cardPictureId(suit, value, player);
                card->cardBack = cardBackPictureId(player);
            }
            card->SetBack();
            card->cardValue = static_cast<Value>(value);
            card->cardSuit = static_cast<Suit>(suit);
            cards.push_back(card);
        }
    }
}

void Deck::SetRanks() {
    for (Card* c : cards) c->cardRank = static_cast<int32_t>(c->cardValue);
}

// Draws a random remaining card until none is left. Taking A, B, C with draws 1, 1, 0 gives B, C,
// A. The result depends on the starting order as well as the seed.
void Deck::Shuffle(bool portable) {
    std::vector<Card*> temp = std::move(cards);
    cards.clear();
    auto& random = engine::Engine::get().random();
    while (!temp.empty()) {
        auto n = static_cast<int32_t>(temp.size());
        auto i = static_cast<std::size_t>(portable ? random.portableRange(0, n) : random.range(0, n));
        cards.push_back(temp[i]);
        // Erasing keeps the rest in order; swapping in the last card instead would change the deal
        // a seed gives.
        temp.erase(temp.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace table
