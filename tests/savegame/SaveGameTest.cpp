// What a save writes: the record's keys for a small board, counts, the
// last position, the flag and the log lines, and the cards between piles.
#include "SaveFixture.h"

using namespace table;

namespace {
constexpr Suit D = Suit::Diamond, H = Suit::Hearts, C = Suit::Clubs, S = Suit::Spades;
}

class SaveBoard : public SaveFixture {
protected:
    SaveBoard() { clearBoard(); }
};

TEST_F(SaveBoard, SmallDuelBoardUnderItsLiteralKeys) {
    lay("waste2", 2, D, 6);                                     // the 7 of diamonds
    lay("slotLeftSA", 2, H, 0)->setContact(true);               // foundation 0
    lay("slotRightSA", 1, H, 0)->setContact(false);             // foundation 1
    lay("hand1", 1, C, 4, false);
    lay("hand1", 1, S, 12, false);
    lay("extraRightD", 1, S, 9);                                // extra slot 7
    frames(1);
    save();

    struct {
        const char* key;
        int value;
    } expected[] = {
        {"waste20", 2},        {"W2cardValue10", 6}, {"W2cardSuit10", 0},   {"W2cardRank10", 6},
        {"W2playerNo10", 2},   {"W2Collide10", 1},   {"hand10", 3},         {"H1cardValue10", 4},
        {"H1cardValue20", 12}, {"H1cardSuit20", 3},  {"reserve10", 1},      {"waste10", 1},
        {"slotsAces00", 1},    {"slotsAces10", 1},   {"slotsAces20", 0},    {"AcardSuit000", 1},
        {"AplayerNo000", 2},   {"AplayerNo100", 1},  {"ACollide000", 1},    {"ACollide100", 0},
        {"slotsExtra70", 1},   {"EcardValue700", 9}, {"slotsExtra00", 0},   {"isSolo0", 0},
        {"playerNo0", 1},      {"hasSaveNew0", 1},   {"panel_quandel0", 0},
    };
    for (auto& e : expected) EXPECT_EQ(intAt(e.key), e.value) << e.key;
    EXPECT_FALSE(store().hasKey("R1cardValue10")) << "an empty player pile stores its count only";
    EXPECT_FALSE(store().hasKey("AcardValue200")) << "an empty foundation stores its count only";
    EXPECT_FALSE(store().hasKey("turnNo1")) << "a duel touches no key of the solo slot";
}

TEST_F(SaveBoard, PositionsOfOneAndTwoDigitsInTheSoloSlot) {
    // The same board shape in the other slot, with ten cards on waste 2.
    store().setInt("isSolo", 1);
    gm().isSolo = true;
    for (int v = 0; v < 10; ++v) lay("waste2", 2, Suit::Clubs, v);
    save();
    EXPECT_EQ(intAt("waste21"), 11);
    EXPECT_EQ(intAt("W2cardValue11"), 0) << "position 1, slot 1";
    EXPECT_EQ(intAt("W2cardValue101"), 9) << "position 10, slot 1";
    EXPECT_FALSE(store().hasKey("W2cardValue10")) << "position 1 of slot 0 is a different key";
    EXPECT_EQ(intAt("isSolo1"), 1);
    EXPECT_EQ(intAt("hasSaveNew1"), 1);
}

TEST_F(SaveBoard, SmallerSaveLeavesStaleCardKeysAboveTheCount) {
    lay("waste1", 1, H, 2);
    lay("waste1", 1, H, 3);
    lay("waste1", 1, H, 4);
    save();
    for (Card* c : cardsOf(pile("waste1"))) {
        c->node()->setParent(&pile("hand1"), false);
        c->actualParent = &pile("hand1");
    }
    lay("waste1", 1, S, 7);
    save();
    EXPECT_EQ(intAt("waste10"), 2);
    EXPECT_EQ(intAt("W1cardValue10"), 7);
    EXPECT_EQ(intAt("W1cardValue30"), 4) << "left by the larger save, never read";
}

TEST_F(SaveBoard, LastPositionIsWrittenByNameAndDeletedWhileEmpty) {
    gm().lastPos = gm().slotsExtra[2];
    save();
    EXPECT_EQ(store().getString("lastPos0", ""), gm().slotsExtra[2]->name());
    gm().lastPos = nullptr;
    save();
    EXPECT_FALSE(store().hasKey("lastPos0"));
    gm().lastPos = &pile("waste2");
    save();
    EXPECT_EQ(store().getString("lastPos0", ""), "waste2");
}

TEST_F(SaveBoard, TurnStateButtonsPanelsAndClock) {
    gm().playerNo = 2;
    gm().turnNo = 17;
    gm().passPlayer1->interactable = false;
    gm().passPlayer2->interactable = true;
    gm().quandelPlayer1->interactable = true;
    gm().quandelPlayer2->interactable = false;
    gm().canSayQuandel1 = false;
    gm().canSayQuandel2 = true;
    gm().noQuandel2->setActive(true);
    gm().timeSpentIngame = 93;
    save();
    struct {
        const char* key;
        int value;
    } expected[] = {{"playerNo0", 2},       {"turnNo0", 17},         {"passPlayer10", 0},   {"passPlayer20", 1},
                    {"quandelPlayer10", 1}, {"quandelPlayer20", 0},  {"canSayQuandel10", 0}, {"canSayQuandel20", 1},
                    {"noQuandel10", 0},     {"noQuandel20", 1}};
    for (auto& e : expected) EXPECT_EQ(intAt(e.key), e.value) << e.key;
    EXPECT_EQ(store().getFloat("timeSpentIngame0", -1), 93.0f);
}

TEST_F(SaveBoard, LogLinesMoveCounterAndPlayTime) {
    store().setInt("FewestMovesTemp", 12);
    store().setInt("TimePlayedTemp", 100);
    store().setInt("LastTimeWhenSaved0", 0);
    frames(300);  // five seconds into the program
    int now = static_cast<int>(eng->time());
    save();
    EXPECT_EQ(linesEqual("Save"), 1);
    EXPECT_EQ(linesEqual("Still saved"), 1);
    EXPECT_EQ(intAt("FewestMovesTempSaved"), 12);
    EXPECT_EQ(intAt("TimePlayedTemp"), 100 + now);
    EXPECT_EQ(intAt("LastTimeWhenSaved0"), now);
}

TEST_F(SaveBoard, WhileTheWinPanelIsShownTheFlagIsNotSet) {
    store().setInt("hasSaveNew0", 0);
    gm().panel_winner->setActive(true);
    lay("reserve1", 1, H, 5);
    save();
    EXPECT_EQ(linesEqual("Save"), 1);
    EXPECT_EQ(linesEqual("Still saved"), 0);
    EXPECT_EQ(intAt("hasSaveNew0"), 0);
    EXPECT_EQ(intAt("reserve10"), 2) << "the keys are still written";
}

TEST_F(SaveBoard, SavingChangesNothingOnTheTable) {
    lay("reserve1", 1, H, 5);
    lay("extraLeftB", 2, S, 9);
    lay("hand2", 2, D, 1, false);
    frames(1);
    std::string before = view().dump();
    save();
    EXPECT_EQ(view().dump(), before);
}

// A card flying after a drop hangs under the canvas and belongs to no pile.
// A save made in those 0.1 s - here the landing of the pass card - records it
// on the pile it is flying to, so the record always holds every card.
TEST_F(SaveFixture, CardInFlightIsSavedOnItsDestination) {
    clearBoard();
    lay("reserve1", 1, C, 8);
    Card* five = lay("reserve1", 1, H, 4);  // the 5 of hearts goes onto the 6 of spades
    lay("extraLeftA", 2, S, 5);
    lay("hand1", 1, D, 2, false);
    lay("hand1", 1, D, 3, false);
    fillHands();
    frames(1);
    gm()._skipTurn(false);  // player 1's pass: a hand card flies onto waste 1
    gm().playerNo = 1;
    frames(3);
    gm().cardToMove = five;
    five->colliders = topCard(pile("extraLeftA"))->node()->handle();
    gm().placeCard(*five, &pile("reserve1"));
    gm().cardToMove = nullptr;
    ASSERT_TRUE(five->flying());
    log.clear();
    frames(4);  // the pass card lands and saves; the 5 is still in the air
    ASSERT_EQ(linesEqual("Save"), 1);
    ASSERT_TRUE(five->flying());
    EXPECT_EQ(intAt("slotsExtra00"), 2);
    EXPECT_EQ(intAt("EcardValue010"), 4) << "the flying 5 is the slot's top";
    EXPECT_EQ(intAt("reserve10"), 2) << "and no longer on the reserve";

    reopenTable(false);  // the program stops before the 5 lands
    auto restored = view();
    EXPECT_EQ(cardsOnTable(restored), 104u);
    ASSERT_EQ(restored["piles"]["extraLeftA"].size(), 2u);
    EXPECT_EQ(restored["piles"]["extraLeftA"][1]["value"], 4);
}

TEST_F(SaveFixture, CardHeldByAFingerIsSavedOnThePileItCameFrom) {
    Card* top = topCard(pile("reserve2"));
    top->node()->setParent(gm().canvas, true);  // picked up: under the canvas, actualParent unchanged
    save();
    EXPECT_EQ(intAt("reserve20"), 14);
    EXPECT_EQ(intAt("R2cardValue130"), static_cast<int>(top->cardValue));
    EXPECT_EQ(intAt("R2cardSuit130"), static_cast<int>(top->cardSuit));
}
