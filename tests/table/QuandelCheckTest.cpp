/*
 * Drives the fault check on hand-laid boards: a move made while another card had to go first is
 * detected, explained in a panel and taken back. One constructor flag picks the mode, and the two
 * modes differ in when the check runs: in solo at the drop itself, in a duel only once a call
 * button is clicked. A typical test lays the board, drops a card, lets frames run so that flights
 * and timers progress, then reads the piles, the panel and the turn counters. The reason texts are
 * also tested alone, without a board.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "FaultBoard.h"
#include "engine/Log.h"
#include "support/TraceOn.h"
#include "table/FaultReasons.h"

using namespace table;

class SoloFaultBoard : public FaultBoard {
protected:
    SoloFaultBoard() : FaultBoard(true) {}
};

class DuelFaultBoard : public FaultBoard {
protected:
    DuelFaultBoard() : FaultBoard(false) {}
};

TEST_F(SoloFaultBoard, EachObligationAndExemptionAtTheDrop) {
    for (const FaultCase& fc : faultCases()) runCase(fc, false);
}

TEST_F(DuelFaultBoard, EachObligationAndExemptionOnTheOpponentsCall) {
    for (const FaultCase& fc : faultCases()) runCase(fc, true);
}

TEST_F(SoloFaultBoard, ThePlayersMoveIsCheckedAtOnceAndNeverWaitsForACall) {
    const FaultCase& fc = faultCases()[5];  // a hand card up while the reserve card could go
    Card* moved = layBoard(fc);
    dropAndLand(moved, fc.target);
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
    // Both call buttons are hidden in solo and nothing is clicked here, so the panel can only have
    // come from the drop.
    EXPECT_FALSE(gm().quandelPlayer1->node()->activeInHierarchy());
    EXPECT_FALSE(gm().quandelPlayer2->node()->activeInHierarchy());
}

TEST_F(SoloFaultBoard, LogsTheMoveAndTheReasonInTheirOwnWords) {
    std::vector<std::string> lines;
    testsupport::TraceOn trace;
    auto old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    const FaultCase& fc = faultCases()[5];
    dropAndLand(layBoard(fc), fc.target);
    // The sink writes into the local vector by reference, so the earlier one goes back before that
    // vector ends its life.
    engine::setLogSink(old);
    // Matches a whole line exactly; the order of the lines is not checked.
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("Card: Three - Clubs"));
    EXPECT_TRUE(has("Initial: hand1"));
    EXPECT_TRUE(has("Last: slotRightSB"));
    EXPECT_TRUE(has("Checking if the moved card was from reserve"));
    EXPECT_TRUE(has("Reason of quandel 1 - reserve can be placed on a foundation // clubs, spades"));
    // The number is the zero-based value and the word its rank: 3 is the Four, and the reserve's 4
    // is the Five that fits on it.
    EXPECT_TRUE(has("cSlot: Hearts 3 Four"));
    EXPECT_TRUE(has("cReserve: Hearts 4 Five"));
}

// After a fault: the card is home and counted, the panel speaks the device's
// language, and closing it highlights the missed card for 3 s and passes the
// turn with the offender's next hand card turned onto the offender's waste.
class AfterAFault : public SoloFaultBoard {
protected:
    Card* nextHandCard = nullptr;
    Card* moved = nullptr;
    // Kept before the drop, because the test needs to know which pile the card must come home to.
    engine::Node* source = nullptr;

    // Commits a fault with a move that would otherwise be legal: the Three of clubs goes onto the
    // Two, while the reserve's Five of hearts could go onto the Four on its foundation.
    void commitFault() {
        clearBoard();
        // Laid before the moved card on the same pile, so it lies beneath it and is uncovered when
        // that card leaves.
        nextHandCard = lay("hand1", 1, S, 12, false);
        lay("hand2", 2, S, 12, false);
        lay("reserve1", 1, H, 4);
        lay("slotRightSA", 1, H, 3);
        lay("slotRightSB", 1, C, 1);
        moved = lay("hand1", 1, C, 2);
        source = moved->actualParent;
        frames(1);
        // A known start makes the count exact: 10, plus the drop and the return, gives 12.
        store().setInt("FewestMovesTemp", 10);
        dropAndLand(moved, "slotRightSB");
        frames(8);
    }
};

TEST_F(AfterAFault, TheCardIsBackAndBothFlightsCount) {
    commitFault();
    EXPECT_EQ(moved->node()->parent(), source);
    EXPECT_EQ(topCard(*source), moved);
    EXPECT_TRUE(moved->isFaceUp());
    EXPECT_EQ(store().getInt("FewestMovesTemp", 0), 12) << "the drop and the return are one move each";
    EXPECT_EQ(gm().playerNo, 1) << "the turn waits for the panel";
}

TEST_F(AfterAFault, ThePanelSpeaksFrenchOnAFrenchDevice) {
    eng->device().language = "fr";
    commitFault();
    EXPECT_EQ(reasonShown(), "Vous pouvez déplacer la carte de réserve sur la fondation.");
}

TEST_F(AfterAFault, ClosingThePanelMarksTheMissedCardForThreeSecondsAndPassesTheTurn) {
    int saves = 0;
    gm().saveHook = [&] { ++saves; };
    commitFault();
    // Taken while the reserve still holds the card that should have gone up.
    Card* missed = topCard(pile("reserve1"));
    int turn = gm().turnNo;
    // Saves made during the fault must not count as the save on closing.
    saves = 0;
    gm()._showQuandel(false);
    EXPECT_GE(saves, 1) << "closing saves the game";
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_EQ(gm().turnNo, turn + 1);
    frames(8);
    // The offender's top hand card, the one taken back, goes onto the waste.
    EXPECT_EQ(topCard(pile("waste1")), moved);
    EXPECT_EQ(topCard(pile("hand1")), nextHandCard);
    auto tint = [&](Card* c) { return c->image()->get<engine::Image>()->color; };
    EXPECT_EQ(tint(missed), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(tint(moved), engine::Color::white());
    frames(150);  // 2.5 s more: 2.63 s in all
    EXPECT_EQ(tint(missed), (engine::Color{1, 0, 0, 1}));
    // 8 + 150 + 30 = 188 frames, about 3.13 s at 60 a second, just past the end of the mark.
    frames(30);
    EXPECT_EQ(tint(missed), engine::Color::white());
}

TEST_F(AfterAFault, ASecondCloseDoesNotPassTheTurnAgain) {
    commitFault();
    gm()._showQuandel(false);
    // Read after the first close, which has already raised it by one.
    int turn = gm().turnNo;
    gm()._showQuandel(false);
    EXPECT_EQ(gm().turnNo, turn);
}

TEST_F(AfterAFault, ShowingThePanelSavesTheGame) {
    int saves = 0;
    gm().saveHook = [&] { ++saves; };
    // Opened directly with no fault before it, so the single save comes from showing the panel
    // alone.
    gm()._showQuandel(true);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
}

TEST_F(AfterAFault, AReasonOutsideOneToFiveKeepsThePanelText) {
    // A valid reason first gives the panel a known text, so a rejected number shows as no change.
    gm()._setReason(4);
    for (int bad : {0, 6, -1}) {
        gm()._setReason(bad);
        EXPECT_EQ(reasonShown(), faultReasonText(4, false)) << bad;
    }
}

TEST(FaultReasons, EveryReasonHasItsEnglishAndFrenchText) {
    const char* english[] = {"You can move the reserve card onto the foundation.",
                             "You can move a card from the extra slots onto the foundation.",
                             "You can move the reserve card onto an empty slot.",
                             "You can move the hand card onto the foundation.",
                             "You can move the waste card onto the foundation."};
    const char* french[] = {"Vous pouvez déplacer la carte de réserve sur la fondation.",
                            "Vous pouvez déplacer une carte des emplacements supplémentaires sur la fondation.",
                            "Vous devez déplacer la carte de réserve sur un emplacement vide.",
                            "Vous pouvez déplacer la carte de la main sur la fondation.",
                            "Vous pouvez déplacer la carte de la déchet sur la fondation."};
    for (int r = 1; r <= 5; ++r) {
        // Compares characters; comparing the pointers would only tell whether both are the same
        // array.
        EXPECT_STREQ(faultReasonText(r, false), english[r - 1]);
        EXPECT_STREQ(faultReasonText(r, true), french[r - 1]);
    }
    // Outside 1 to 5 there is no text but a null pointer, which a caller must handle before
    // showing it.
    EXPECT_EQ(faultReasonText(0, false), nullptr);
    EXPECT_EQ(faultReasonText(6, true), nullptr);
}

// The duel call: only the button that names the player on turn checks, and
// only a move of this turn.
class DuelCall : public DuelFaultBoard {
protected:
    // Leaves player 1 on turn with the fault made but not yet called.
    void faultyMoveOfPlayer1() {
        const FaultCase& fc = faultCases()[5];
        dropAndLand(layBoard(fc), fc.target);
    }
};

TEST_F(DuelCall, AMoveEnablesTheOpponentsButtonWhichPassesThePlayerOnTurn) {
    faultyMoveOfPlayer1();
    EXPECT_TRUE(gm().quandelPlayer2->interactable);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel)) << "a duel never checks at the drop";
    // The button sits with player 2 but hands over 1, the number of the player being accused.
    gm().quandelPlayer2->click();
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
}

TEST_F(DuelCall, TheOtherNumberDoesNothing) {
    faultyMoveOfPlayer1();
    gm()._checkQuandelButton(2);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
}

TEST_F(DuelCall, ACallWithNoMoveOfThisTurnDoesNothing) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    // The number is right this time, but no card has been moved, so there is nothing to check.
    gm()._checkQuandelButton(1);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
    faultyMoveOfPlayer1();
    gm()._skipTurn(false);  // player 2 on turn has not moved yet
    frames(8);
    // Player 1's fault lies in the turn before and must not be charged to player 2.
    gm()._checkQuandelButton(2);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
}

TEST_F(DuelCall, PlayerTwosMoveIsCheckedWithPlayerTwosPiles) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    lay("reserve2", 2, D, 0);  // player 2's reserve ace must go up first
    lay("extraLeftA", 1, H, 9);
    // The Nine of spades fits on the Ten of hearts, so only the waiting ace makes this move a
    // fault.
    Card* moved = lay("hand2", 2, S, 8);
    gm()._skipTurn(true);
    frames(2);
    // Stops here if the turn did not pass, since the drop below would then be judged for the wrong
    // player.
    ASSERT_EQ(gm().playerNo, 2);
    dropAndLand(moved, "extraLeftA");
    EXPECT_TRUE(gm().quandelPlayer1->interactable);
    gm().quandelPlayer1->click();  // passes 2
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(gm().cardToMakeRed, topCard(pile("reserve2")));
    frames(8);
    EXPECT_EQ(topCard(pile("hand2")), moved);
}
