/*
 * Drives the real menus through key presses and checks where the focus goes and which popup or
 * setting changes. A press is followed by frames, since animations and scene changes advance with
 * the engine; the focus is then read back from the keyboard's ring. Tests that need a particular
 * control tab to it first and then press Enter or Space, as a player would.
 */
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/Keyboard.h"
#include "menus/SideMenu.h"

// The menus by keyboard: the focus reaches each popup's controls, Escape
// closes what lies on top, Ctrl+N asks the restart question, F11 switches
// full screen on every screen.
class MenuKeysTest : public MenusFixture {
protected:
    // Ten frames are about 0.17 s, enough for a popup's 0.1 s animation. The name is looked up and
    // dereferenced at once, so it must be a known key.
    void press(const char* name, int settle = 10) {
        eng->input().keyDown(*engine::keyNamed(name));
        frames(settle);
    }
    // A focused node counts only while its ring is shown; otherwise the answer is empty.
    std::string focused() {
        engine::Node* f = eng->keyboard().focused();
        return eng->keyboard().ringShown() && f ? f->name() : "";
    }
    // Tabs until the focus is on the named element (at most once round).
    bool tabTo(const std::string& name) {
        for (int i = 0; i < 40; ++i) {
            if (focused() == name) return true;
            press("Tab", 1);
        }
        return false;
    }
    std::vector<std::string> focusable() {
        std::vector<std::string> out;
        for (auto& t : eng->keyboard().targets(eng->canvas()))
            if (auto n = t.node.lock()) out.push_back(n->name());
        return out;
    }
};

TEST_F(MenuKeysTest, AnOpenPopupHoldsTheFocusAndEscapeClosesItThenTheOneBelow) {
    open("menuScene");
    ASSERT_TRUE(tabTo("btn_settings"));
    press("Enter");
    ASSERT_TRUE(shown("panel_settings"));
    // Every reachable target must descend from the panel, so Tab cannot leave the open popup for
    // the menu beneath it.
    for (const std::string& name : focusable())
        EXPECT_TRUE(node("panel_settings").isAncestorOf(&node(name))) << name << " lies below the popup";
    EXPECT_TRUE(node("panel_settings").isAncestorOf(eng->keyboard().focused())) << "the focus went into the popup";
    ASSERT_TRUE(tabTo("toggle_sounds"));
    press("Space");
    EXPECT_EQ(store().getInt("AllowSounds", 1), 0) << "Space flips the sound switch";
    press("Escape");
    EXPECT_FALSE(shown("panel_settings"));
    press("Escape");
    EXPECT_FALSE(shown("panel_settings")) << "nothing else to close";
}

TEST_F(MenuKeysTest, EscapeOnTheTableOpensAndClosesTheSideMenuAndTheRulesScrollByArrows) {
    store().setInt("isSolo", 1);
    open("gameScene");
    frames(70);
    press("Escape");
    EXPECT_TRUE(menus::SideMenu::instance->isOpen());
    call("_rules");
    frames(10);
    auto* view = node("Scroll").get<engine::ScrollView>();
    ASSERT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    // One frame per key is enough here, as the position is read straight after. The top is 1 and
    // scrolling down lowers the value, so Up must raise it again.
    press("PageDown", 1);
    press("Down", 1);
    const float scrolled = view->verticalNormalizedPosition();
    EXPECT_LT(scrolled, 1);
    press("Up", 1);
    EXPECT_GT(view->verticalNormalizedPosition(), scrolled);
    press("Escape");
    EXPECT_FALSE(shown("panel_help")) << "the rules first";
    EXPECT_TRUE(menus::SideMenu::instance->isOpen());
    press("Escape");
    EXPECT_FALSE(menus::SideMenu::instance->isOpen());
}

TEST_F(MenuKeysTest, CtrlNAsksTheRestartQuestionAndEscapeAnswersNo) {
    store().setInt("isSolo", 1);
    open("gameScene");
    frames(70);
    press("Ctrl+N");
    ASSERT_TRUE(shown("img_areYouSure"));
    EXPECT_EQ(text("txt_2"), "You want to restart the game?");
    EXPECT_EQ(eng->sceneName(), "gameScene");
    press("Escape");
    EXPECT_FALSE(shown("img_areYouSure"));
    press("Ctrl+N");
    ASSERT_TRUE(tabTo("btn_txt_yes"));
    // Set by hand so that the restart has something to clear; the fallback of 1 below keeps a
    // missing key from passing as cleared.
    store().setInt("hasSaveNew1", 1);
    press("Enter", 3);
    EXPECT_EQ(store().getInt("hasSaveNew1", 1), 0) << "yes restarts, as the menu's own question does";
}

TEST_F(MenuKeysTest, F11SwitchesFullScreenOnAnyScreenAndKeepsTheDisplayCode) {
    open("menuScene");
    press("F11", 1);
    EXPECT_TRUE(nullPlatform->isFullscreen());
    EXPECT_EQ(store().getInt("Resolution", 0), 11);
    // Full screen belongs to the platform, not the scene, so it survives the change and the second
    // F11 turns it off.
    open("gameScene");
    press("F11", 1);
    EXPECT_FALSE(nullPlatform->isFullscreen());
    EXPECT_EQ(store().getInt("Resolution", 0), 10);
    EXPECT_EQ(nullPlatform->windowSize().x, 576);
}
