/*
 * Builds small node trees under the test canvas and checks how they behave when changed:
 * destroying, looking up, reparenting, cloning, tweening and reordering. Destruction is in two
 * steps, a mark that silences the node at once and the removal at the end of the frame, so a walk
 * over the children stays valid. Tweens advance with the frames, 1/60 s each, and end with their
 * node.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

using namespace engine;

namespace {

// Destroys its siblings from inside the frame's update walk.
struct Destroyer : Component {
    int* updates;
    explicit Destroyer(int* u) : updates(u) {}
    // Walks the live child list while destroying its entries, which works only because destroy()
    // leaves the list alone until the frame ends.
    void update() override {
        ++*updates;
        for (auto& sibling : node()->parent()->children())
            if (sibling.get() != node()) sibling->destroy();
    }
};

// Counts into ints owned by the test, so the numbers can still be read after the component is
// gone.
struct Counter : Component {
    int* updates;
    int* destroyed;
    Counter(int* u, int* d) : updates(u), destroyed(d) {}
    void update() override { ++*updates; }
    void onDestroy() override { ++*destroyed; }
};


}  // namespace

using SceneTreeTest = EngineFixture;

TEST_F(SceneTreeTest, DestructionDuringIterationIsDeferredToTheEndOfTheFrame) {
    int destroyerUpdates = 0, counterUpdates = 0, destroyed = 0;
    Node* group = addNode("group");
    addNode("a", group)->add<Destroyer>(&destroyerUpdates);
    Node* b = addNode("b", group);
    b->add<Counter>(&counterUpdates, &destroyed);
    // The handle can be asked whether the node still exists; the plain pointer b must not be used
    // once the frame has removed it.
    Node::Handle bh = b->handle();
    frames(1);
    // b was destroyed during the walk: its hooks stop at once, it leaves at
    // the end of the frame, and the walk itself was not disturbed.
    EXPECT_EQ(counterUpdates, 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(bh.expired());
    EXPECT_EQ(group->childCount(), 1u);
    frames(1);
    EXPECT_EQ(counterUpdates, 0);
    EXPECT_EQ(destroyerUpdates, 2);
}

TEST_F(SceneTreeTest, LookUpByPathNameAndIndex) {
    Node* panel = addNode("panel");
    Node* back = addNode("img_back", panel);
    // The inner call makes txt_wellDone under img_back, the outer one puts txt_winner under that.
    Node* txt = addNode("txt_winner", addNode("txt_wellDone", back));
    EXPECT_EQ(canvas().find("panel/img_back/txt_wellDone/txt_winner"), txt);
    EXPECT_EQ(panel->find("img_back/missing"), nullptr);
    EXPECT_EQ(canvas().findInTree("txt_winner"), txt);
    EXPECT_EQ(panel->child(0), back);
    // The path leaves out the canvas, so it can be given back to find() on the canvas.
    EXPECT_EQ(txt->path(), "panel/img_back/txt_wellDone/txt_winner");
}

TEST_F(SceneTreeTest, ReparentingKeepsTheWorldPosition) {
    Node* a = addNode("a");
    a->setPosition({100, 50});
    a->setScale(2.0f);
    Node* b = addNode("b");
    b->setPosition({-30, 10});
    Node* c = addNode("c", a);
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70.
    c->setPosition({10, 10});
    Vec2 before = c->worldPosition();
    EXPECT_EQ(before, (Vec2{120, 70}));
    // With true the world position stays and the local one is worked out anew: under the unscaled
    // b at (-30, 10) it becomes (150, 60).
    c->setParent(b, true);
    EXPECT_NEAR(c->worldPosition().x, before.x, 1e-4);
    EXPECT_NEAR(c->worldPosition().y, before.y, 1e-4);
}

TEST_F(SceneTreeTest, CloneCopiesSubtreeAndCopyableComponentsButNotListeners) {
    Node* tmpl = addNode("card");
    tmpl->add<Image>()->color = {1, 0, 0, 1};
    auto* button = tmpl->add<Button>();
    int clicks = 0;
    button->addListener([&] { ++clicks; });
    addNode("img_card", tmpl)->add<Image>();
    Node::Ptr copy = tmpl->clone();
    ASSERT_NE(copy->get<Image>(), nullptr);
    EXPECT_EQ(copy->get<Image>()->color, (Color{1, 0, 0, 1}));
    ASSERT_NE(copy->findChild("img_card"), nullptr);
    // Clicks the copy, whose button would count up here if the listener had been copied with it.
    copy->get<Button>()->click();
    EXPECT_EQ(clicks, 0);
}

TEST_F(SceneTreeTest, TweensCompleteInOrderOfTheirEndTimesThenStartOrder) {
    std::vector<std::string> order;
    Node* a = addNode("a");
    Node* b = addNode("b");
    Node* c = addNode("c");
    eng->tween(*a, TweenProperty::LocalPosition, {60, 0}, 0.1, [&] { order.push_back("a"); });
    eng->tween(*b, TweenProperty::LocalPosition, {0, 60}, 0.05, [&] { order.push_back("b"); });
    eng->tween(*c, TweenProperty::Scale, {0, 0}, 0.1, [&] { order.push_back("c"); });
    // 3/60 s = 0.05 s: b reaches its end and a is at half of its 0.1 s.
    frames(3);
    EXPECT_NEAR(a->localPosition().x, 30, 1e-3);  // halfway, linear
    frames(3);
    // a and c end at the same moment, so the order in which they were started decides between
    // them.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
    // Compared exactly: a finished tween sets its target value and leaves no rounding rest.
    EXPECT_EQ(a->localPosition(), (Vec2{60, 0}));
    EXPECT_EQ(c->scale(), (Vec2{0, 0}));
}

TEST_F(SceneTreeTest, TweenOfADestroyedNodeIsDroppedWithoutItsCallback) {
    bool called = false;
    Node* a = addNode("a");
    eng->tween(*a, TweenProperty::LocalPosition, {60, 0}, 0.05, [&] { called = true; });
    a->destroy();
    // 5/60 s is past the tween's 0.05 s, so the callback would have run by now.
    frames(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(eng->tweens().count(), 0u);
}

namespace {

TEST_F(SceneTreeTest, SiblingIndexMovesOneNodeAndKeepsTheOthersInOrder) {
    for (const char* n : {"a", "b", "c", "d"}) addNode(n);
    // From abcd this gives adbc; then 99, beyond the last place, puts a at the end: dbca.
    canvas().findChild("d")->setSiblingIndex(1);
    canvas().findChild("a")->setSiblingIndex(99);
    std::string order;
    for (const auto& c : canvas().children()) order += c->name();
    EXPECT_EQ(order, "dbca");
}

}  // namespace
