/*
 * Checks the opening position of a duel and the choice between dealing and restoring. The DealTest
 * cases only read the table the fixture provides through gm(): pile sizes, facing, owners, deck
 * order and what may be played first. DealBranchTest needs no table and feeds chooseSetUp a
 * key-value store directly.
 */
#include <set>
#include <tuple>

#include "TableFixture.h"

using namespace table;

using DealTest = TableFixture;

TEST_F(DealTest, NewDuelDealsEveryPileAsTheDealTableSays) {
    EXPECT_FALSE(gm().isSolo);
    EXPECT_EQ(gm().playerNo, 1);
    EXPECT_EQ(gm().turnNo, 1);
    for (int p : {1, 2}) {
        engine::Node& reserve = *gm().reserveOf(p);
        engine::Node& hand = *gm().handOf(p);
        // The 13 reserve cards, 35 hand cards and 4 extra slots per player make up the 52 of a
        // deck.
        ASSERT_EQ(cardCount(reserve), 13);
        ASSERT_EQ(cardCount(hand), 35);
        for (Card* c : cardsOf(reserve)) EXPECT_TRUE(c->isFaceUp());
        for (Card* c : cardsOf(hand)) EXPECT_FALSE(c->isFaceUp());
        for (Card* c : cardsOf(reserve)) EXPECT_EQ(c->playerNo, p);
        EXPECT_TRUE(isEmpty(*gm().wasteOf(p)));
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(isEmpty(*gm().slotsAces[i])) << i;
        // An ASSERT, so the test stops before using the top card of a slot that has none.
        ASSERT_EQ(cardCount(*gm().slotsExtra[i]), 1) << i;
        Card* c = topCard(*gm().slotsExtra[i]);
        EXPECT_TRUE(c->isFaceUp());
        EXPECT_EQ(c->playerNo, i % 2 == 1 ? 1 : 2) << "odd extra slots hold player 1's cards";
    }
    // Deck positions: 12 tops the reserve, 51 the hand, 13..16 go to slots 1,3,5,7 / 6,4,2,0.
    Deck& d1 = *gm().deckPlayer1;
    Deck& d2 = *gm().deckPlayer2;
    EXPECT_EQ(topCard(*gm().reserve1), d1.cards[12]);
    EXPECT_EQ(topCard(*gm().hand1), d1.cards[51]);
    EXPECT_EQ(topCard(*gm().slotsExtra[1]), d1.cards[13]);
    EXPECT_EQ(topCard(*gm().slotsExtra[7]), d1.cards[16]);
    EXPECT_EQ(topCard(*gm().slotsExtra[6]), d2.cards[13]);
    EXPECT_EQ(topCard(*gm().slotsExtra[0]), d2.cards[16]);
}

TEST_F(DealTest, TwoDecksHoldEachCardOncePerOwner) {
    // The owner is part of the key because both decks hold the same 52 faces. A repeated card
    // would collapse in the set and leave fewer than 2 * 52 = 104.
    std::set<std::tuple<int, int, int>> seen;
    for (Deck* d : {gm().deckPlayer1, gm().deckPlayer2})
        for (Card* c : d->cards) {
            EXPECT_EQ(c->cardRank, static_cast<int>(c->cardValue));
            seen.insert({c->playerNo, static_cast<int>(c->cardSuit), static_cast<int>(c->cardValue)});
        }
    EXPECT_EQ(seen.size(), 104u);
}

TEST_F(DealTest, AfterTheDealOnlyPlayerOnesTopsArePlayable) {
    EXPECT_TRUE(topCard(*gm().hand1)->interactable());
    EXPECT_TRUE(topCard(*gm().reserve1)->interactable());
    EXPECT_FALSE(topCard(*gm().hand2)->interactable());
    EXPECT_FALSE(topCard(*gm().reserve2)->interactable());
    // Face up like the whole reserve, yet not playable: facing alone does not make a card
    // interactable.
    EXPECT_FALSE(cardsOf(*gm().reserve1)[0]->interactable());
    EXPECT_TRUE(gm().passPlayer1->interactable);
    EXPECT_FALSE(gm().passPlayer2->interactable);
}

TEST(DealBranchTest, StoreKeysChooseBetweenANewDealAndARestore) {
    struct Case {
        // LoadSolo picks which save flag counts: hasSaveNew1 when it is 1, hasSaveNew0 when it is
        // 0. So {0, 1, 1} deals anew despite a saved duel, while {0, 1, 0} restores it.
        int hasSaveNew1, hasSaveNew0, loadSolo;
        TableStart expected;
    } cases[] = {
        {0, 0, 0, TableStart::NewDeal},     {1, 0, 0, TableStart::NewDeal},     {0, 1, 1, TableStart::NewDeal},
        {1, 1, 1, TableStart::RestoreSolo}, {0, 1, 0, TableStart::RestoreDuel}, {1, 1, 0, TableStart::RestoreDuel},
    };
    for (auto& c : cases) {
        // A new store for each row, so no key carries over from the one before.
        engine::KeyValueStore store("");
        store.setInt("hasSaveNew1", c.hasSaveNew1);
        store.setInt("hasSaveNew0", c.hasSaveNew0);
        store.setInt("LoadSolo", c.loadSolo);
        EXPECT_EQ(chooseSetUp(store), c.expected) << c.hasSaveNew1 << c.hasSaveNew0 << c.loadSolo;
    }
    // Keys that were never set must lead to the same result as the row of zeros.
    engine::KeyValueStore empty("");
    EXPECT_EQ(chooseSetUp(empty), TableStart::NewDeal);
}
