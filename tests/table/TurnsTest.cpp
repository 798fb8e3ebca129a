/*
 * Checks how the turn passes between the players and what that does to hand, waste, held card and
 * controls. Most tests lay a small board, call _skipTurn directly and run some frames before
 * looking, because cards and indicators need time to move. The solo tests switch the computer's
 * play off, so its turn lasts until the test passes it back. The deal test builds its own engine,
 * since it has to watch the scene from its first frames.
 */
#include "TableFixture.h"

using namespace table;

class TurnsTest : public TableFixture {
protected:
    TurnsTest() { clearBoard(); }
};

TEST_F(TurnsTest, PassTurnsExactlyOneCardAndCountsTheTurn) {
    lay("hand1", 1, Suit::Clubs, 2, false);
    lay("hand1", 1, Suit::Clubs, 3, false);
    int turn = gm().turnNo;
    gm()._skipTurn(false);
    frames(8);
    EXPECT_EQ(cardCount(pile("hand1")), 1);
    ASSERT_EQ(cardCount(pile("waste1")), 1);
    EXPECT_TRUE(topCard(pile("waste1"))->isFaceUp());
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_EQ(gm().turnNo, turn + 1);
    EXPECT_EQ(gm().lastPos, nullptr);
}

// With nothing to turn over, the pass must still change the player and count the turn: two passes
// take turnNo from 1 to 3.
TEST_F(TurnsTest, PassWithEmptyHandAndWasteStillPasses) {
    gm()._skipTurn(false);
    frames(2);
    EXPECT_EQ(gm().playerNo, 2);
    gm()._skipTurn(true);
    EXPECT_EQ(gm().playerNo, 1);
    EXPECT_EQ(gm().turnNo, 3);
}

TEST_F(TurnsTest, EmptyHandIsRefilledByTurningTheWasteOver) {
    // Laid from the bottom up as two, three, four of hearts; turned over, the hand holds four,
    // three, two, with the two on top. cardsOf lists the bottom card first, so back() is the top.
    Card* bottom = lay("waste1", 1, Suit::Hearts, 1);
    lay("waste1", 1, Suit::Hearts, 2);
    Card* top = lay("waste1", 1, Suit::Hearts, 3);
    frames(1);
    auto hand = cardsOf(pile("hand1"));
    ASSERT_EQ(hand.size(), 3u);
    EXPECT_TRUE(isEmpty(pile("waste1")));
    EXPECT_EQ(hand.back(), bottom) << "the waste's bottom card becomes the hand's top";
    EXPECT_EQ(hand.front(), top);
    for (Card* c : hand) EXPECT_FALSE(c->isFaceUp());
    EXPECT_TRUE(bottom->interactable());
    EXPECT_EQ(store().getInt("FewestMovesTemp", 0), 0) << "a refill is not a move";
}

TEST_F(TurnsTest, OwnWasteIsPlayableOnlyWhileTheOwnReserveIsEmpty) {
    lay("hand1", 1, Suit::Clubs, 2, false);
    Card* waste = lay("waste1", 1, Suit::Spades, 6);
    Card* reserve = lay("reserve1", 1, Suit::Hearts, 9);
    // Locked by hand at first, so that the unlocking seen at the end must come from the game.
    waste->setInteractable(false);
    gm()._blockCards();
    frames(2);
    EXPECT_FALSE(waste->interactable());
    // Empties the reserve without a player's move; the node's parent and actualParent are changed
    // together to keep the two records in step.
    reserve->node()->setParent(gm().slotsExtra[3], false);
    reserve->actualParent = gm().slotsExtra[3];
    frames(2);
    EXPECT_TRUE(waste->interactable());
}

class SoloTurnsTest : public SoloTableFixture {
protected:
    SoloTurnsTest() {
        clearBoard();
        gm().playHook = nullptr;  // the computer does not play in these cases
    }
};

TEST_F(SoloTurnsTest, WhileTheComputerIsOnTurnNothingOfTheTableCanBePickedUp) {
    Card* slotTop = lay("extraLeftA", 2, Suit::Hearts, 5);
    Card* hand = lay("hand1", 1, Suit::Clubs, 5, false);
    lay("hand2", 2, Suit::Clubs, 5, false);
    gm()._skipTurn(true);
    frames(10);
    EXPECT_FALSE(slotTop->interactable());
    EXPECT_FALSE(hand->interactable());
    EXPECT_FALSE(topCard(pile("hand2"))->interactable());
    EXPECT_FALSE(gm().passPlayer2->interactable);
    EXPECT_FALSE(gm().passPlayer1->interactable);
    EXPECT_FALSE(gm().skipBtnP2->activeSelf());
    // Passing back shows that the lock belongs to the computer's turn, while player 2's pass
    // button stays off in a solo game even then.
    gm()._skipTurn(true);
    frames(10);
    EXPECT_TRUE(slotTop->interactable());
    EXPECT_FALSE(gm().passPlayer2->interactable);
}

TEST_F(SoloTurnsTest, TurnIndicatorShowsTheHalfOfThePlayerOnTurn) {
    frames(1);
    // Each half is shown or put away by a shift of 150: player 1's goes from -5 to -155, player
    // 2's from 150 to 0.
    EXPECT_FLOAT_EQ(gm().yourTurn1->position().y, -5);
    EXPECT_FLOAT_EQ(gm().yourTurn2->position().y, 150);
    gm()._skipTurn(true);
    frames(10);
    EXPECT_FLOAT_EQ(gm().yourTurn1->position().y, -155);
    EXPECT_FLOAT_EQ(gm().yourTurn2->position().y, 0);
}

TEST_F(TurnsTest, CardStillHeldWhenTheTurnPassesGoesBackToItsPile) {
    lay("hand1", 1, Suit::Clubs, 2, false);
    Card* next = lay("hand1", 1, Suit::Clubs, 3, false);
    // The card must be unlocked for the pointer to pick it up.
    next->setInteractable(true);
    frames(1);
    auto vp = eng->viewport();
    eng->input().pointerDown(0, vp.toWindow(next->node()->worldPosition()));
    frames(1);
    eng->input().pointerMove(0, vp.toWindow({0, 0}));
    frames(1);
    // Without a card really in hand the rest of the test would prove nothing, so it stops here.
    ASSERT_EQ(gm().cardToMove, next);
    gm()._skipTurn(true);
    frames(8);
    EXPECT_EQ(gm().cardToMove, nullptr);
    EXPECT_EQ(next->node()->parent(), &pile("hand1"));
    // The pointer is still down after the pass, so its late release reaches the game during player
    // 2's turn.
    eng->input().pointerUp(0, vp.toWindow({0, 0}));
    frames(8);
    EXPECT_EQ(next->node()->parent(), &pile("hand1")) << "the release is not a move of the next player";
    EXPECT_EQ(gm().playerNo, 2);
}

TEST(DealControlsTest, NothingCanBePassedOrCalledWhileTheDealRuns) {
    engine::EngineServices s;
    engine::Engine eng(std::move(s));
    screens::addScreens(eng, {QUANDEL_TEST_DIR "/../assets", {}, {}, {}});
    eng.loadScene("gameScene");
    for (int i = 0; i < 10; ++i) eng.frame();
    auto& gm = *GameManager::instance;
    EXPECT_FALSE(gm.passPlayer1->interactable);
    EXPECT_FALSE(gm.quandelPlayer2->interactable);
    // With the ten frames above this makes 70, by which time the deal is over and the pass button
    // opens.
    for (int i = 0; i < 60; ++i) eng.frame();
    EXPECT_TRUE(gm.passPlayer1->interactable);
}
