/*
 * Checks the rules for where a dropped card may land, one pile kind at a time, and what a landing
 * sets off: the move count, the end of the turn and the opponent's call button. Most cases use
 * dropOn, which hands the card straight to a touched node, or to none; the cases about the hand
 * and the reserve lock use dragTo, because there picking the card up is part of the rule. A
 * refused card returns to the pile it came from, so each result is read from the card's parent
 * once it has landed.
 */
#include "TableFixture.h"

using namespace table;

// Each case lays a small board in a duel with player 1 on turn, drops one
// card and checks where it lands.
class PlacementTest : public TableFixture {
protected:
    PlacementTest() {
        clearBoard();
        gm().playerNo = 1;
    }
    // A flying card hangs on the canvas and joins its pile only on landing, so asking too early
    // gives no pile name.
    std::string landedOn(Card* c) { return c->node()->parent() ? c->node()->parent()->name() : ""; }
};

TEST_F(PlacementTest, FoundationTakesTheNextRankOfItsSuitWhicheverOfItsCardsIsTouched) {
    // Values count from 0: the ace is 0 and the two is 1, so the foundation next takes value 2,
    // the three of hearts, whatever the variables are called.
    lay("slotRightSA", 1, Suit::Hearts, 0);
    Card* three = lay("slotRightSA", 1, Suit::Hearts, 1);
    Card* five = lay("reserve1", 1, Suit::Hearts, 2);
    dropOn(five, cardsOf(pile("slotRightSA"))[0]->node());  // touches the ace below the top
    EXPECT_EQ(landedOn(five), "slotRightSA");
    Card* wrong = lay("reserve1", 1, Suit::Hearts, 4);  // five of hearts on a three
    dropOn(wrong, three->node());
    EXPECT_EQ(landedOn(wrong), "reserve1");
    // Value 3 is the rank now due on top of value 2, so only the suit can be the reason for the
    // refusal.
    Card* otherSuit = lay("reserve1", 1, Suit::Diamond, 3);
    dropOn(otherSuit, five->node());
    EXPECT_EQ(landedOn(otherSuit), "reserve1");
}

TEST_F(PlacementTest, OpponentsPileTakesTheSameSuitOneValueAboveOrBelow) {
    struct Case {
        Suit topSuit;
        int topValue;
        bool lands;
    } cases[] = {
        {Suit::Hearts, 5, true},    // seven of hearts on the six
        {Suit::Hearts, 7, true},    // on the eight
        {Suit::Hearts, 6, false},   // on the seven
        {Suit::Diamond, 5, false},  // on the six of diamonds
    };
    for (auto& c : cases) {
        // A seven that landed would otherwise still lie on waste2 when the next row is laid.
        clearBoard();
        Card* top = lay("waste2", 2, c.topSuit, c.topValue);
        // Value 6 is one away from 5 and from 7, so both hearts take it; an equal value does not,
        // nor does a neighbour of another red suit.
        Card* seven = lay("reserve1", 1, Suit::Hearts, 6);
        dropOn(seven, top->node());
        EXPECT_EQ(landedOn(seven), c.lands ? "waste2" : "reserve1") << c.topValue << " " << int(c.topSuit);
    }
}

TEST_F(PlacementTest, ExtraSlotsBuildDownInAlternatingColoursAndAnyCardStartsAnEmptyOne) {
    Card* six = lay("extraLeftA", 2, Suit::Hearts, 5);
    Card* blackFive = lay("reserve1", 1, Suit::Spades, 4);
    dropOn(blackFive, six->node());
    EXPECT_EQ(landedOn(blackFive), "extraLeftA");
    Card* redFour = lay("reserve1", 1, Suit::Diamond, 3);
    // Value 3 is the right rank under the black five, so its refusal is down to colour alone. It
    // lies face up in the hand, yet the red four still leaves the reserve below: the lock that
    // stops a drag does not stop dropOn.
    Card* blackFour = lay("hand1", 1, Suit::Clubs, 3);
    dropOn(blackFour, blackFive->node());  // same colour
    EXPECT_EQ(landedOn(blackFour), "hand1");
    dropOn(redFour, blackFive->node());
    EXPECT_EQ(landedOn(redFour), "extraLeftA");
    Card* king = lay("reserve1", 1, Suit::Clubs, 12);
    dropOn(king, &pile("extraRightC"));
    EXPECT_EQ(landedOn(king), "extraRightC");
}

TEST_F(PlacementTest, EmptyFoundationTakesOnlyAnAceWhichGoesToItsOwnFoundation) {
    Card* two = lay("reserve1", 1, Suit::Spades, 1);
    dropOn(two, &pile("slotLeftSA"));
    EXPECT_EQ(landedOn(two), "reserve1");
    Card* ace = lay("reserve1", 1, Suit::Spades, 0);
    dropOn(ace, &pile("slotLeftSA"));  // dropped on the hearts foundation of player 2
    EXPECT_EQ(landedOn(ace), "slotRightSC") << "player 1's spade ace has foundation 5";
    // Owner and pile are separate: this ace belongs to player 2 though it lies on player 1's
    // reserve. Only a drop on a foundation sends an ace to its own; an extra slot holds it where
    // it was dropped.
    Card* ace2 = lay("reserve1", 2, Suit::Diamond, 0);
    dropOn(ace2, &pile("extraLeftB"));  // an empty extra slot keeps it
    EXPECT_EQ(landedOn(ace2), "extraLeftB");
}

TEST_F(PlacementTest, HandCardBackOnTheOwnHandStaysFaceUpAndLocksTheReserve) {
    lay("hand1", 1, Suit::Clubs, 8, false);
    Card* top = lay("hand1", 1, Suit::Clubs, 9, false);
    Card* reserveTop = lay("reserve1", 1, Suit::Hearts, 9);
    // A drag needs a card that can be picked up, and no _blockCards() call has set that here.
    top->setInteractable(true);
    dragTo(top, cardsOf(pile("hand1"))[0]->node());
    EXPECT_EQ(landedOn(top), "hand1");
    EXPECT_TRUE(top->isFaceUp());
    // Made takeable by hand, so that the lock has to refuse the card even then.
    reserveTop->setInteractable(true);
    dragTo(reserveTop, &pile("extraLeftC"));
    EXPECT_EQ(landedOn(reserveTop), "reserve1") << "the reserve is locked while the hand's top is face up";
}

TEST_F(PlacementTest, HandCardOnTheOwnWasteEndsTheTurnAfterTheLanding) {
    lay("hand1", 1, Suit::Clubs, 8, false);
    Card* top = lay("hand1", 1, Suit::Clubs, 9, false);
    top->setInteractable(true);
    int turn = gm().turnNo;
    dragTo(top, &pile("waste1"));
    EXPECT_EQ(landedOn(top), "waste1");
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_EQ(gm().turnNo, turn + 1);
    // The other hand card must stay where it is; a second one turned would make this 2.
    EXPECT_EQ(cardCount(pile("waste1")), 1) << "ending the turn this way turns no second card";
}

TEST_F(PlacementTest, ReleaseThatTouchedNothingFliesBackAndStillCountsAMove) {
    Card* c = lay("reserve1", 1, Suit::Clubs, 4);
    // The counter lives in the store, so it is zeroed to allow an exact count.
    store().setInt("FewestMovesTemp", 0);
    dropOn(c, nullptr);
    EXPECT_EQ(landedOn(c), "reserve1");
    EXPECT_EQ(store().getInt("FewestMovesTemp", 0), 1);
}

TEST_F(PlacementTest, SecondFlightOfAFlyingCardEndsAtTheNewTargetAndBothCount) {
    Card* c = lay("reserve1", 1, Suit::Clubs, 4);
    store().setInt("FewestMovesTemp", 0);
    // actualParent names the pile the card joins when it lands, so it is set together with each
    // flight's target.
    c->actualParent = &pile("extraLeftA");
    c->node()->setParent(gm().canvas, true);
    c->MoveCard(pile("extraLeftA").worldPosition());
    // Short enough that the card is still in the air when the second flight starts.
    frames(2);
    c->actualParent = &pile("extraRightD");
    c->MoveCard(pile("extraRightD").worldPosition());
    frames(10);
    EXPECT_EQ(landedOn(c), "extraRightD");
    // The flight that was cut short counts as a move as well as the one that landed.
    EXPECT_EQ(store().getInt("FewestMovesTemp", 0), 2);
}

TEST_F(PlacementTest, DuelMoveEnablesTheOpponentsCallButtonButABounceDoesNot) {
    gm().quandelPlayer2->interactable = false;
    Card* c = lay("reserve1", 1, Suit::Clubs, 4);
    // The bounce comes first, since after a real move the button would be on already and prove
    // nothing.
    dropOn(c, nullptr);
    EXPECT_FALSE(gm().quandelPlayer2->interactable);
    dropOn(c, &pile("extraLeftD"));
    EXPECT_TRUE(gm().quandelPlayer2->interactable);
    // The table remembers the pile the card left and the card itself, which is the move the
    // opponent could now call.
    EXPECT_EQ(gm().pDuo, &pile("reserve1"));
    EXPECT_EQ(gm().cardToMoveDuo, c);
}
