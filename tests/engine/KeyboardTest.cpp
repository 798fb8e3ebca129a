/*
 * Drives the engine by keys alone: names are turned into key presses, queued as input, and handled
 * by a frame, after which the tests read the focus ring and the list of clicked buttons. A key
 * passes the screen's own handlers first, and what they leave moves or presses the focus. While
 * the ring is hidden, the first key for the focus just shows it. This is why many tests begin with
 * one extra press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Keyboard.h"
#include "engine/Ui.h"

using namespace engine;

namespace {

// The name must be a known one, since the result is dereferenced unchecked.
KeyPress key(const char* name) { return *keyNamed(name); }

}  // namespace

TEST(KeyNames, ReadAsScriptsWriteThemAndPrintBack) {
    // Names are read in any mix of cases and printed in one fixed form. A letter is stored as a
    // capital without setting shift: "q" gives 'Q' with shift false.
    struct {
        const char* name;
        Key key;
        char letter;
        bool shift, ctrl;
        const char* printed;
    } cases[] = {{"Tab", Key::Tab, 0, false, false, "Tab"},
                 {"shift+tab", Key::Tab, 0, true, false, "Shift+Tab"},
                 {"Ctrl+N", Key::Letter, 'N', false, true, "Ctrl+N"},
                 {"q", Key::Letter, 'Q', false, false, "Q"},
                 {"ESCAPE", Key::Escape, 0, false, false, "Escape"},
                 {"F11", Key::F11, 0, false, false, "F11"},
                 {"PageDown", Key::PageDown, 0, false, false, "PageDown"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto k = keyNamed(c.name);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->key, c.key);
        EXPECT_EQ(k->letter, c.letter);
        EXPECT_EQ(k->shift, c.shift);
        EXPECT_EQ(k->ctrl, c.ctrl);
        EXPECT_EQ(nameOf(*k), c.printed);
    }
    // Refused are an empty name, a modifier with no key after it, a function key outside the set,
    // two letters together, an unknown modifier and a digit.
    for (const char* bad : {"", "ctrl+", "F12", "ab", "alt+x", "1"}) EXPECT_FALSE(keyNamed(bad)) << bad;
}

// Four buttons in two rows and a toggle; a popup layer that can cover them.
class KeyboardTest : public EngineFixture {
protected:
    KeyboardTest() {
        a = button("a", {-200, 300});
        b = button("b", {200, 310});  // the same row as a, a little higher
        c = button("c", {-200, 0});
        d = button("d", {200, 0});
        t = canvas().addChild(Node::create("t"));
        t->setSize({80, 40});
        t->setPosition({0, -300});
        t->add<Image>();
        t->add<Toggle>();
    }

    // A click appends the button's name to clicked, so tests see which buttons were pressed and in
    // what order.
    Node* button(const std::string& name, Vec2 at) {
        Node* n = canvas().addChild(Node::create(name));
        n->setSize({120, 60});
        n->setPosition(at);
        n->add<Image>();
        n->add<Button>()->addListener([this, name] { clicked.push_back(name); });
        return n;
    }

    // Runs a frame after the key, so the effect can be read as soon as this returns.
    void press(const char* name) {
        eng->input().keyDown(key(name));
        eng->frame();
    }
    // An empty answer means that no ring is shown. The keyboard may still remember a target then,
    // as the pointer test relies on.
    std::string focused() {
        Node* f = eng->keyboard().focused();
        return eng->keyboard().ringShown() && f ? f->name() : "";
    }

    Node *a, *b, *c, *d, *t;
    std::vector<std::string> clicked;
};

TEST_F(KeyboardTest, TheFirstKeyShowsTheFocusThenTabGoesInReadingOrderAndWraps) {
    EXPECT_EQ(focused(), "");
    press("Tab");
    EXPECT_EQ(focused(), "a") << "shown, not moved";
    std::vector<std::string> order;
    // Five steps from a pass the four other targets and end on a again. b follows a although it
    // sits 10 units higher, so a small difference in height does not make a new row.
    for (int i = 0; i < 5; ++i) press("Tab"), order.push_back(focused());
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d", "t", "a"}));
    press("Shift+Tab");
    EXPECT_EQ(focused(), "t");
}

TEST_F(KeyboardTest, ArrowsGoToTheNearestTargetThatWayAndStayAtTheEdge) {
    // This key only brings up the ring on a; the path starts from there. The second Right finds
    // nothing further right and stays on b. Up from t has c and d equally far away, 200 to either
    // side, and c is the one expected.
    press("Down");
    struct {
        const char* key;
        const char* to;
    } path[] = {{"Right", "b"}, {"Right", "b"}, {"Down", "d"}, {"Left", "c"}, {"Down", "t"}, {"Up", "c"}, {"Up", "a"}};
    for (auto& step : path) {
        press(step.key);
        EXPECT_EQ(focused(), step.to) << step.key;
    }
}

TEST_F(KeyboardTest, EnterAndSpacePressAsAClickWouldAndAHeldKeyDoesNotRepeatIt) {
    press("Tab");
    press("Enter");
    press("Tab");
    press("Space");
    // The focus is on b here, so a repeat that pressed again would add a second "b" to the list.
    KeyPress repeated = key("Enter");
    repeated.repeat = true;
    eng->input().keyDown(repeated);
    eng->frame();
    EXPECT_EQ(clicked, (std::vector<std::string>{"a", "b"}));
    // From b the three steps go to c, d and t.
    for (int i = 0; i < 3; ++i) press("Tab");
    press("Enter");
    EXPECT_TRUE(t->get<Toggle>()->isOn()) << "a toggle flips";
}

TEST_F(KeyboardTest, OnlyWhatAPressCouldReachTakesTheFocus) {
    c->get<Button>()->interactable = false;
    d->setActive(false);
    Node* layer = canvas().addChild(Node::create("layer"));  // covers the top row
    // Centred on y 300 and 200 high, the layer covers y 200 to 400. That takes in a (270 to 330)
    // and b (280 to 340) and leaves t, at -300, in reach.
    layer->setSize({720, 200});
    layer->setPosition({0, 300});
    layer->add<Image>();
    press("Tab");
    EXPECT_EQ(focused(), "t") << "a and b lie under the layer, c is greyed out, d hidden";
    // With a single target left, going on wraps round to the same one.
    press("Tab");
    EXPECT_EQ(focused(), "t");
}

TEST_F(KeyboardTest, TheFocusMovesToTheNearestTargetWhenAPopupCoversItAndComesBack) {
    press("Tab");
    press("Tab");
    ASSERT_EQ(focused(), "b");
    Node* popup = canvas().addChild(Node::create("popup"));
    // As large as the canvas and added last, the popup covers all the targets made before. Its own
    // child "ok" is drawn above it and stays in reach.
    popup->setSize({720, 1280});
    popup->add<Image>();
    Node* ok = popup->addChild(Node::create("ok"));
    ok->setSize({100, 50});
    ok->setPosition({150, 250});
    ok->add<Image>();
    ok->add<Button>();
    eng->frame();
    EXPECT_EQ(focused(), "ok");
    // The focus is searched for again from "ok" at (150, 250): b at (200, 310) is about 78 away, a
    // about 354. The return to b thus follows from the distance, and a popup button placed
    // elsewhere could lead to another target.
    popup->setActive(false);
    eng->frame();
    EXPECT_EQ(focused(), "b") << "the nearest to where the ring was";
}

TEST_F(KeyboardTest, APointerPressHidesTheRingWhichComesBackWhereItWas) {
    int pointerSeen = 0;
    eng->keyboard().addPointerListener([&] { ++pointerSeen; });
    press("Tab");
    press("Tab");
    // Nothing lies at this point, so the ring goes and the listener is told even when a press hits
    // no element.
    eng->input().pointerDown(0, eng->viewport().toWindow({0, -600}));
    eng->frame();
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(pointerSeen, 1);
    // The key shows the ring again without moving it; a move would have ended on c.
    press("Tab");
    EXPECT_EQ(focused(), "b");
}

TEST_F(KeyboardTest, TheScreensHandlersComeFirstAndTheRingIsDrawnAroundTheFocusOnTop) {
    std::vector<std::string> heard;
    eng->keyboard().addHandler([&](const KeyPress& k) {
        heard.push_back(nameOf(k));
        // Returning true keeps the key from the focus. Down is therefore the first key the focus
        // gets, and it shows the ring on a instead of moving down to c.
        return k.is(Key::Escape) || k.is(Key::Tab);
    });
    press("Escape");
    press("Tab");
    press("Down");
    EXPECT_EQ(heard, (std::vector<std::string>{"Escape", "Tab", "Down"}));
    EXPECT_EQ(focused(), "a") << "Down was left to the focus, Tab was not";
    ASSERT_TRUE(eng->keyboard().ringRect());
    EXPECT_EQ(eng->keyboard().ringRect()->center.x, a->worldRect().center.x);
    // Being the canvas's last child puts the ring above everything else. It would then also cover
    // the very button it surrounds, were it a target for presses.
    Node* ring = canvas().lastChild();
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_GT(ring->size().x, a->size().x);
    EXPECT_EQ(ring->worldPosition().y, a->worldPosition().y);
    EXPECT_FALSE(ring->get<Image>()->raycastTarget) << "the ring takes no press";
}

TEST_F(KeyboardTest, WhileATextBoxHasTheKeyboardItsLettersSpaceAndEnterAreTyping) {
    std::vector<std::string> heard;
    eng->keyboard().addHandler([&](const KeyPress& k) {
        heard.push_back(nameOf(k));
        return false;
    });
    press("Tab");
    for (const char* name : {"Q", "Space", "Enter", "Tab", "Ctrl+N"}) {
        // Has to be said anew before each key, because press() runs a frame and that ends it.
        eng->keyboard().typingUntilNextFrame();
        press(name);
    }
    // The first Tab is the one before the loop. Q, Space and Enter reach neither the handlers nor
    // the focus, while Tab and Ctrl+N pass as usual.
    EXPECT_EQ(heard, (std::vector<std::string>{"Tab", "Tab", "Ctrl+N"}));
    EXPECT_TRUE(clicked.empty()) << "Space and Enter typed, pressing nothing";
    EXPECT_EQ(focused(), "b") << "Tab still moves on";
}
