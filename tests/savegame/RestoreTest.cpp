// Restoring: a saved table comes back pile by pile and card by card, with its
// turn state, panels and clock; each mode resumes its own game.
#include "SaveFixture.h"
#include "opponent/AI.h"

using namespace table;

namespace {
constexpr Suit D = Suit::Diamond, H = Suit::Hearts, C = Suit::Clubs, S = Suit::Spades;

std::string reasonText(GameManager& gm) { return gm.panel_quandel->find("txt_reason")->get<engine::Text>()->text; }
}  // namespace

// Every kind of pile holds cards, the turn state is not a fresh one.
TEST_F(SaveFixture, CraftedDuelTableComesBackAsSaved) {
    clearBoard();
    lay("slotLeftSA", 2, H, 0);
    lay("slotLeftSA", 1, H, 1);
    lay("slotLeftSA", 2, H, 2);
    lay("slotRightSB", 1, C, 0);
    lay("extraRightA", 1, S, 12);
    lay("extraRightA", 2, H, 11);
    lay("extraRightA", 1, C, 10);
    lay("extraLeftC", 2, D, 7);
    lay("reserve1", 1, S, 3);
    lay("reserve1", 1, D, 9);
    lay("reserve2", 2, C, 5);
    lay("waste1", 1, H, 6);
    lay("waste1", 1, S, 8);
    fillHands();
    frames(1);
    gm().playerNo = 2;
    gm().turnNo = 7;
    gm().lastPos = &pile("extraRightA");
    gm().canSayQuandel1 = false;
    gm().passPlayer1->interactable = false;
    gm().passPlayer2->interactable = true;
    gm().quandelPlayer1->interactable = true;
    gm().quandelPlayer2->interactable = false;
    gm().noQuandel1->setActive(true);
    frames(1);
    save();
    auto saved = view();

    reopenTable(false);
    EXPECT_EQ(linesEqual("Load 0"), 1);
    auto restored = view();
    expectSamePiles(saved, restored);
    EXPECT_EQ(cardsOnTable(restored), 104u);
    EXPECT_EQ(restored["playerNo"], 2);
    EXPECT_EQ(restored["turnNo"], 7);
    EXPECT_EQ(restored["isSolo"], false);
    ASSERT_NE(gm().lastPos, nullptr);
    EXPECT_EQ(gm().lastPos->name(), "extraRightA");
    EXPECT_FALSE(gm().canSayQuandel1);
    EXPECT_TRUE(gm().canSayQuandel2);
    EXPECT_FALSE(gm().passPlayer1->interactable);
    EXPECT_TRUE(gm().passPlayer2->interactable);
    EXPECT_TRUE(gm().quandelPlayer1->interactable);
    EXPECT_FALSE(gm().quandelPlayer2->interactable);
    EXPECT_TRUE(gm().panelShown(gm().noQuandel1));
    EXPECT_FALSE(gm().panelShown(gm().noQuandel2));
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
    for (Card* c : cardsOf(pile("extraRightA"))) EXPECT_EQ(c->actualParent, &pile("extraRightA"));
    EXPECT_TRUE(gm().deckPlayer1->cards.empty()) << "a restored table has no deck lists and no deal";

    // The restored cards play: the jack of clubs is the slot's playable top.
    frames(12);
    EXPECT_TRUE(topCard(pile("extraRightA"))->interactable());
    EXPECT_FALSE(cardsOf(pile("extraRightA"))[0]->interactable());
}

TEST_F(SaveFixture, HandCardsComeBackFaceDownAndAWasteIsBlockedWhileItsReserveHoldsCards) {
    gm()._skipTurn(false);  // player 1's first hand card onto waste 1
    gm()._skipTurn(false);  // and player 2's
    frames(10);
    topCard(pile("hand1"))->SetFront();  // a hand card taken up and dropped back
    save();
    reopenTable(false);
    frames(2);
    EXPECT_FALSE(topCard(pile("hand1"))->isFaceUp());
    EXPECT_TRUE(topCard(pile("waste1"))->isFaceUp());
    EXPECT_FALSE(topCard(pile("waste1"))->interactable()) << "reserve 1 holds 13 cards";
    EXPECT_TRUE(topCard(pile("hand1"))->interactable());
    EXPECT_TRUE(topCard(pile("reserve1"))->interactable());
    EXPECT_FALSE(topCard(pile("reserve2"))->interactable()) << "player 1 is on turn";
}

TEST_F(SoloSaveFixture, SoloGameAndDuelSideBySideEachResumedByItsMode) {
    gm()._skipTurn(false);
    gm()._skipTurn(false);  // the computer's pass, played by hand
    frames(10);
    auto solo = view();
    ASSERT_EQ(intAt("hasSaveNew1"), 1);

    reopenTable(false);  // the duel: no save yet, so a deal
    EXPECT_EQ(linesWith("Load"), 0);
    frames(70);
    gm()._skipTurn(false);
    frames(10);
    auto duel = view();
    EXPECT_EQ(intAt("FewestMovesTempSaved"), 1);
    EXPECT_EQ(intAt("hasSaveNew1"), 1) << "the duel's saves leave the solo slot alone";

    reopenTable(true);
    EXPECT_EQ(linesEqual("Load 1"), 1);
    expectSamePiles(solo, view());
    EXPECT_TRUE(gm().isSolo);
    EXPECT_EQ(intAt("FewestMovesTemp"), 1) << "the move count is shared: the duel saved last";

    reopenTable(false);
    EXPECT_EQ(linesEqual("Load 0"), 1);
    expectSamePiles(duel, view());
    EXPECT_FALSE(gm().isSolo);
}

TEST_F(SoloSaveFixture, SavedWhileTheComputerIsOnTurnResumesWithItPlaying) {
    gm()._skipTurn(false);  // the computer's turn begins; it does not play in this first table
    frames(10);
    ASSERT_EQ(intAt("playerNo1"), 2);
    int moves = intAt("FewestMovesTempSaved");

    reopenTable(true);
    ASSERT_NE(opponent::AI::instance, nullptr);
    EXPECT_TRUE(opponent::AI::instance->playing()) << "the computer starts at once";
    for (int i = 0; i < 60 * 120 && gm().playerNo == 2; ++i) frames(1);
    EXPECT_EQ(gm().playerNo, 1) << "the computer finished its turn";
    EXPECT_GT(intAt("FewestMovesTemp"), moves);
}

TEST_F(SaveFixture, SavedWithTheFaultPanelShownReopensWithItShown) {
    const std::string initialReason = reasonText(gm());
    gm()._setReason(3);
    ASSERT_NE(reasonText(gm()), initialReason);
    gm()._showQuandel(true);  // shows the panel and saves
    EXPECT_EQ(intAt("panel_quandel0"), 1);

    reopenTable(false);
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(reasonText(gm()), initialReason) << "the reason is not part of the record";
    gm()._showQuandel(false);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(gm().playerNo, 2) << "closing the panel passes the turn as usual";
}

TEST_F(SaveFixture, WonGameKeepsItsKeysButNotItsFlag) {
    save();
    ASSERT_EQ(intAt("hasSaveNew0"), 1);
    clearBoard();
    lay("hand2", 2, S, 12, false);
    Card* last = lay("reserve1", 1, C, 0);  // player 1's last card, the ace of clubs
    frames(1);
    log.clear();
    dropOn(last, &pile("slotRightSB"));  // wins at the drop; the flight then lands and saves
    ASSERT_EQ(gm().winner, 1);
    EXPECT_EQ(linesEqual("Save"), 1);
    EXPECT_EQ(linesEqual("Still saved"), 0);
    EXPECT_EQ(intAt("hasSaveNew0"), 0);
    EXPECT_EQ(intAt("reserve10"), 1) << "the finished game's keys are written";
    EXPECT_EQ(intAt("slotsAces30"), 1);

    reopenTable(false);
    EXPECT_EQ(linesWith("Load"), 0) << "the won game is not resumed";
    frames(70);
    EXPECT_EQ(cardCount(pile("reserve1")), 13);
    EXPECT_EQ(gm().winner, 0);
}

// The game clock goes on from the saved seconds, truncated, instead of
// starting again from 0 when the game is resumed.
TEST_F(SaveFixture, RestoredClockContinuesFromTheSavedSeconds) {
    gm()._skipTurn(false);
    frames(10);
    store().setFloat("timeSpentIngame0", 125.9f);
    reopenTable(false);
    EXPECT_EQ(gm().timeSpentIngame, 125);
    frames(190);  // a little over three seconds
    EXPECT_EQ(gm().timeSpentIngame, 128);
    save();
    EXPECT_EQ(store().getFloat("timeSpentIngame0", 0), 128.0f);
}

TEST_F(SaveFixture, StoredLastPositionThatNamesNoPileIsLeftEmpty) {
    save();
    store().setString("lastPos0", "nowhere");
    reopenTable(false);
    EXPECT_EQ(gm().lastPos, nullptr);
    EXPECT_EQ(linesWith("'nowhere' names no pile"), 1);
    EXPECT_EQ(cardsOnTable(view()), 104u);
}

// The end of the game reads the game's own playing time from its clock, so a
// game won after a restore counts the seconds played before the save too.
TEST_F(SaveFixture, GameWonAfterARestoreCountsTheSecondsPlayedBeforeTheSave) {
    clearBoard();
    lay("reserve1", 1, C, 0);  // player 1's last card; every other card in player 2's hand
    for (auto* deck : {gm().deckPlayer1, gm().deckPlayer2})
        for (Card* c : deck->cards)
            if (!c->actualParent) lay("hand2", c->playerNo, c->cardSuit, static_cast<int>(c->cardValue), false);
    frames(1);
    save();
    store().setFloat("timeSpentIngame0", 125.0f);
    reopenTable(false);
    frames(90);  // one and a half seconds
    dropOn(topCard(pile("reserve1")), &pile("slotRightSB"));
    ASSERT_EQ(gm().winner, 1);
    EXPECT_EQ(intAt("TimePlayed"), 126) << "125 s before the save and 1 after the restore";
}
