/*
 * Plays the last moves of a card game on a real table and checks what the win leaves behind: the
 * winner, the blocked table, the win panel's texts, badges and celebration, and the stored totals
 * and records. The fixtures lay a board on which player 1 has one card left; a test then drops
 * that card, or calls showWinPanel directly, and reads the panel and the key-value store. Order
 * matters: records, language and hooks are set before the drop, and the move count and clock after
 * the board is laid. The time format and the statistics are also tested alone, without a table.
 */
#include "TableFixture.h"
#include "menus/SideMenu.h"
#include "support/NoOtherDevice.h"
#include "table/GameStatistics.h"
#include "table/TimeText.h"
#include "table/WinCelebration.h"

using namespace table;

namespace {

// Card values next to these suits count from 0, so `C, 2` is the 3 of clubs and `S, 12` the king
// of spades.
constexpr Suit H = Suit::Hearts, C = Suit::Clubs, S = Suit::Spades;

// The path must lead to a node that carries a Text; neither lookup is checked before it is used.
std::string textAt(engine::Node* panel, const char* path) { return panel->find(path)->get<engine::Text>()->text; }

}  // namespace

// Minutes never roll over into hours: 3725 s is 62 * 60 + 5 and shows as "62:05". The pairs 59/61
// and 599/600 sit on either side of a carry.
TEST(TimeText, MinutesAndSecondsWithAtLeastTwoDigitsEach) {
    struct {
        int seconds;
        const char* shown;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {599, "09:59"}, {600, "10:00"}, {3725, "62:05"}};
    for (auto& c : cases) EXPECT_EQ(minutesSecondsText(c.seconds), c.shown) << c.seconds;
}

// Player 1 holds one last card, the 3 of clubs on the reserve; hand and
// waste are empty. Player 2 keeps a card in the hand.
class LastCard : public TableFixture {
protected:
    // Without an argument the game is a duel; SoloLastCard passes true for a game against the
    // computer.
    explicit LastCard(bool solo = false) : TableFixture(solo) {
        gm().playHook = nullptr;
        gm().playerNo = 1;
    }

    // Can be called again within a test: it undoes the previous win (winner, panel, both blocking
    // layers) before laying the board anew. It leaves the store alone, so totals and records carry
    // over from one round to the next. The returned 3 of clubs can go onto the 2 of clubs, the 4
    // of hearts or the 4 of clubs laid here.
    Card* layLastCard() {
        clearBoard();
        gm().winner = 0;
        gm().panel_winner->setActive(false);
        ownBlock()->setActive(false);
        // The side menu's layer may be absent, so it is looked up and tested each time.
        if (engine::Node* menuBlock = eng->canvas().findInTree("img_block")) menuBlock->setActive(false);
        // Player 2 must keep a card, or both players would have empty piles and the winner would
        // be unclear.
        lay("hand2", 2, S, 12, false);
        lay("slotRightSB", 1, C, 1);  // the 2 of clubs tops the clubs foundation
        lay("extraLeftA", 2, H, 3);   // the 4 of hearts
        lay("waste2", 2, C, 3);       // the 4 of clubs
        Card* last = lay("reserve1", 1, C, 2);
        frames(1);
        return last;
    }

    // The side menu's layer when it supplies one, else the table's own.
    engine::Node* ownBlock() { return eng->canvas().findChild("img_winBlock"); }
    bool tableBlocked() {
        engine::Node* menuBlock = eng->canvas().findInTree("img_block");
        return ownBlock()->activeInHierarchy() || (menuBlock && menuBlock->activeInHierarchy());
    }
    bool panelUp() { return gm().panelShown(gm().panel_winner); }
    std::string winnerShown() { return textAt(gm().panel_winner, "img_back/txt_wellDone/txt_winner"); }
    std::string timeShown() { return textAt(gm().panel_winner, "img_back/img_time/txt_time"); }

    // The game clock shows `seconds` from the next frame on.
    void playFor(int seconds) {
        // Moves the start back instead of running frames: with 75, the clock reads as if play
        // began 75 s ago. Call it after layLastCard, whose own frame would otherwise count. The
        // drop's few frames add only a fraction of a second, which the whole-second results leave
        // out.
        gm().theTimeTheGameStarted = static_cast<float>(eng->time() - seconds);
        frames(1);
    }
};

TEST_F(LastCard, WinsAtTheDropOntoAFoundationAnExtraSlotOrTheOpponentsPileNotWhenItFliesBack) {
    struct {
        const char* target;  // the pile whose top card the last card is dropped on; nullptr: nothing
        bool wins;
    } cases[] = {{"slotRightSB", true}, {"extraLeftA", true}, {"waste2", true}, {nullptr, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.target ? c.target : "nothing");
        // Laid anew for every row, since the drop before it moved the card and may have ended the
        // game. The target's top card must be looked up afterwards, because this clears the board.
        Card* last = layLastCard();
        dropOn(last, c.target ? topCard(pile(c.target))->node() : nullptr);
        EXPECT_EQ(gm().winner, c.wins ? 1 : 0);
        EXPECT_EQ(panelUp(), c.wins);
        EXPECT_EQ(tableBlocked(), c.wins) << "the table takes no more input";
        if (c.wins)
            EXPECT_EQ(winnerShown(), "Player 1 has won.");
        else
            EXPECT_EQ(last->node()->parent(), &pile("reserve1"));
    }
}

// The totals and records start at values other than 0, so a duel that touched them would show.
// Only the time grows: 1000 + 75 = 1075. Here hasSaveNew0 is the duel's flag and hasSaveNew1 the
// solo game's.
TEST_F(LastCard, ADuelClearsOnlyItsOwnSaveFlagAndCountsOnlyThePlayingTime) {
    store().setInt("hasSaveNew0", 1);
    store().setInt("hasSaveNew1", 1);
    store().setInt("PlayedGames", 4);
    store().setInt("WonGames", 3);
    store().setInt("FewestMoves", 500);
    store().setInt("ShortestWinTime", 900);
    store().setInt("TimePlayed", 1000);
    Card* last = layLastCard();
    playFor(75);
    dropOn(last, topCard(pile("waste2"))->node());
    ASSERT_EQ(gm().winner, 1);
    // The default of -1 tells a flag written as 0 from a key that does not exist.
    EXPECT_EQ(store().getInt("hasSaveNew0", -1), 0);
    EXPECT_EQ(store().getInt("hasSaveNew1", -1), 1);
    EXPECT_EQ(store().getInt("PlayedGames", 0), 4);
    EXPECT_EQ(store().getInt("WonGames", 0), 3);
    EXPECT_EQ(store().getInt("FewestMoves", 0), 500);
    EXPECT_EQ(store().getInt("ShortestWinTime", 0), 900);
    EXPECT_EQ(store().getInt("TimePlayed", 0), 1075);
    EXPECT_EQ(timeShown(), "01:15");
}

TEST_F(LastCard, PlayerTwoWinsAtTheirOwnDropInADuel) {
    clearBoard();
    // Player 1 keeps this card, so only player 2 can run out.
    lay("hand1", 1, S, 12, false);
    lay("waste1", 1, C, 3);  // the 4 of clubs
    Card* last = lay("reserve2", 2, C, 2);
    // The constructor put player 1 on turn; the turn has to pass before player 2 can make the
    // drop.
    gm()._skipTurn(true);
    frames(2);
    dropOn(last, topCard(pile("waste1"))->node());
    EXPECT_EQ(gm().winner, 2);
    EXPECT_EQ(winnerShown(), "Player 2 has won.");
}

TEST_F(LastCard, TheWinnerTextIsFrenchOnAFrenchDevice) {
    // The table already exists at this point, so the winner's text must be chosen later than the
    // table's construction.
    eng->device().language = "fr";
    Card* last = layLastCard();
    dropOn(last, topCard(pile("slotRightSB"))->node());
    EXPECT_EQ(winnerShown(), "Joueur 1 a gagné.");
}

TEST_F(LastCard, AfterTheWinAPressOnAPlayableCardPicksNothingUp) {
    Card* last = layLastCard();
    Card* slotTop = topCard(pile("extraLeftA"));
    dropOn(last, topCard(pile("waste2"))->node());
    ASSERT_EQ(gm().winner, 1);
    frames(10);
    // The card itself still accepts touches, so the press below must be refused because the game
    // is over. Without this check the test could pass merely because the card was switched off.
    ASSERT_TRUE(slotTop->interactable());
    auto vp = eng->viewport();
    eng->input().pointerDown(0, vp.toWindow(slotTop->node()->worldPosition()));
    frames(2);
    EXPECT_EQ(gm().cardToMove, nullptr);
    eng->input().pointerUp(0, vp.toWindow(slotTop->node()->worldPosition()));
    frames(2);
}

TEST_F(LastCard, TheSideMenusBlockingLayerIsUsedWhenItOffersOneElseTheTablesOwn) {
    int blocked = 0;
    // With the hook set, the win calls it once and leaves the table's own layer off.
    gm().blockInput = [&] { ++blocked; };
    Card* last = layLastCard();
    dropOn(last, topCard(pile("slotRightSB"))->node());
    EXPECT_EQ(blocked, 1);
    EXPECT_FALSE(ownBlock()->activeInHierarchy());

    // Selects the fallback, and also keeps the hook from outliving `blocked`, which it captures by
    // reference.
    gm().blockInput = nullptr;
    last = layLastCard();
    dropOn(last, topCard(pile("slotRightSB"))->node());
    EXPECT_TRUE(ownBlock()->activeInHierarchy());
}

TEST_F(LastCard, AFinishedGameIsCountedOnce) {
    Card* last = layLastCard();
    dropOn(last, topCard(pile("slotRightSB"))->node());
    int played = store().getInt("TimePlayed", 0);
    // Sixty frames are one second, which gives a repeated count some time to add.
    frames(60);
    gm().showWinPanel();
    EXPECT_EQ(store().getInt("TimePlayed", 0), played);
}

// The same board and helpers in a solo game, where the person is player 1 and the computer player
// 2.
class SoloLastCard : public LastCard {
protected:
    SoloLastCard() : LastCard(true) {}
};

// The statistics read the game's own playing time, the figure the panel
// shows, whatever earlier games or the other mode left under "TimePlayedTemp"
// (the saves that follow the win may go on adding to it; nothing reads it
// again for this game).
TEST_F(SoloLastCard, ASoloWinCountsTheGameWithItsOwnMovesAndTime) {
    store().setInt("hasSaveNew1", 1);
    store().setInt("hasSaveNew0", 1);
    // A figure that would stand out if it were used: the total would become 100999 instead of 1000
    // + 125 = 1125.
    store().setInt("TimePlayedTemp", 99999);
    store().setInt("TimePlayed", 1000);
    Card* last = layLastCard();
    // Set after the board is laid and just before the drop, which adds one: 41 becomes 42.
    store().setInt("FewestMovesTemp", 41);
    playFor(125);
    dropOn(last, topCard(pile("slotRightSB"))->node());
    ASSERT_EQ(gm().winner, 1);
    EXPECT_EQ(timeShown(), "02:05");
    EXPECT_EQ(store().getInt("PlayedGames", 0), 1);
    EXPECT_EQ(store().getInt("WonGames", 0), 1);
    EXPECT_EQ(store().getInt("FewestMoves", 0), 42) << "the winning drop is a move too";
    EXPECT_EQ(store().getInt("ShortestWinTime", 0), 125);
    EXPECT_EQ(store().getInt("TimePlayed", 0), 1125);
    EXPECT_EQ(store().getInt("hasSaveNew1", -1), 0);
    EXPECT_EQ(store().getInt("hasSaveNew0", -1), 1);
}

// A minute behind the side menu is no playing time: the win panel and the
// statistics count the 10.5 s before it and the 5 s after. (The menu's
// question and the rules page stop the clock the same way: PaceTest.)
TEST_F(SoloLastCard, TheWinPanelsTimeLeavesOutTheTimeTheGameWasPaused) {
    menus::SideMenu& menu = *menus::SideMenu::instance;
    Card* last = layLastCard();
    // Restarts the clock so that laying the board does not count.
    playFor(0);
    // At 60 frames a second this is 10.5 s. With the 5 s after the pause it makes 15.5 s, shown as
    // 15; the spare half second absorbs the drop's own frames. Counting the 3600 frames behind the
    // menu would give 75 s or more.
    frames(10 * 60 + 30);
    menu._showSideMenu();
    frames(60 * 60);
    menu._hideSideMenu();
    frames(5 * 60);
    dropOn(last, topCard(pile("slotRightSB"))->node());
    ASSERT_EQ(gm().winner, 1);
    EXPECT_EQ(timeShown(), "00:15");
    EXPECT_EQ(store().getInt("ShortestWinTime", 0), 15);
    EXPECT_EQ(store().getInt("TimePlayed", 0), 15);
}

TEST_F(SoloLastCard, TheComputerWinsWhenItsPilesAreEmptyAtTheEndOfItsPass) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    store().setInt("hasSaveNew1", 1);
    // The test names no winner and the constructor left player 1 on turn, so player 2 has to be
    // found from its empty piles.
    gm().showWinPanel();  // as the computer calls it, with no card held
    EXPECT_EQ(gm().winner, 2);
    EXPECT_EQ(winnerShown(), "Player 2 has won.");
    EXPECT_EQ(store().getInt("PlayedGames", 0), 1);
    EXPECT_EQ(store().getInt("WonGames", 0), 0);
    EXPECT_EQ(store().getInt("FewestMoves", 0), 0);
    EXPECT_EQ(store().getInt("hasSaveNew1", -1), 0);
}

// A stored 0 means no record yet, not a record of zero. The two records are judged separately:
// against 100 moves and 250 s, a win in 90 moves and 300 s replaces only the first.
TEST(GameStatistics, RecordsAreReplacedOnlyBySmallerValues) {
    struct {
        int oldMoves, oldTime, moves, time, newMoves, newTime;
    } cases[] = {
        {0, 0, 90, 300, 90, 300},        // the first win sets both records
        {100, 400, 90, 300, 90, 300},    // better on both
        {80, 250, 90, 300, 80, 250},     // worse on both
        {100, 250, 90, 300, 90, 250},    // fewer moves, slower
        {90, 300, 90, 300, 90, 300},     // equal
    };
    for (auto& c : cases) {
        engine::KeyValueStore store("");
        store.setInt("FewestMoves", c.oldMoves);
        store.setInt("ShortestWinTime", c.oldTime);
        store.setInt("FewestMovesTemp", c.moves);
        store.setInt("TimePlayedTemp", c.time);
        // The moves are taken as stored, 90 staying 90; the extra move for the winning drop in the
        // table tests is added before this call.
        countFinishedGame(store, true, 1);
        EXPECT_EQ(store.getInt("FewestMoves", -1), c.newMoves) << c.oldMoves;
        EXPECT_EQ(store.getInt("ShortestWinTime", -1), c.newTime) << c.oldTime;
    }
}

// A lost solo game counts as played but sets no record, and a duel changes only the time. That
// total is 50 + 300 = 350 in all four rows.
TEST(GameStatistics, OnlySoloGamesArePlayedOrWonAndEveryGameAddsItsTime) {
    struct {
        bool solo;
        int winner, played, won, fewest;
    } cases[] = {{true, 1, 1, 1, 90}, {true, 2, 1, 0, 0}, {false, 1, 0, 0, 0}, {false, 2, 0, 0, 0}};
    for (auto& c : cases) {
        engine::KeyValueStore store("");
        store.setInt("FewestMovesTemp", 90);
        store.setInt("TimePlayedTemp", 300);
        store.setInt("TimePlayed", 50);
        countFinishedGame(store, c.solo, c.winner);
        EXPECT_EQ(store.getInt("PlayedGames", 0), c.played);
        EXPECT_EQ(store.getInt("WonGames", 0), c.won);
        EXPECT_EQ(store.getInt("FewestMoves", 0), c.fewest);
        EXPECT_EQ(store.getInt("TimePlayed", 0), 350);
    }
}

// The win panel of a solo game names the winner from the person's side,
// shows the moves and marks "New record" beside each record the win beat: a
// record that existed and is now smaller. A duel and a computer win beat none.
TEST_F(SoloLastCard, TheWinPanelNamesTheWinnerAndMarksOnlyRecordsActuallyBeaten) {
    struct {
        bool duel;
        int fewest, shortest;  // records before the game; 0 = none
        bool movesBadge, timeBadge;
    } cases[] = {
        {false, 0, 0, false, false},        // a first win sets records, beats none
        {false, 500, 9999, true, true},     // 42 moves in 125 s
        {false, 30, 9999, false, true},     // fewer moves on record
        {false, 42, 125, false, false},     // equal is not beaten
        {true, 500, 9999, false, false},    // a duel keeps no records
    };
    auto shown = [this](const char* path) { return gm().panel_winner->find(path)->activeSelf(); };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "duel " << c.duel << " records " << c.fewest << " " << c.shortest);
        // One table serves both modes, so the flag is switched for each row.
        gm().isSolo = !c.duel;
        // Written again for each row, because the previous row's win may have replaced the
        // records.
        store().setInt("FewestMoves", c.fewest);
        store().setInt("ShortestWinTime", c.shortest);
        Card* last = layLastCard();
        store().setInt("FewestMovesTemp", 41);
        playFor(125);
        dropOn(last, topCard(pile("slotRightSB"))->node());
        ASSERT_EQ(gm().winner, 1);
        EXPECT_EQ(textAt(gm().panel_winner, "img_back/txt_winTitle"), c.duel ? "" : "You won!");
        EXPECT_EQ(winnerShown(), "Player 1 has won.") << "the winner text stays";
        EXPECT_EQ(textAt(gm().panel_winner, "img_back/txt_moves"), "Moves: 42");
        EXPECT_EQ(shown("img_back/img_recordMoves"), c.movesBadge);
        EXPECT_EQ(shown("img_back/img_recordTime"), c.timeBadge);
    }
}

TEST_F(SoloLastCard, AComputerWinIsNamedAndShowsNoRecordAndNoCelebration) {
    // Records so high that a short game would be under both, so the missing badges are due to who
    // won.
    store().setInt("FewestMoves", 500);
    store().setInt("ShortestWinTime", 9999);
    clearBoard();
    lay("hand1", 1, S, 12, false);
    gm().showWinPanel();
    ASSERT_EQ(gm().winner, 2);
    EXPECT_EQ(textAt(gm().panel_winner, "img_back/txt_winTitle"), "The computer won");
    EXPECT_FALSE(gm().panel_winner->find("img_back/img_recordMoves")->activeSelf());
    EXPECT_FALSE(gm().panel_winner->find("img_back/img_recordTime")->activeSelf());
    frames(3);
    EXPECT_FALSE(gm().panel_winner->findChild("img_celebration")->get<WinCelebration>()->running());
}

// The box pops open as the game's popups do; the person's win celebrates
// until a press, which the panel's buttons still receive.
TEST_F(SoloLastCard, TheWinPanelPopsOpenAndACelebrationRunsUntilAPress) {
    Card* last = layLastCard();
    dropOn(last, topCard(pile("slotRightSB"))->node());
    ASSERT_EQ(gm().winner, 1);
    engine::Node* box = gm().panel_winner->findChild("img_back");
    EXPECT_FLOAT_EQ(box->scale().x, 1.0f) << "the drop's frames cover the popup's 0.1 s";
    auto* party = gm().panel_winner->findChild("img_celebration")->get<WinCelebration>();
    EXPECT_TRUE(party->running());
    frames(20);
    EXPECT_GT(party->cardsInTheAir(), 0);
    engine::Node* replay = gm().panel_winner->find("img_back/btn_replay");
    EXPECT_EQ(engine::Input::pressTarget(eng->canvas(), replay->worldPosition()), replay->get<engine::Button>())
        << "the celebration takes no presses";
    // Pressing is enough: the pointer is never released, yet one frame later the celebration has
    // stopped and its flying cards are gone.
    eng->input().pointerDown(0, eng->viewport().toWindow({0, -600}));
    frames(1);
    EXPECT_FALSE(party->running());
    EXPECT_EQ(party->cardsInTheAir(), 0);
}

TEST_F(LastCard, TheWinPanelBoxScalesFromNothingInAPopupsTime) {
    Card* last = layLastCard();
    // Does the drop by hand, because dropOn runs frames of its own and the box would be fully open
    // by the time it could be measured.
    gm().cardToMove = last;
    last->colliders = topCard(pile("slotRightSB"))->node()->handle();
    gm().placeCard(*last, last->actualParent);
    gm().cardToMove = nullptr;
    engine::Node* box = gm().panel_winner->findChild("img_back");
    EXPECT_FLOAT_EQ(box->scale().x, 0.0f);
    // Three frames are 0.05 s, half of the popup's 0.1 s; five more make about 0.13 s, past its
    // end.
    frames(3);
    EXPECT_GT(box->scale().x, 0.0f);
    EXPECT_LT(box->scale().x, 1.0f);
    frames(5);
    EXPECT_FLOAT_EQ(box->scale().x, 1.0f);
}

namespace {

enum class Mode { Solo, Duel, Match };

// One row of expected texts, for the fault panel and the win panel alike. In every row either the
// greeting or the title carries the message: where a greeting is given the title is empty, and
// where it is hidden the title has text.
struct PanelTexts {
    const char* what;
    Mode mode;
    bool french;
    int winner;
    const char* greeting;  // nullptr: hidden
    const char* title;
    const char* winnerLine;
    const char* againButton;  // the button beside the menu's
    int offender;             // the player on turn when a fault is called
    const char* reason;       // of fault 1
    const char* turnPasses;
    bool celebrates;          // only a winner at this device
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PanelTexts. Without it, a failing row would be printed as raw bytes.
void PrintTo(const PanelTexts& c, std::ostream* os) { *os << c.what; }

// The local games keep their texts; a match speaks to the player of this device (player 1 on its table).
const PanelTexts kPanelTexts[] = {
    {"solo", Mode::Solo, false, 1, nullptr, "You won!", "Player 1 has won.", "btn_replay", 1,
     "You can move the reserve card onto the foundation.", "The turn passes to the computer.", true},
    {"solo fr", Mode::Solo, true, 1, nullptr, "Vous avez gagné !", "Joueur 1 a gagné.", "btn_replay", 1,
     "Vous pouvez déplacer la carte de réserve sur la fondation.", "Le tour passe à l'ordinateur.", true},
    {"local duel", Mode::Duel, false, 2, "Well done!", "", "Player 2 has won.", "btn_replay", 2,
     "You can move the reserve card onto the foundation.", "The turn passes to player 1.", true},
    {"local duel fr", Mode::Duel, true, 2, "Félicitations", "", "Joueur 2 a gagné.", "btn_replay", 2,
     "Vous pouvez déplacer la carte de réserve sur la fondation.", "Le tour passe au joueur 1.", true},
    {"match won", Mode::Match, false, 1, "Well done!", "", "You have won!", "btn_newMatch", 1,
     "You can move the reserve card onto the foundation.", "The turn passes to your opponent.", true},
    {"match won fr", Mode::Match, true, 1, "Félicitations", "", "Vous avez gagné !", "btn_newMatch", 1,
     "Vous pouvez déplacer la carte de réserve sur la fondation.", "Le tour passe à votre adversaire.", true},
    {"match lost", Mode::Match, false, 2, nullptr, "Match over", "Your opponent has won.", "btn_newMatch", 2,
     "Your opponent could have moved the reserve card onto the foundation.", "The turn passes to you.", false},
    {"match lost fr", Mode::Match, true, 2, nullptr, "Partie terminée", "Votre adversaire a gagné.", "btn_newMatch", 2,
     "Votre adversaire pouvait déplacer la carte de réserve sur la fondation.", "Le tour vous revient.", false},
};

class PanelTextsOfEachMode : public TableFixture, public ::testing::WithParamInterface<PanelTexts> {
protected:
    // GetParam is static, so it may be called before the base classes are constructed. A match is
    // set up as a game that is not solo and has a remote.
    PanelTextsOfEachMode() : TableFixture(GetParam().mode == Mode::Solo) {
        gm().playHook = nullptr;
        if (GetParam().mode == Mode::Match) gm().remote = &otherDevice;
        eng->device().language = GetParam().french ? "fr" : "en";
    }
    // otherDevice is a member and is destroyed before TableFixture's destructor runs, so the game
    // must let go of the pointer first.
    ~PanelTextsOfEachMode() override { gm().remote = nullptr; }
    engine::Node* inPanel(engine::Node* panel, const char* path) { return panel->find(path); }
    std::string textIn(engine::Node* panel, const char* path) { return inPanel(panel, path)->get<engine::Text>()->text; }
    testsupport::NoOtherDevice otherDevice;  // whether a match is on is all these texts ask
};

TEST_P(PanelTextsOfEachMode, FaultAndWinPanelsSayWhatHappenedToWhom) {
    const PanelTexts& c = GetParam();
    gm().playerNo = c.offender;
    gm()._showQuandel(true);
    gm()._setReason(1);
    frames(2);
    EXPECT_EQ(textIn(gm().panel_quandel, "txt_reason"), c.reason);
    EXPECT_EQ(textIn(gm().panel_quandel, "txt_turnPasses"), c.turnPasses);
    gm().panel_quandel->setActive(false);

    lay("slotRightSA", 1, H, 0);  // a card for the celebration to throw
    // Naming the winner directly spares the row from playing the game to its end.
    gm().winner = c.winner;
    gm().showWinPanel();
    frames(2);
    engine::Node* panel = gm().panel_winner;
    auto* greeting = inPanel(panel, "img_back/txt_wellDone")->get<engine::Text>();
    // Hidden means fully transparent here, not inactive: txt_winner is a child of this node, and
    // deactivating the greeting would take the winner's line down with it.
    EXPECT_EQ(greeting->color.a > 0, c.greeting != nullptr);
    if (c.greeting) {
        EXPECT_EQ(greeting->text, c.greeting);
    }
    EXPECT_EQ(textIn(panel, "img_back/txt_winTitle"), c.title);
    EXPECT_EQ(textIn(panel, "img_back/txt_wellDone/txt_winner"), c.winnerLine);
    // Checks both ways: the expected button is visible and the other one is not. A match offers
    // btn_newMatch in place of btn_replay.
    for (const char* button : {"btn_replay", "btn_newMatch"})
        EXPECT_EQ(inPanel(panel, (std::string("img_back/") + button).c_str())->activeInHierarchy(),
                  std::string(button) == c.againButton)
            << button;
    EXPECT_TRUE(inPanel(panel, "img_back/btn_toMenu")->activeInHierarchy());
    EXPECT_EQ(inPanel(panel, "img_celebration")->get<WinCelebration>()->running(), c.celebrates);
}

INSTANTIATE_TEST_SUITE_P(SoloDuelMatch, PanelTextsOfEachMode, ::testing::ValuesIn(kPanelTexts), [](const auto& info) {
    std::string name = info.param.what;
    // GoogleTest allows only letters, digits and underscores in these names, and they must be
    // unique: "local duel fr" becomes "local_duel_fr". The cast keeps isalnum defined for
    // characters with a negative value.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
