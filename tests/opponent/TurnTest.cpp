// Whole turns of the computer: the order of the search list, the pacing, the
// end of a turn, the panel waits, the win and the hand-over from the person.
#include "engine/Ui.h"
#include "opponent/OpponentFixture.h"

namespace {

using opponent_test::OpponentFixture;
using Board = std::vector<std::pair<std::string, std::string>>;

class TurnTest : public OpponentFixture {};

// For each pair of neighbouring steps of the list, a board on which both
// have a move: the earlier step's move comes first. Every extra slot the row
// does not name holds a king, so no fill gets in the way.
TEST_F(TurnTest, TheEarlierStepOfTheListMovesFirst) {
    struct Row {
        std::string steps;
        Board board;
        std::string first;
    };
    // Each board keeps a card in the computer's own piles to the end, so that
    // the turn ends instead of being won.
    const std::vector<Row> rows = {
        {"reserve to foundation (1) before board to foundation (2)",
         {{"reserve2", "2D"}, {"F6", "AD"}, {"X0", "3S 2H"}, {"F0", "AH"}, {"hand2", "5C"}}, "2D2>F6"},
        {"board to foundation (2) before the fill (3)",
         {{"X0", "3S 2H"}, {"F0", "AH"}, {"X5", ""}, {"reserve2", "9C"}, {"hand2", "5C"}}, "2H2>F0"},
        {"the fill (3) before loading the person's reserve (5)",
         {{"reserve2", "5H"}, {"reserve1", "6H1"}, {"X5", ""}, {"hand2", "5S 5C"}}, "5H2>X5"},
        {"reserve to a slot by fit (3) before loading the person (5)",
         {{"reserve2", "5H"}, {"reserve1", "6H1"}, {"X5", "6C"}, {"hand2", "5S 5C"}}, "5H2>X5"},
        {"waste to foundation (4) before board to the person's reserve (7)",
         {{"waste2", "2D"}, {"F6", "AD"}, {"hand2", "9C"}, {"reserve1", "5S1"}, {"X0", "5H 4S"}}, "2D2>F6"},
        {"reserve onto the person's reserve (5) before the person's waste (6)",
         {{"reserve2", "5H"}, {"reserve1", "6H1"}, {"waste1", "4H1"}, {"hand2", "5C"}}, "5H2>reserve1"},
        {"reserve onto the person's waste (6) before the board onto the person's reserve (7)",
         {{"reserve2", "5H"}, {"waste1", "4H1"}, {"reserve1", "9S1"}, {"X0", "9D 8S"}, {"hand2", "5C"}}, "5H2>waste1"},
        {"board onto the person's reserve (7) before the person's waste (8)",
         {{"reserve1", "9S1"}, {"X0", "9D 8S"}, {"waste1", "4H1"}, {"X1", "6S 5H"}, {"hand2", "5C"}}, "8S2>reserve1"},
        {"board onto the person's waste (8) before board to board (9)",
         {{"waste1", "4H1"}, {"X1", "6S 5H"}, {"X2", "8C"}, {"X3", "9D"}, {"hand2", "5S 5C 5D"}}, "5H2>waste1"},
        {"board to board (9) before hand to foundation (10)",
         {{"X2", "8C"}, {"X3", "9D"}, {"hand2", "5S 5C 2D"}, {"F6", "AD"}}, "8C2>X3"},
        {"hand to foundation (10) before the person's reserve (11)",
         {{"hand2", "5C 2D"}, {"F6", "AD"}, {"reserve1", "3D1"}}, "2D2>F6"},
        {"hand onto the person's reserve (11) before the person's waste (12)",
         {{"hand2", "5C 5H"}, {"reserve1", "6H1"}, {"waste1", "4H1"}}, "5H2>reserve1"},
        {"hand onto the person's waste (12) before waste onto the person's reserve (13)",
         {{"hand2", "5C 5H"}, {"waste1", "4H1"}, {"waste2", "9S"}, {"reserve1", "8S1"}}, "5H2>waste1"},
        {"waste onto the person's reserve (13) before the person's waste (14)",
         {{"hand2", "5C"}, {"waste2", "9S"}, {"reserve1", "8S1"}, {"waste1", "10S1"}}, "9S2>reserve1"},
        {"waste onto the person's waste (14) before hand to a slot (15)",
         {{"waste2", "9S"}, {"waste1", "10S1"}, {"hand2", "5D 4C"}, {"X1", "6S 5H"}}, "9S2>waste1"},
        {"hand to a slot (15) before waste to a slot (16)",
         {{"hand2", "5D 4C"}, {"X1", "6S 5H"}, {"waste2", "4S"}}, "4C2>X1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.steps);
        board(r.board, true);
        playTurn();
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.front(), r.first);
    }
}

TEST_F(TurnTest, TheWasteIsASourceOnlyWhileTheReserveIsEmpty) {
    // 2D on the waste would go up, 9H on the reserve fits nowhere.
    board({{"reserve2", "9H"}, {"waste2", "2D"}, {"F6", "AD"}, {"hand2", "7C"}}, true);
    playTurn();
    EXPECT_EQ(moves, (std::vector<std::string>{"7C2>waste2"}));
    EXPECT_EQ(cardsOn("waste2"), "2D2 7C2");
}

TEST_F(TurnTest, AReserveCardThatFitsAFoundationIsTheFirstMoveWhateverElseIsPossible) {
    board({{"reserve2", "9S 2D"}, {"F6", "AD"}, {"X0", "2H"}, {"F0", "AH"}, {"hand2", "2C"}, {"F2", "AC"},
           {"X3", "8C"}, {"X4", "9D"}, {"X5", ""}});
    ai()._play();
    frames(2);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), "2D2>F6");
}

TEST_F(TurnTest, EveryMoveStartsANewPassAndTheTurnEndsMovementTimeAfterAnEmptyPass) {
    gm().movementTime = 0.5f;
    board({{"hand2", "5C"}}, true);
    double emptyTurn = playTurn();
    EXPECT_EQ(moves, (std::vector<std::string>{"5C2>waste2"}));
    EXPECT_NEAR(emptyTurn, 0.5, 0.1);

    // One card up, then a pass that finds nothing: about 1 s longer.
    board({{"X0", "3S 2H"}, {"F0", "AH"}, {"hand2", "5C"}}, true);
    double oneMoveTurn = playTurn();
    EXPECT_EQ(moves, (std::vector<std::string>{"2H2>F0", "5C2>waste2"}));
    EXPECT_NEAR(oneMoveTurn - emptyTurn, 1.0, 0.1);

    // Two cards in two passes: the three lies in a lower slot than the two,
    // so it fits only in the pass after the two went up.
    board({{"X0", "4S 3H"}, {"X1", "3S 2H"}, {"F0", "AH"}, {"hand2", "5C"}}, true);
    double twoMoveTurn = playTurn();
    EXPECT_EQ(moves, (std::vector<std::string>{"2H2>F0", "3H2>F0", "5C2>waste2"}));
    EXPECT_NEAR(twoMoveTurn - emptyTurn, 2.0, 0.15);
}

TEST_F(TurnTest, WithNothingToMoveTheHandCardGoesFaceUpOntoTheWasteAndTheTurnPasses) {
    board({{"hand2", "5C 9H"}}, true);
    int turn = gm().turnNo;
    playTurn();
    EXPECT_EQ(moves, (std::vector<std::string>{"9H2>waste2"}));
    EXPECT_EQ(cardsOn("waste2"), "9H2");
    EXPECT_TRUE(card("9H")->isFaceUp());
    EXPECT_EQ(gm().playerNo, 1);
    EXPECT_EQ(gm().turnNo, turn + 1);
    EXPECT_EQ(gm().lastPos, nullptr);
}

TEST_F(TurnTest, WithAnEmptyHandAndWasteTheTurnPassesWithoutACard) {
    board({{"reserve2", "9H"}}, true);
    int turn = gm().turnNo;
    playTurn();
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(cardsOn("waste2"), "");
    EXPECT_EQ(gm().playerNo, 1);
    EXPECT_EQ(gm().turnNo, turn + 1);
}

TEST_F(TurnTest, TheMoveThatEmptiesTheLastPileWinsAtTheEndOfThePassAndTheRoutineWaits) {
    board({{"reserve2", "2D"}, {"F6", "AD"}}, true);
    ai()._play();
    frames(30);
    EXPECT_EQ(moves, (std::vector<std::string>{"2D2>F6"}));
    EXPECT_EQ(gm().winner, 0) << "the win comes at the end of the pass, after the pause";
    frames(60);
    EXPECT_EQ(gm().winner, 2);
    EXPECT_TRUE(gm().panelShown(gm().panel_winner));
    frames(600);
    EXPECT_TRUE(ai().playing()) << "parked while the win panel is shown";
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(TurnTest, ATurnWaitsWhileAPanelIsShown) {
    for (engine::Node* panel : {gm().panel_quandel, gm().panel_winner}) {
        SCOPED_TRACE(panel->name());
        board({{"X0", "3S 2H"}, {"F0", "AH"}, {"hand2", "5C"}}, true);
        panel->setActive(true);
        ai()._play();
        frames(180);
        EXPECT_TRUE(moves.empty());
        EXPECT_EQ(gm().playerNo, 2);
        panel->setActive(false);
        frames(2);
        EXPECT_EQ(moves, (std::vector<std::string>{"2H2>F0"}));
        runUntil([&] { return gm().playerNo != 2; });
    }
}

TEST_F(TurnTest, APassOfThePersonStartsTheComputerWhichHandsTheTurnBack) {
    board({{"hand1", "3C1"}, {"reserve2", "2D"}, {"F6", "AD"}, {"hand2", "5C"}}, true);
    gm().playerNo = 1;
    int turn = gm().turnNo;
    gm()._skipTurn(false);
    frames(2);
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_TRUE(ai().playing());
    runUntil([&] { return gm().playerNo != 2; });
    EXPECT_EQ(moves, (std::vector<std::string>{"3C1>waste1", "2D2>F6", "5C2>waste2"}));
    EXPECT_EQ(gm().turnNo, turn + 2);
    // The computer's own hand-over does not start it again.
    frames(300);
    EXPECT_FALSE(ai().playing());
    EXPECT_EQ(gm().playerNo, 1);
}

TEST_F(TurnTest, ASecondStartDuringATurnIsRefused) {
    board({{"X0", "3S 2H"}, {"F0", "AH"}, {"hand2", "5C"}}, true);
    ai()._play();
    ai()._play();
    runUntil([&] { return gm().playerNo != 2; });
    EXPECT_EQ(moves, (std::vector<std::string>{"2H2>F0", "5C2>waste2"}));
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "The computer is already playing this turn."), logLines.end());
}

// While the computer plays, nothing of the table can be picked up or
// pressed: no card, no pass control, no call button. Checked every frame of
// a turn on the dealt table and on a board where the table's own refill
// turns the computer's waste into its hand during the turn.
TEST_F(TurnTest, ThePersonCanTouchNothingOfTheTableWhileTheComputerPlays) {
    auto touchableDuringTheTurn = [&] {
        std::string touchable;
        gm()._skipTurn(false);
        int frame = 0;
        while (gm().playerNo == 2 && frame < 60 * 120) {
            this->frame();
            ++frame;
            if (gm().playerNo != 2) break;
            std::string at = "frame " + std::to_string(frame) + ": ";
            for (auto* deck : {gm().deckPlayer1, gm().deckPlayer2})
                for (table::Card* c : deck->cards)
                    if (c->interactable() && c->node()->activeInHierarchy()) touchable += at + opponent_test::cardName(*c) + "\n";
            for (engine::Button* b : {gm().passPlayer1, gm().passPlayer2, gm().quandelPlayer1, gm().quandelPlayer2})
                if (b->interactable && b->node()->activeInHierarchy()) touchable += at + b->node()->name() + "\n";
        }
        EXPECT_EQ(gm().playerNo, 1);
        return touchable;
    };
    ASSERT_EQ(gm().playerNo, 1);
    EXPECT_EQ(touchableDuringTheTurn(), "") << "on the dealt table";

    board({{"waste2", "5C 9D 2S"}, {"hand1", "7H1"}}, true);
    gm().playerNo = 1;
    EXPECT_EQ(touchableDuringTheTurn(), "") << "with the computer's hand refilled during its turn";
    EXPECT_EQ(cardsOn("waste2"), "5C2") << "the refill happened and the turn ended with a card on the waste";
}

// Every landing saves the game; a solo game left during the computer's turn
// opens with the computer on turn, which starts again from the top of its
// list on the board as it was saved.
TEST_F(TurnTest, AGameLeftDuringTheComputersTurnResumesWithAFreshPass) {
    board({{"reserve2", "9C 2D"}, {"F6", "AD"}, {"X0", "3S 2H"}, {"F0", "AH"}, {"hand2", "5C"}}, true);
    restIntoPersonsHand();
    ai()._play();
    frames(20);
    ASSERT_EQ(moves, (std::vector<std::string>{"2D2>F6"}));
    moves.clear();
    reopenTable();
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_EQ(cardsOn("F6"), "AD2 2D2");
    EXPECT_TRUE(ai().playing());
    runUntil([&] { return gm().playerNo != 2; });
    EXPECT_EQ(moves, (std::vector<std::string>{"2H2>F0", "5C2>waste2"}));
}

class DuelTurnTest : public OpponentFixture {
protected:
    DuelTurnTest() : OpponentFixture(false) {}
};

TEST_F(DuelTurnTest, PlayerTwoOfADuelIsNeverPlayedByTheComputer) {
    ASSERT_FALSE(gm().isSolo);
    gm()._skipTurn(false);
    frames(10);  // the person's hand card lands on the waste
    moves.clear();
    frames(300);
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_FALSE(ai().playing());
    EXPECT_TRUE(moves.empty());
}

}  // namespace
