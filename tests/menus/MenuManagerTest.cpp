/*
 * Checks the splash and main menu by calling their handlers by name, running a counted number of
 * frames, and reading back the nodes, the store and the platform. Handlers write preferences at
 * once, while popup scaling and scene loads need further frames, so many checks depend on exactly
 * when they are made. Stored values are often set to the opposite of the expected result first, or
 * read with an impossible fallback, so that a write that never happened shows up.
 */
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "menus/MenuManager.h"

namespace {
const std::string kStorePage = "https://play.google.com/store/apps/details?id=com.orvenne.quandel";
}

TEST_F(MenusFixture, SplashShowsForOneFrameThenTheMenuLoads) {
    open("splashScene");
    EXPECT_EQ(eng->sceneName(), "splashScene");
    // A scene load is carried out by the frame after the request. The first frame, inside open,
    // shows the splash, the second asks for the menu, and the third switches to it.
    eng->frame();  // the 0 s wait ends: the menu is requested
    EXPECT_EQ(eng->sceneName(), "splashScene");
    EXPECT_TRUE(eng->sceneLoadPending());
    eng->frame();
    EXPECT_EQ(eng->sceneName(), "menuScene");
    EXPECT_EQ(eng->sceneIndex(), 1);
}

TEST_F(MenusFixture, FirstStartWritesBothPreferencesOnAndEveryChangeIsWrittenAtOnce) {
    open("menuScene");
    auto* sounds = node("toggle_sounds").get<engine::Toggle>();
    auto* notifications = node("toggle_not").get<engine::Toggle>();
    // The fallback of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(store().getInt("AllowSounds", -1), 1);
    EXPECT_EQ(store().getInt("AllowNotifications", -1), 1);
    EXPECT_TRUE(sounds->isOn());
    EXPECT_TRUE(notifications->isOn());

    sounds->setIsOn(false);
    EXPECT_EQ(store().getInt("AllowSounds", -1), 0);
    // Switching off and on again ends at 1 while the sounds key stays 0, so each toggle writes its
    // own key.
    notifications->setIsOn(false);
    notifications->setIsOn(true);
    EXPECT_EQ(store().getInt("AllowNotifications", -1), 1);
    EXPECT_EQ(store().getInt("AllowSounds", -1), 0);
}

TEST_F(MenusFixture, StoredPreferencesSetTheTogglesAndAreNotRewritten) {
    store().setInt("AllowSounds", 0);
    store().setInt("AllowNotifications", 7);  // anything but 0 is on
    open("menuScene");
    EXPECT_FALSE(node("toggle_sounds").get<engine::Toggle>()->isOn());
    EXPECT_TRUE(node("toggle_not").get<engine::Toggle>()->isOn());
    EXPECT_EQ(store().getInt("AllowSounds", -1), 0);
    // A 7 that stayed 7 shows that setting the toggle from the store did not run its change
    // handler, which would have written 1.
    EXPECT_EQ(store().getInt("AllowNotifications", -1), 7);
}

TEST_F(MenusFixture, PopupBoxGrowsInATenthOfASecondAndShrinksBeforeThePanelHides) {
    open("menuScene");
    engine::Node& panel = node("panel_statistics");
    engine::Node& box = *panel.child(0);

    call("_showStats");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(box.scale().x, 0);
    // Three frames are 0.05 s, halfway through the 0.1 s animation, so the scale must lie strictly
    // between 0 and 1. The six frames of seconds(0.1) then take it past the end.
    frames(3);
    EXPECT_GT(box.scale().x, 0);
    EXPECT_LT(box.scale().x, 1);
    seconds(0.1);
    EXPECT_FLOAT_EQ(box.scale().x, 1);

    call("_hideStats");
    frames(3);
    // The panel has to stay active while the box shrinks; hiding it at once would cut the closing
    // animation short.
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_LT(box.scale().x, 1);
    seconds(0.1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FLOAT_EQ(box.scale().x, 0);

    // Opening again shows that the closed state, with scale 0 and an inactive panel, is fully
    // undone.
    call("_showStats");
    seconds(0.15);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(box.scale().x, 1);
}

TEST_F(MenusFixture, EveryMenuHandlerLogsItsLineBeforeItActs) {
    struct Case {
        const char* handler;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{{"_playButton", "Play button."},
                                           {"_closePlay", "Close play button."},
                                           {"_playSolo", "Play solo."},
                                           {"_playDuel", "Play duel."},
                                           {"_showStats", "Show stats."},
                                           {"_hideStats", "Hide stats"},
                                           {"_showSettings", "Show settings."},
                                           {"_hideSettings", "Hide settings."},
                                           {"_rateYes", "Rate yes."},
                                           {"_rateNo", "Rate no."},
                                           {"_rateNever", "Rate never."},
                                           {"_resetScores", "Reset scores."},
                                           {"_showLeaderboard", "Show leaderboard."}}) {
        // The menu is loaded afresh for each handler, since some leave it or open a popup. The log
        // is cleared after loading, so its front is the handler's own first line.
        open("menuScene");
        logLines.clear();
        call(c.handler);
        ASSERT_FALSE(logLines.empty()) << c.handler;
        EXPECT_EQ(logLines.front(), c.line) << c.handler;
    }
}

TEST_F(MenusFixture, RatingAnswersHideThePromptAndOnlyYesOpensTheStorePage) {
    struct Case {
        const char* handler;
        int neverRateAfter;
        bool opensStore;
    };
    for (const Case& c : std::vector<Case>{{"_rateYes", 1, true}, {"_rateNo", 0, false}, {"_rateNever", 1, false}}) {
        // Five played games with NeverRate at 0 bring the prompt up when the menu opens. Both are
        // set again each round because the answers change NeverRate.
        store().setInt("PlayedGames", 5);
        store().setInt("NeverRate", 0);
        nullPlatform->opened.clear();
        open("menuScene");
        ASSERT_TRUE(shown("ratePanel")) << c.handler;
        call(c.handler);
        EXPECT_FALSE(shown("ratePanel")) << c.handler;
        EXPECT_EQ(store().getInt("NeverRate", -1), c.neverRateAfter) << c.handler;
        EXPECT_EQ(nullPlatform->opened, c.opensStore ? std::vector<std::string>{kStorePage} : std::vector<std::string>{})
            << c.handler;
    }
    // The last round left NeverRate at 1 and opened nothing, so the one page listed comes from
    // this call, which ignores the refusal.
    call("_rateApp");
    EXPECT_EQ(nullPlatform->opened, std::vector<std::string>{kStorePage});
}

TEST_F(MenusFixture, PlaySoloAndDuelWriteTheModeAndLoadTheTableByIndex) {
    for (bool solo : {true, false}) {
        // Both mode keys start at the opposite value and the move count at 9, so each expected
        // value must really have been written.
        store().setInt("isSolo", solo ? 0 : 1);
        store().setInt("LoadSolo", solo ? 0 : 1);
        store().setInt("FewestMovesTemp", 9);
        open("menuScene");
        call("_playButton");
        call(solo ? "_playSolo" : "_playDuel");
        EXPECT_FALSE(node("newGame").activeSelf()) << "hidden at once, without the closing animation";
        EXPECT_EQ(store().getInt("isSolo", -1), solo ? 1 : 0);
        EXPECT_EQ(store().getInt("LoadSolo", -1), solo ? 1 : 0);
        EXPECT_EQ(store().getInt("FewestMovesTemp", -1), 0);
        // The load is only requested so far; the next frame brings the table in.
        EXPECT_EQ(eng->sceneName(), "menuScene");
        eng->frame();
        EXPECT_EQ(eng->sceneIndex(), 2);
        EXPECT_EQ(eng->sceneName(), "gameScene");
    }
}

TEST_F(MenusFixture, MenuPopupsLieAboveEveryOtherLayoutOfTheScreen) {
    open("menuScene");
    engine::Node& canvas = eng->canvas();
    std::size_t n = canvas.childCount();
    std::vector<std::string> top;
    // Later children are drawn over earlier ones, so the last five are the topmost. The canvas
    // must have at least five children for n - 5 to hold.
    for (std::size_t i = n - 5; i < n; ++i) top.push_back(canvas.child(i)->name());
    EXPECT_EQ(top, (std::vector<std::string>{"panel_help", "newGame", "panel_statistics", "panel_settings", "ratePanel"}));
}

TEST_F(MenusFixture, TheLevelButtonSwitchesTheComputersStoredLevelAndNamesIt) {
    open("menuScene");
    call("_showSettings");
    seconds(0.2);
    EXPECT_EQ(text("txt_btn_computerLevel"), "Level: normal");
    call("_toggleComputerLevel");
    // The label is read after a frame, which gives the screen time to take up the new level.
    eng->frame();
    EXPECT_EQ(store().getInt("ComputerLevel", -1), 1);
    EXPECT_EQ(text("txt_btn_computerLevel"), "Level: expert");
    EXPECT_EQ(store().getInt("ComputerFast", 0), 0) << "the speed keeps its own key";
    call("_toggleComputerLevel");
    eng->frame();
    EXPECT_EQ(store().getInt("ComputerLevel", -1), 0);
    EXPECT_EQ(text("txt_btn_computerLevel"), "Level: normal");
}

// The computer speed and duel hints buttons: each press switches its own key,
// and the label names the choice in force in the device's language.
TEST_F(MenusFixture, TheComputerSpeedAndDuelHintsButtonsSwitchTheirOwnKeysAndSayTheirChoice) {
    struct Case {
        const char* button;
        const char* key;
        int first, second;  // the stored value after one press, then after two
        const char* labels[2][2];  // [press count][french] after 0 and 1 presses
    } cases[] = {
        {"btn_computerSpeed", "ComputerFast", 1, 0,
         {{"Computer: normal", "Ordinateur : normal"}, {"Computer: fast", "Ordinateur : rapide"}}},
        {"btn_duelHints", "DuelHints", 0, 1,
         {{"Hints in a duel: on", "Indices en duel : oui"}, {"Hints in a duel: off", "Indices en duel : non"}}},
    };
    for (bool french : {false, true}) {
        eng->device().language = french ? "fr" : "en";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (french ? " fr" : " en"));
            // Without the key the default is in force: the computer's speed is normal, so the
            // first press stores 1, while duel hints are on, so the first press stores 0.
            store().deleteKey(c.key);
            open("menuScene");
            call("_showSettings");
            seconds(0.3);
            const std::string label = std::string("txt_") + c.button;
            // The bool serves as the column: false picks the English label, true the French one.
            EXPECT_EQ(text(label), c.labels[0][french]);
            node(c.button).get<engine::Button>()->click();
            frames(1);
            EXPECT_EQ(store().getInt(c.key, -1), c.first);
            EXPECT_EQ(text(label), c.labels[1][french]);
            node(c.button).get<engine::Button>()->click();
            EXPECT_EQ(store().getInt(c.key, -1), c.second);
        }
    }
}
