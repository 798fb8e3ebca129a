/*
 * Checks what a tap does to a card: where it lands, when it is refused and when it is ignored.
 * tap() presses and releases the pointer at the card's place on the window, and the tests then
 * read the result from the node tree, the card's actualParent and the stored move counter. Two
 * tests send the pointer events themselves, because something has to happen between press and
 * release or because the settling frames in tap() would take too long.
 */
#include <functional>

#include "TableFixture.h"
#include "table/RefusalNotice.h"

using namespace table;

// A press and release without dragging, through the real pointer path.
class TapToMoveTest : public TableFixture {
protected:
    explicit TapToMoveTest(bool solo = false) : TableFixture(solo) {}
    // Gives both players one face-down hand card, so that neither has run out; a card a test lays
    // on hand1 afterwards becomes its top.
    void freshBoard() {
        clearBoard();
        gm().playerNo = 1;
        lay("hand1", 1, Suit::Clubs, 3, false);
        lay("hand2", 2, Suit::Clubs, 3, false);  // nobody has won
    }
    // releaseFrames sets how far the game runs after the release: the default lets a card reach
    // its pile, a small number shows the table in mid-animation.
    void tap(Card* c, int releaseFrames = 10) {
        gm()._blockCards();
        frames(12);  // the board settles and the layouts unlock its tops
        // Taken after the settling frames, since the card may have moved in them, and turned into
        // window coordinates, which the pointer input expects.
        auto at = eng->viewport().toWindow(c->node()->worldPosition());
        eng->input().pointerDown(0, at);
        frames(1);
        eng->input().pointerUp(0, at);
        frames(releaseFrames);
    }
    // Reads the parent in the node tree, which is a different record from actualParent; a card in
    // flight can have the two disagree. Empty if the card has no parent.
    std::string pileOf(Card* c) { return c->node()->parent() ? c->node()->parent()->name() : ""; }
    int moves() { return store().getInt("FewestMovesTemp", 0); }
};

TEST_F(TapToMoveTest, ATapSendsTheCardToTheFirstPileThatTakesItInTheFixedOrder) {
    struct Case {
        const char* what;
        // Kept as a function so that the cards are laid after freshBoard() has cleared those of
        // the case before.
        std::function<Card*()> board;  // lays the board, returns the card to tap
        const char* lands;
    } cases[] = {
        {"an ace goes to its own foundation",
         [&] { return lay("reserve1", 1, Suit::Hearts, 0); }, "slotRightSA"},
        {"its own foundation before another that takes it too",
         [&] {
             // Both aces of hearts would take the two, so nothing but the search order decides.
             lay("slotLeftSA", 2, Suit::Hearts, 0);
             lay("slotRightSA", 1, Suit::Hearts, 0);
             return lay("reserve1", 1, Suit::Hearts, 1);
         },
         "slotRightSA"},
        {"a foundation before the opponent's waste",
         [&] {
             lay("slotLeftSA", 2, Suit::Hearts, 0);
             lay("waste2", 2, Suit::Hearts, 2);
             return lay("reserve1", 1, Suit::Hearts, 1);
         },
         "slotLeftSA"},
        {"the opponent's reserve before its waste",
         [&] {
             // The seven of spades fits both piles, above the six and below the eight: the
             // opponent's piles build either way in suit.
             lay("waste2", 2, Suit::Spades, 7);
             lay("reserve2", 2, Suit::Spades, 5);
             return lay("reserve1", 1, Suit::Spades, 6);
         },
         "reserve2"},
        {"the opponent's waste before an extra slot",
         [&] {
             // The seven of spades fits the red eight in the slot as well as the six of its own
             // suit on the waste.
             lay("extraLeftA", 2, Suit::Hearts, 7);
             lay("waste2", 2, Suit::Spades, 5);
             return lay("reserve1", 1, Suit::Spades, 6);
         },
         "waste2"},
        {"a slot that holds a card before an empty one",
         [&] {
             // The last of the eight slots in the order, chosen to show that a fitting card there
             // still beats the empty slots ahead of it.
             lay("extraRightD", 2, Suit::Hearts, 7);
             return lay("reserve1", 1, Suit::Spades, 6);
         },
         "extraRightD"},
        {"otherwise the first empty extra slot",
         [&] { return lay("reserve1", 1, Suit::Spades, 6); }, "extraLeftA"},
        {"a face-up hand top goes like any card",
         [&] { return lay("hand1", 1, Suit::Diamond, 0); }, "slotRightSD"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshBoard();
        Card* card = c.board();
        // The counter runs on from case to case, so the check is on the difference.
        int before = moves();
        tap(card);
        EXPECT_EQ(pileOf(card), c.lands);
        EXPECT_EQ(card->actualParent, &pile(c.lands));
        EXPECT_EQ(moves(), before + 1) << "a tap to move is a move";
    }
}

TEST_F(TapToMoveTest, ACardThatFitsNowhereShakesAndStays) {
    freshBoard();
    const Suit suits[] = {Suit::Clubs, Suit::Spades, Suit::Hearts, Suit::Diamond};
    int i = 0;
    for (const char* slot : {"extraLeftA", "extraRightA", "extraLeftB", "extraRightB", "extraLeftC", "extraRightC",
                             "extraLeftD", "extraRightD"}) {
        // All eight slots are filled, i from 0 to 3 giving the twos and 4 to 7 the threes, so no
        // empty slot is left to take the six.
        lay(slot, 2, suits[i % 4], 1 + i / 4);  // twos and threes: a six fits none
        ++i;
    }
    Card* six = lay("reserve1", 1, Suit::Spades, 5);
    // Two frames, not ten, so that the shaking is still going on when it is looked for.
    tap(six, 2);
    bool shaking = false;
    // A std::function, because the lambda has to call itself to walk down the whole canvas; one
    // shaking notice anywhere is enough.
    std::function<void(engine::Node&)> visit = [&](engine::Node& n) {
        if (auto* r = n.get<RefusalNotice>()) shaking = shaking || r->shaking();
        for (auto& ch : n.children()) visit(*ch);
    };
    visit(eng->canvas());
    EXPECT_TRUE(shaking);
    frames(10);
    EXPECT_EQ(pileOf(six), "reserve1");
    EXPECT_EQ(topCard(pile("reserve1")), six);
}

TEST_F(TapToMoveTest, AFaceDownHandTopIsTurnedAndStaysInTheHand) {
    freshBoard();
    lay("reserve1", 1, Suit::Hearts, 0);  // an ace a tap could take, if it moved the card
    // Face up, this ace would go to slotRightSD, as the table of cases shows; face down, the tap
    // is spent on turning it.
    Card* top = lay("hand1", 1, Suit::Diamond, 0, false);
    tap(top);
    EXPECT_EQ(pileOf(top), "hand1");
    EXPECT_TRUE(top->isFaceUp());
}

TEST_F(TapToMoveTest, ATapWhileAnotherCardFliesLeavesTheTappedCardWhereItWas) {
    freshBoard();
    Card* flying = lay("extraLeftA", 1, Suit::Hearts, 0);
    Card* tapped = lay("reserve1", 1, Suit::Diamond, 0);
    gm()._blockCards();
    frames(12);
    auto at = eng->viewport().toWindow(tapped->node()->worldPosition());
    // Pressed by hand instead of with tap(), because the other card must take off between the
    // press and the release.
    eng->input().pointerDown(0, at);
    frames(1);
    // The ace from the slot is sent up by hand, and is still in the air.
    flying->node()->setParent(gm().canvas, true);
    // The target is recorded before the flight starts, while the node still hangs on the canvas;
    // the node joins the pile on landing.
    flying->actualParent = &pile("slotRightSA");
    flying->MoveCard(pile("slotRightSA").worldPosition());
    eng->input().pointerUp(0, at);
    frames(10);
    EXPECT_EQ(pileOf(tapped), "reserve1");
    EXPECT_EQ(pileOf(flying), "slotRightSA");
}

class SoloTapToMoveTest : public TapToMoveTest {
protected:
    SoloTapToMoveTest() : TapToMoveTest(true) {}
};

TEST_F(SoloTapToMoveTest, ATapIsFaultCheckedLikeADrop) {
    freshBoard();
    lay("slotRightSA", 1, Suit::Hearts, 0);
    lay("reserve1", 1, Suit::Hearts, 1);     // owed to the foundation
    Card* six = lay("hand1", 1, Suit::Spades, 5);  // fits only an empty slot
    // Longer than the default, to leave time for the move, the fault and the way back to the hand.
    tap(six, 20);
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(pileOf(six), "hand1") << "the fault takes the move back";
}

TEST_F(SoloTapToMoveTest, ATapDuringTheComputersTurnDoesNothing) {
    freshBoard();
    lay("reserve2", 2, Suit::Clubs, 9);
    // The black ten in reserve2 fits on this red jack.
    lay("extraLeftA", 2, Suit::Hearts, 10);  // the computer has something to do
    Card* ace = lay("reserve1", 1, Suit::Diamond, 0);
    gm()._skipTurn(false);
    frames(3);
    ASSERT_EQ(gm().playerNo, 2);
    // tap() would first run 12 frames, in which the computer could finish its turn.
    auto at = eng->viewport().toWindow(ace->node()->worldPosition());
    eng->input().pointerDown(0, at);
    frames(1);
    eng->input().pointerUp(0, at);
    frames(10);
    EXPECT_EQ(pileOf(ace), "reserve1");
    EXPECT_EQ(gm().cardToMove, nullptr);
}
