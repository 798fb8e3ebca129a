// The expert level: its view of the fault rules agrees with the table's
// check, it never learns the order of a face-down hand, and the level is
// read from the store at the start of each computer turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoloSelfPlay.h"
#include "opponent/ComputerLevel.h"
#include "opponent/ExpertBoard.h"
#include "opponent/ExpertRules.h"
#include "opponent/OpponentFixture.h"
#include "table/FaultCheck.h"

namespace {

using opponent::ExpertBoard;
using opponent::ExpertMove;
using opponent::PileKind;
using opponent::PileRef;
using opponent_test::OpponentFixture;

class ExpertTest : public OpponentFixture {
protected:
    // Turns a pile's name into the expert's reference, which is relative to the seat: waste1 is
    // TheirWaste for seat 2 and OwnWaste for seat 1. Foundations and slots are shared, so they are
    // found by comparing nodes and carry their array index.
    PileRef refOf(const std::string& name, int seat) {
        engine::Node& p = pile(name);
        for (uint8_t i = 0; i < 8; ++i) {
            if (gm().slotsAces[i] == &p) return {PileKind::Foundation, i};
            if (gm().slotsExtra[i] == &p) return {PileKind::Slot, i};
        }
        // Only reserves and wastes depend on this last digit. Names such as X2 end in a digit as
        // well, but they have already returned from the loop above.
        bool own = name.back() == char('0' + seat);
        if (name.rfind("reserve", 0) == 0) return {own ? PileKind::OwnReserve : PileKind::TheirReserve, 0};
        if (name.rfind("waste", 0) == 0) return {own ? PileKind::OwnWaste : PileKind::TheirWaste, 0};
        // Every remaining name becomes OwnHand without a look at the seat, so the only hand to
        // pass is that of the player who moves.
        return {PileKind::OwnHand, 0};
    }
};

TEST_F(ExpertTest, ItsFaultRulesAgreeWithTheTablesCheck) {
    struct Case {
        const char* what;
        // Cards are listed from the bottom up, so the last one named is the pile's top: AH 2H 3H
        // 4H is a foundation waiting for the 5H.
        std::vector<std::pair<std::string, std::string>> piles;
        const char* card;
        const char* from;
        const char* to;
        int seat;
        // The table's reason number, with 0 for no fault. It differs from the expert's in one case
        // only: the computer moves a slot card while its waste's top could go up, which is 0 for
        // the table and 5 for the expert. The same move from seat 1 is 5 for both.
        int tableFault;
        int expertFault;  // the expert keeps to the waste rule the table spares the computer
    } cases[] = {
        {"a hand card while the reserve's top can go up",
         {{"reserve2", "5H"}, {"F0", "AH 2H 3H 4H"}, {"hand2", "9C"}, {"X3", "10H"}}, "9C", "hand2", "X3", 2, 1, 1},
        {"the reserve's top going up", {{"reserve2", "5H"}, {"F0", "AH 2H 3H 4H"}}, "5H", "reserve2", "F0", 2, 0, 0},
        {"a move while an ace lies in a slot", {{"reserve2", "7D"}, {"X2", "AS1"}, {"X3", "8C"}}, "7D", "reserve2", "X3", 2, 2, 2},
        {"a slot card going up while the reserve's top could", {{"reserve2", "5H"}, {"F0", "AH 2H 3H 4H"}, {"F2", "AC 2C"}, {"X3", "3C1"}},
         "3C1", "X3", "F2", 2, 0, 0},
        {"a hand card into a slot while one is empty for the reserve",
         {{"reserve2", "QD"}, {"X5", ""}, {"X3", "8C"}, {"hand2", "7D"}}, "7D", "hand2", "X3", 2, 3, 3},
        {"a hand card that could go up, onto the person's waste",
         {{"reserve2", "KD1"}, {"F2", "AC 2C"}, {"hand2", "3C"}, {"waste1", "4C1"}}, "3C", "hand2", "waste1", 2, 4, 4},
        {"the hand card laid on the own waste", {{"F2", "AC 2C"}, {"hand2", "3C"}}, "3C", "hand2", "waste2", 2, 0, 0},
        {"a waste card that could go up, into a slot", {{"waste2", "3C"}, {"hand2", "QS"}, {"F2", "AC 2C"}, {"X3", "4D"}}, "3C", "waste2", "X3", 2, 5, 5},
        {"the person moves a slot card while the waste's top could go up",
         {{"waste1", "3C1"}, {"hand1", "QS1"}, {"F2", "AC 2C"}, {"X3", "8C"}, {"X4", "7D"}}, "7D", "X4", "X3", 1, 5, 5},
        {"the computer does the same", {{"waste2", "3C"}, {"hand2", "QS"}, {"F2", "AC 2C"}, {"X3", "8C"}, {"X4", "7D"}}, "7D", "X4", "X3", 2, 0, 5},
        {"the reserve's last card leaves while the waste's top could go up",
         {{"reserve1", "9D1"}, {"waste1", "3C1"}, {"hand1", "QS1"}, {"F2", "AC 2C"}, {"X3", "10C1"}}, "9D1", "reserve1", "X3", 1, 5, 5},
        {"onto a slot whose own top could go up", {{"reserve2", "2D"}, {"F2", "AC 2C"}, {"X3", "3C1"}}, "2D", "reserve2", "X3", 2, 0, 0},
        {"a plain slot move", {{"reserve2", "KD1"}, {"X3", "8C"}, {"X4", "7D"}}, "7D", "X4", "X3", 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board(c.piles, true);
        gm().playerNo = c.seat;
        table::Card* moved = card(c.card);
        // The expert's view is taken while the card still lies in its pile, because the card is
        // lifted out below for the table's check. The hand's top counts as seen, so moves from the
        // hand can be judged.
        ExpertBoard seen = ExpertBoard::seenBy(gm(), c.seat, true);
        ExpertMove m{refOf(c.from, c.seat), refOf(c.to, c.seat),
                     opponent::cardId(moved->playerNo, static_cast<int>(moved->cardSuit), moved->cardRank)};
        EXPECT_EQ(opponent::expertFault(seen, m), c.expertFault);
        // The table checks a drop while the card flies: it lies in no pile.
        moved->node()->setParent(gm().canvas, true);
        auto fault = table::faultOfMove(gm(), *moved, pile(c.from), pile(c.to), c.seat, false);
        // An empty result from the table stands for a legal move and is compared as 0.
        EXPECT_EQ(fault ? fault->reason : 0, c.tableFault);
    }
}

TEST_F(ExpertTest, TheLevelIsTheStoredOneAtTheStartOfEachComputerTurn) {
    // The normal level lays the reserve's top on an extra slot first; the
    // expert loads the person's waste with it.
    struct Case {
        opponent::ComputerLevel level;
        const char* firstMoveTo;
    } cases[] = {{opponent::ComputerLevel::Normal, "X3"}, {opponent::ComputerLevel::Expert, "waste1"}};
    for (const auto& c : cases) {
        // The 5H on the reserve fits both the 6C in X3 and the 4H on the person's waste, so where
        // it goes first tells which level is playing.
        board({{"reserve2", "KC 5H"}, {"reserve1", "9C1"}, {"waste1", "4H1"}, {"X3", "6C1"}, {"hand2", "2C 2S 2D 2H QD QH"}}, true);
        opponent::setComputerLevel(eng->store(), c.level);
        gm().playerNo = 1;
        // The turn is handed over from player 1, which starts a computer turn and with it the
        // reading of the level stored just above.
        gm()._skipTurn(false);
        // A change during the turn waits for the next one.
        opponent::setComputerLevel(eng->store(), opponent::ComputerLevel::Normal);
        frames(30);
        ASSERT_FALSE(moves.empty());
        // A recorded move reads card>pile, so the text after the sign is the target, as in waste1.
        EXPECT_EQ(moves.front().substr(moves.front().find('>') + 1), c.firstMoveTo);
        ASSERT_TRUE(runUntil([&] { return !ai().playing(); })) << ::testing::PrintToString(moves);
    }
    // The last write was Normal, stored as 0; the default of -1 would show up if the key had never
    // been written.
    EXPECT_EQ(eng->store().getInt(opponent::kComputerLevelKey, -1), 0) << "kept under its own key";
}

// Saved and restored like the normal level's game: left during the expert's turn, the
// table opens with the expert on turn, going on from the board as saved.
TEST_F(ExpertTest, AGameLeftDuringTheExpertsTurnResumesWithTheExpertOnTurn) {
    opponent::setComputerLevel(eng->store(), opponent::ComputerLevel::Expert);
    board({{"reserve2", "9C 2D"}, {"F6", "AD"}, {"X0", "3S 2H"}, {"F0", "AH"}, {"hand2", "5C"}}, true);
    restIntoPersonsHand();
    ai()._play();
    // Long enough for the first move and too short for the second, so the table is left in the
    // middle of the turn. The check that follows stops the test if that balance shifts.
    frames(20);
    ASSERT_EQ(moves, (std::vector<std::string>{"2D2>F6"}));
    // Emptied so that the final comparison holds only what is played after reopening: the 2H onto
    // the AH, then the 5C onto the waste, which ends the turn. A repeated 2D would show up there.
    moves.clear();
    reopenTable();
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_TRUE(ai().playing());
    ASSERT_TRUE(runUntil([&] { return gm().playerNo != 2; }));
    EXPECT_EQ(moves, (std::vector<std::string>{"2H2>F0", "5C2>waste2"}));
}

// Two deals that differ only in the order of the computer's face-down hand:
// its first turn is the same card for card up to the moment it takes the
// hand's top.
TEST(ExpertNoPeeking, TheFirstTurnIsTheSameUntilTheHandsTopIsTaken) {
    // Summed over all the seeds. Were it to stay 0, the card by card comparisons would have had
    // nothing to compare and the test would pass without proving anything.
    int movesBeforeTheHand = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        std::vector<std::string> turns[2];
        for (int reversed = 0; reversed < 2; ++reversed) {
            opponent_soak::Players p;
            p.computer = opponent::ComputerLevel::Expert;
            p.computerFast = true;
            opponent_soak::SoloSelfPlay game(seed, 10, std::move(p));
            table::GameManager& gm = game.gm();
            if (reversed) {
                std::vector<table::Card*> hand = table::cardsOf(*gm.hand2);
                // Putting the cards back under the same parent from last to first reverses the
                // hand and changes nothing else. It has to happen before play begins.
                for (auto it = hand.rbegin(); it != hand.rend(); ++it) (*it)->node()->setParent(gm.hand2, false);
            }
            bool handTaken = false;
            // Records moves only up to the first one from the hand. From there on the expert knows
            // a card that differs between the two deals, so its play may rightly part.
            opponent::AI::instance->onMoveStarting = [&](table::Card& c, engine::Node& from, engine::Node& to) {
                if (handTaken) return;
                if (&from == gm.hand2) {
                    handTaken = true;
                    // The card is left unnamed because the two deals have different ones on top;
                    // the entry only marks the place.
                    turns[reversed].push_back("the hand's top to " + to.name());
                    return;
                }
                turns[reversed].push_back(opponent_soak::describe(c) + " from " + from.name() + " to " + to.name());
            };
            game.playUntil([&] { return gm.turnNo >= 3; });
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Gives the number of moves before the hand was used: 2 for two board moves followed by
        // the hand's entry, or the whole length when the hand was never touched.
        auto handAt = [](const std::vector<std::string>& t) {
            std::size_t i = 0;
            while (i < t.size() && t[i].rfind("the hand's top", 0) != 0) ++i;
            return i;
        };
        std::size_t before = handAt(turns[0]);
        movesBeforeTheHand += static_cast<int>(before);
        EXPECT_EQ(handAt(turns[1]), before);
        // Guards the loop below, which indexes both lists up to before.
        ASSERT_GE(turns[1].size(), before);
        for (std::size_t i = 0; i < before; ++i) EXPECT_EQ(turns[0][i], turns[1][i]);
    }
    EXPECT_GT(movesBeforeTheHand, 0) << "the expert moved no card before its hand in any of these deals";
}

TEST(ComputerLevelTexts, BothLanguages) {
    using opponent::ComputerLevel;
    EXPECT_EQ(opponent::computerLevelText(ComputerLevel::Expert, false), "Level: expert");
    EXPECT_EQ(opponent::computerLevelText(ComputerLevel::Normal, true), "Niveau : normal");
    EXPECT_EQ(opponent::computerLevelTableText(ComputerLevel::Expert, true), "Ordinateur : expert");
    EXPECT_EQ(opponent::computerLevelTableText(ComputerLevel::Normal, false), "Computer: normal");
}

}  // namespace
