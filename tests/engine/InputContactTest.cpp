/*
 * Checks how pointer input reaches buttons and how overlapping contact areas are reported, then
 * the mapping between canvas and window. The input tests place nodes in canvas units, queue
 * pointer events in window pixels and run frames to have them handled. Siblings added later lie on
 * top, which several tests rely on to cover one element with another.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Contact.h"
#include "engine/Ui.h"

using namespace engine;

namespace {

// Makes a 100 x 100 button centred on pos. The image is what a press hits; the button decides what
// comes of it.
Node* pressable(EngineFixture& f, Node& parent, const std::string& name, Vec2 pos, bool interactable) {
    Node* n = parent.addChild(Node::create(name));
    n->setPosition(pos);
    n->setSize({100, 100});
    n->add<Image>();
    n->add<Button>()->interactable = interactable;
    return n;
}

// Writes both kinds of callback into one list, so a test can check their order as well as their
// number.
struct Recorder : Component, ContactListener {
    std::vector<std::string> events;
    void onContactEnter(ContactArea& o) override { events.push_back("enter " + o.node()->name()); }
    void onContactStay(ContactArea& o) override { events.push_back("stay " + o.node()->name()); }
};

}  // namespace

class InputTest : public EngineFixture {
protected:
    // Pointer events carry window positions while nodes are placed on the canvas, so test points
    // go through the viewport first.
    Vec2 px(Vec2 canvas) { return eng->viewport().toWindow(canvas); }
};

TEST_F(InputTest, PressSelectsTheTopmostElementOnlyWhenItIsInteractable) {
    Node* below = pressable(*this, canvas(), "below", {0, 0}, true);
    Node* above = pressable(*this, canvas(), "above", {0, 0}, false);
    eng->input().pointerDown(0, px({0, 0}));
    frames(1);
    EXPECT_EQ(eng->input().selected(), nullptr) << "a non-interactable element on top takes the press";
    eng->input().pointerUp(0, px({0, 0}));
    frames(1);
    above->get<Button>()->interactable = true;
    eng->input().pointerDown(0, px({0, 0}));
    frames(1);
    EXPECT_EQ(eng->input().selected(), above);
    (void)below;
}

TEST_F(InputTest, BlockingLayerTakesEveryPress) {
    int clicks = 0;
    Node* b = pressable(*this, canvas(), "button", {0, 0}, true);
    b->get<Button>()->addListener([&] { ++clicks; });
    // Added after the button and as large as the canvas, it lies over it everywhere. It has an
    // image but no button, and being mostly see-through does not let the press through.
    Node* block = canvas().addChild(Node::create("img_block"));
    block->setSize({720, 1280});
    block->add<Image>()->color = {0, 0, 0, 0.3f};
    eng->input().pointerDown(0, px({0, 0}));
    eng->input().pointerUp(0, px({0, 0}));
    // Press and release are queued together but handled in successive frames, so one frame would
    // be too few for a click.
    frames(2);
    EXPECT_EQ(clicks, 0);
    block->setActive(false);
    eng->input().pointerDown(0, px({0, 0}));
    eng->input().pointerUp(0, px({0, 0}));
    frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, QuickTapIsSeenAsAPressInOneFrameAndAReleaseInTheNext) {
    eng->input().pointerDown(0, px({10, 10}));
    eng->input().pointerMove(0, px({20, 10}));
    eng->input().pointerUp(0, px({20, 10}));
    frames(1);
    ASSERT_EQ(eng->input().touchCount(), 1);
    EXPECT_EQ(eng->input().touch(0).phase, TouchPhase::Began);
    frames(1);
    ASSERT_EQ(eng->input().touchCount(), 1);
    EXPECT_EQ(eng->input().touch(0).phase, TouchPhase::Ended);
    // The move to 20 came before the release in the same batch, so the release is seen at the new
    // place, not at 10.
    EXPECT_NEAR(eng->viewport().toCanvas(eng->input().touch(0).position).x, 20, 1e-3);
    frames(1);
    EXPECT_EQ(eng->input().touchCount(), 0);
}

TEST_F(InputTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
    int clicks = 0;
    pressable(*this, canvas(), "button", {0, 0}, true)->get<Button>()->addListener([&] { ++clicks; });
    eng->input().pointerDown(0, px({0, 0}));
    // The button reaches 50 units from its centre, so 300 is well outside it when the pointer is
    // let go.
    eng->input().pointerMove(0, px({300, 300}));
    eng->input().pointerUp(0, px({300, 300}));
    frames(3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, ContactsComeInAscendingOverlapSoTheLargestIsLast) {
    auto area = [&](const std::string& name, Vec2 pos, bool enabled = true) {
        Node* n = canvas().addChild(Node::create(name));
        n->setPosition(pos);
        n->setSize({100, 100});
        n->add<ContactArea>()->enabled = enabled;
        return n;
    };
    Node* mover = area("mover", {0, 0});
    mover->get<ContactArea>()->reportsContacts = true;
    auto* rec = mover->add<Recorder>();
    // The mover spans -50 to 50 across. "most" spans -40 to 60 and shares 90 x 100 with it,
    // "least" spans -130 to -30 and shares 20 x 100. The larger one is added first, so the order
    // of adding would give the wrong answer. "off" overlaps fully but is disabled, and "far"
    // begins at 350.
    area("most", {10, 0});
    area("least", {-80, 0});
    area("off", {0, 0}, false);
    area("far", {400, 0});
    frames(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter least", "enter most"}));
    rec->events.clear();
    frames(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"stay least", "stay most"}));
}

TEST(ViewportTest, LetterboxMapsTheCanvasCentredAndUniformlyScaled) {
    Viewport vp;
    vp.windowSize = {576, 1024};
    // 576 / 720 and 1024 / 1280 are both 0.8, so this window has no bars.
    EXPECT_FLOAT_EQ(vp.scale(), 0.8f);
    EXPECT_EQ(vp.toWindow({0, 0}), (Vec2{288, 512}));
    vp.windowSize = {1000, 1000};  // wider than 9:16: bars left and right
    // The smaller ratio counts: 1000 / 1280 = 0.78125, not 1000 / 720. The left edge lands at 500
    // - 281.25 = 218.75. The canvas has its origin in the middle with y upwards, the window at the
    // top left with y downwards, so y 640 becomes 0.
    Vec2 topLeft = vp.toWindow({-360, 640});
    EXPECT_NEAR(topLeft.x, 500 - 360 * 1000.0f / 1280, 1e-3);
    EXPECT_NEAR(topLeft.y, 0, 1e-3);
    Vec2 back = vp.toCanvas(topLeft);
    EXPECT_NEAR(back.x, -360, 1e-3);
    EXPECT_NEAR(back.y, 640, 1e-3);
}
