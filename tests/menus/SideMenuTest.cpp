/*
 * Drives the game scene's side menu through its named handlers and the engine's hit test, then
 * reads back the panel's position, the lit highlight, the dialog's question and the flags in the
 * store. Each test starts on a table dealt with isSolo at 0, and tests that need the other mode
 * open the table again. Slides take time, so frames() or seconds() must run before an end position
 * is read. A scene load asked for by a handler is likewise carried out by a later frame, so the
 * store is checked first and the scene name after eng->frame().
 */
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/Input.h"
#include "menus/ShareText.h"
#include "menus/SideMenu.h"
#include "support/NoOtherDevice.h"
#include "table/GameManager.h"

using menus::SideMenu;

class SideMenuTest : public MenusFixture {
protected:
    SideMenuTest() { openTable(false); }
    // Both mode keys go into the store before the scene opens, so the table comes up in the wanted
    // mode. It can be called again within a test, which then works on a newly dealt table.
    void openTable(bool solo) {
        store().setInt("isSolo", solo ? 1 : 0);
        store().setInt("LoadSolo", solo ? 1 : 0);
        open("gameScene");
        frames(70);  // the deal
    }
    // Looked up through the static instance on each call, so no reference to the menu of an
    // earlier scene is kept when a test reopens the table.
    SideMenu& menu() { return *SideMenu::instance; }
    float menuX() { return menu().img_background->position().x; }
    // Collects the index of every lit entry, not just the first, so comparing with a one-element
    // vector also proves that no second highlight is on.
    std::vector<std::size_t> highlights() {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < menu().selected.size(); ++i)
            if (menu().selected[i]->activeSelf()) out.push_back(i);
        return out;
    }
    engine::Button& dialogButton(const char* path) { return *menu().img_areYouSure->find(path)->get<engine::Button>(); }
    std::string question() { return menu().img_areYouSure->find("img_back/txt_2")->get<engine::Text>()->text; }
    // Asks the hit test what a press at the node's position would reach, without pressing. The
    // answer is another control or null when something lies over the node, which is how the tests
    // see a layer blocking it.
    engine::Selectable* pressTargetAt(const std::string& name) {
        return engine::Input::pressTarget(eng->canvas(), node(name).worldPosition());
    }
};

TEST_F(SideMenuTest, MenuButtonOpensAfterTheSlideAndClosesOnTheNextPress) {
    EXPECT_LE(menu().img_background->worldRect().right(), -360) << "closed: wholly off the table's left edge";
    call("_showSideMenu");
    EXPECT_TRUE(menu().img_block->activeSelf());
    EXPECT_EQ(highlights(), std::vector<std::size_t>{0});
    // The panel rests at x = 0 when closed and at 300 when open, so a value strictly between the
    // two shows the slide is still under way for the press that follows.
    frames(3);
    EXPECT_GT(menuX(), 0);
    EXPECT_LT(menuX(), 300);
    call("_showSideMenu");  // during the slide: opens again rather than closing
    seconds(0.1);
    EXPECT_FLOAT_EQ(menuX(), 300);
    EXPECT_TRUE(menu().img_block->activeSelf());
    EXPECT_GE(menu().img_background->worldRect().left(), -360) << "open: wholly on the table";

    call("_showSideMenu");
    // The blocking layer goes at once on closing, while the panel still needs its 0.1 s to slide
    // back to 0.
    EXPECT_FALSE(menu().img_block->activeSelf());
    seconds(0.1);
    EXPECT_FLOAT_EQ(menuX(), 0);
    EXPECT_EQ(highlights(), std::vector<std::size_t>{0});
}

TEST_F(SideMenuTest, BlockingLayerTakesTheTableButNotTheMenuButtonOrTheWinPanel) {
    // Shows that the button can be reached to begin with; without this the null after showBlock()
    // would prove nothing.
    ASSERT_NE(pressTargetAt("passPlayer1"), nullptr);
    menu().showBlock();
    EXPECT_EQ(pressTargetAt("passPlayer1"), nullptr);
    EXPECT_EQ(pressTargetAt("btn_sideMenu"), node("btn_sideMenu").get<engine::Button>());
    node("panel_winner").setActive(true);
    EXPECT_EQ(pressTargetAt("btn_replay"), node("btn_replay").get<engine::Button>());
}

TEST_F(SideMenuTest, TheTableShowsTheSideMenusBlockingLayerForItsWinPanel) {
    // The table reaches the side menu only through this hook, so the test stops here if it is not
    // set rather than call it on the next line.
    ASSERT_TRUE(table::GameManager::instance && table::GameManager::instance->blockInput);
    table::GameManager::instance->blockInput();
    EXPECT_TRUE(menu().img_block->activeSelf());
}

// The fault and win panels wait for their own buttons: the menu button does
// nothing over them, and a menu that was open when the game ended closes.
TEST_F(SideMenuTest, MenuButtonDoesNothingWhileTheFaultOrWinPanelIsUp) {
    for (const char* panel : {"panel_quandel", "panel_winner"}) {
        node(panel).setActive(true);
        frames(1);
        EXPECT_EQ(pressTargetAt("btn_sideMenu"), nullptr) << panel;
        // Calling the handler directly goes past the hit test, so this checks that the handler
        // itself refuses, not only that the button is covered.
        call("_showSideMenu");
        seconds(0.2);
        EXPECT_FLOAT_EQ(menuX(), 0) << panel;
        EXPECT_FALSE(menu().img_block->activeSelf()) << panel;
        // Lowering the panel must give the button back, and it also leaves the table clear for the
        // second panel's round.
        node(panel).setActive(false);
        frames(1);
        EXPECT_NE(pressTargetAt("btn_sideMenu"), nullptr) << panel;
    }
    call("_showSideMenu");
    call("_rules");
    seconds(0.2);
    // With the menu open and the rules showing, this one call has to close both and still leave
    // the blocking layer up.
    table::GameManager::instance->blockInput();  // what the win shows
    seconds(0.2);
    EXPECT_FLOAT_EQ(menuX(), 0);
    EXPECT_FALSE(menu().panel_help->activeSelf());
    EXPECT_TRUE(menu().img_block->activeSelf());
}

TEST_F(SideMenuTest, NoOnTheQuitQuestionThenYesOnTheRestartQuestionRestarts) {
    // Both flags start at 1 so that the restart shows which one it clears: the table was opened
    // with isSolo at 0, so only hasSaveNew0 may drop to 0.
    store().setInt("hasSaveNew0", 1);
    store().setInt("hasSaveNew1", 1);
    call("_showSideMenu");
    seconds(0.2);

    call("_mainMenu");
    EXPECT_TRUE(menu().img_areYouSure->activeSelf());
    EXPECT_EQ(question(), "You want to quit?");
    EXPECT_EQ(highlights(), std::vector<std::size_t>{1});
    dialogButton("img_back/img_no/btn_txt_no").click();
    EXPECT_FALSE(menu().img_areYouSure->activeSelf());
    EXPECT_TRUE(menu().isOpen());
    // Answering No leaves the menu open with the quit item still lit; the highlight does not fall
    // back to 0.
    EXPECT_EQ(highlights(), std::vector<std::size_t>{1});

    call("_replayTheGame");
    EXPECT_EQ(question(), "You want to restart the game?");
    EXPECT_EQ(highlights(), std::vector<std::size_t>{2});
    dialogButton("img_back/img_yes/btn_txt_yes").click();
    // The default of -1 tells a flag written as 0 from a key that is absent.
    EXPECT_EQ(store().getInt("hasSaveNew0", -1), 0);
    EXPECT_EQ(store().getInt("hasSaveNew1", -1), 1);
    eng->frame();
    EXPECT_EQ(eng->sceneName(), "gameScene");
    EXPECT_EQ(eng->sceneIndex(), 2);
}

TEST_F(SideMenuTest, RestartClearsOnlyTheFlagOfTheModeOnTheTable) {
    struct Case {
        bool solo;
        const char* cleared;
        const char* kept;
    };
    for (const Case& c : std::vector<Case>{{true, "hasSaveNew1", "hasSaveNew0"}, {false, "hasSaveNew0", "hasSaveNew1"}}) {
        openTable(c.solo);
        // Set once the table is open, so nothing that opening or dealing writes to these keys can
        // decide the result.
        store().setInt("hasSaveNew0", 1);
        store().setInt("hasSaveNew1", 1);
        call("_replayTheGame");
        dialogButton("img_back/img_yes/btn_txt_yes").click();
        EXPECT_EQ(store().getInt(c.cleared, -1), 0) << c.cleared;
        EXPECT_EQ(store().getInt(c.kept, -1), 1) << c.kept;
        EXPECT_EQ(store().getInt("isSolo", -1), c.solo ? 1 : 0);
    }
}

// Restarting a match on one device would open a local duel over that
// game's save: on a match table the item is greyed and asks nothing.
TEST_F(SideMenuTest, AMatchTableOffersNoRestartAndKeepsTheLocalDuelsSave) {
    testsupport::NoOtherDevice otherDevice;
    store().setInt("hasSaveNew0", 1);
    auto& restartItem = *node("btn_item1").get<engine::Button>();
    // The match comes first and the local duel second on the same table, so the item must also
    // turn back to normal, not only turn grey.
    for (bool match : {true, false}) {
        SCOPED_TRACE(match ? "match" : "local duel");
        table::GameManager::instance->remote = match ? &otherDevice : nullptr;
        call("_showSideMenu");
        seconds(0.2);
        EXPECT_EQ(restartItem.interactable, !match);
        EXPECT_EQ(node("txt_item1").get<engine::Text>()->color.a < 1, match);
        // Called past the greyed button, so the handler itself must decline to ask during a match.
        call("_replayTheGame");
        EXPECT_EQ(menu().img_areYouSure->activeSelf(), !match);
        menu()._disableAreYouSure();
        call("_hideSideMenu");
        seconds(0.2);
    }
    // remote is a bare pointer to an object local to this test, and the table outlives the test
    // body, so it must not be left pointing there.
    table::GameManager::instance->remote = nullptr;
    EXPECT_EQ(store().getInt("hasSaveNew0", -1), 1);
    EXPECT_EQ(eng->sceneName(), "gameScene");
}

TEST_F(SideMenuTest, QuitAndTheWithoutPopUpExitsKeepTheSaveFlags) {
    struct Case {
        const char* handler;
        bool confirm;
        const char* scene;
    };
    for (const Case& c : std::vector<Case>{{"_mainMenu", true, "menuScene"},
                                           {"_goToMenuWithoutPopUp", false, "menuScene"},
                                           {"_replayTheGameWithoutPopUp", false, "gameScene"}}) {
        openTable(true);
        store().setInt("hasSaveNew0", 1);
        store().setInt("hasSaveNew1", 1);
        call(c.handler);
        if (c.confirm) dialogButton("img_back/img_yes/btn_txt_yes").click();
        // Read before the frame that carries out the load, so the values are those the handler
        // left and not something the next scene wrote.
        EXPECT_EQ(store().getInt("hasSaveNew1", -1), 1) << c.handler;
        EXPECT_EQ(store().getInt("hasSaveNew0", -1), 1) << c.handler;
        eng->frame();
        EXPECT_EQ(eng->sceneName(), c.scene) << c.handler;
    }
}

TEST_F(SideMenuTest, CloseButtonOnlyHidesTheDialogAndAnUnknownTaskChangesNothing) {
    call("_replayTheGame");
    dialogButton("img_back/btn_exit").click();
    EXPECT_FALSE(menu().img_areYouSure->activeSelf());
    EXPECT_FALSE(eng->sceneLoadPending());

    // No task has the number 3, so the question and the Yes handler of the earlier restart request
    // must stand. Comparing the whole handler list also shows that none was added beside it.
    menu().setAreYouSure(3);
    EXPECT_EQ(question(), "You want to restart the game?");
    EXPECT_EQ(dialogButton("img_back/img_yes/btn_txt_yes").handlerNames(), std::vector<std::string>{"restart"});
}

TEST_F(SideMenuTest, FrenchDeviceGetsFrenchQuestionsAndShareText) {
    // Changed after the scene has opened, so the questions must be chosen when they are asked
    // rather than when the scene loads.
    eng->device().language = "fr";
    call("_replayTheGame");
    EXPECT_EQ(question(), "Etes-vous sûre de vouloir recommencer?");
    call("_mainMenu");
    EXPECT_EQ(question(), "Etes-vous sûre de vouloir quitter?");
    const std::string ios = "https://apps.apple.com/app/quandel/id0000000000";
    const std::string android = "https://play.google.com/store/apps/details?id=com.orvenne.quandel";
    EXPECT_EQ(menus::shareText(true),
              "Hey, je viens juste de gagner une partie de Quandel! Viens voir ça " + ios + " ou " + android);
    EXPECT_EQ(menus::shareText(false), "Hey, I just won a Quandel game! Check this out! " + ios + " or " + android);
}

TEST_F(SideMenuTest, RulesOpenAtTheTopAfterBeingScrolledDown) {
    call("_rules");
    EXPECT_TRUE(shown("panel_help"));
    EXPECT_EQ(highlights(), std::vector<std::size_t>{5});
    auto* view = node("Scroll").get<engine::ScrollView>();
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    // A normalized position of 1 is the top of the text, so scrolling down has to bring it below
    // 1; otherwise the reset checked at the end would pass unearned.
    view->scrollBy(400);
    EXPECT_LT(view->verticalNormalizedPosition(), 1);

    call("_showHideHelp", {false});
    EXPECT_FALSE(shown("panel_help"));
    call("_rules");
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
}

TEST_F(SideMenuTest, ShareWaitsForTheEndOfTheFrameAndReportsAFailedWrite) {
    ScopedEnv home("HOME", dataDir.string());  // no pictures folder: the data folder is used
    ScopedEnv config("XDG_CONFIG_HOME", (dataDir / "config").string());
    call("_share");  // the null platform cannot write a picture
    // The handler itself shows and copies nothing yet; notice and clipboard are filled by the
    // frame that follows.
    EXPECT_FALSE(shown("txt_shareNotice"));
    EXPECT_TRUE(nullPlatform->clipboard.empty());
    eng->frame();
    EXPECT_TRUE(shown("txt_shareNotice"));
    std::string notice = text("txt_notice");
    // rfind with position 0 is a prefix test, which leaves the rest of the file name open.
    EXPECT_EQ(notice.rfind("Could not save the screenshot Quandel-", 0), 0u) << notice;
    EXPECT_NE(notice.find(dataDir.string()), std::string::npos) << notice;
    // The share text reaches the clipboard even though the picture could not be written.
    EXPECT_EQ(nullPlatform->clipboard, menus::shareText(false));
    bool loggedFailure = false;
    for (auto& l : logLines) loggedFailure |= l.rfind("Screenshot could not be written: ", 0) == 0;
    EXPECT_TRUE(loggedFailure);
    seconds(4.1);
    EXPECT_FALSE(shown("txt_shareNotice"));
}
