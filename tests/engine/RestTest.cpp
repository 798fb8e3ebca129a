// How long the loop may sleep between frames: never while something moves,
// waits for a frame or changed on screen; else until the next timed routine.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Ui.h"

namespace {

using namespace engine;

class Rest : public EngineFixture {
protected:
    // The size and the Image give the node something to draw, so that moving it is a change on
    // screen and not just a change of numbers.
    Node* picture() {
        Node* n = addNode("picture");
        n->setSize({100, 100});
        n->add<Image>();
        return n;
    }
};

Routine waitSeconds(double s) { co_await seconds(s); }
// Has no end of its own: it goes on until it is stopped or its node goes, which is why the table
// below hands back an id to stop.
Routine waitFrames() {
    for (;;) co_await nextFrame();
}
// Holds the flag by reference through the whole wait, so the flag must outlive the routine.
Routine waitUntil(bool& flag) { co_await until([&] { return flag; }); }

TEST_F(Rest, StillSceneRestsTheLongestAndAChangeWakesIt) {
    Node* n = picture();
    frames(1);
    EXPECT_EQ(eng->restSeconds(), 0) << "the frame that drew it";
    frames(1);
    EXPECT_EQ(eng->restSeconds(), Engine::kLongestRest);
    n->setLocalPosition({10, 0});
    frames(1);
    EXPECT_EQ(eng->restSeconds(), 0);
}

TEST_F(Rest, WaitsAndMovesDecide) {
    Node* n = picture();
    // The first frame draws the picture and the second finds it unchanged, so the first case
    // starts from the longest rest.
    frames(2);
    bool flag = false;
    struct Case {
        const char* what;
        // Gives the routine to stop afterwards, or 0 where the case starts none.
        std::function<RoutineId()> start;
        double rest;
    };
    // A due time nearer than kLongestRest is the rest itself, as with 0.2 s; the one 3 s away is
    // cut to kLongestRest.
    const Case cases[] = {
        {"a routine due in 0.2 s", [&] { return n->startRoutine(waitSeconds(0.2)); }, 0.2},
        {"a routine due in 3 s", [&] { return n->startRoutine(waitSeconds(3)); }, Engine::kLongestRest},
        {"a routine waiting for frames", [&] { return n->startRoutine(waitFrames()); }, 0},
        {"a routine waiting for a condition", [&] { return n->startRoutine(waitUntil(flag)); }, 0},
        {"a tween",
         [&] {
             eng->tween(*n, TweenProperty::LocalPosition, {300, 0}, 1.0);
             return RoutineId(0);
         },
         0},
        {"a wake asked in 0.1 s",
         [&] {
             eng->wakeIn(0.1);
             return RoutineId(0);
         },
         0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(eng->restSeconds(), Engine::kLongestRest);
        // No frame runs between the start and the reading, so the full wait is still ahead.
        RoutineId id = c.start();
        EXPECT_NEAR(eng->restSeconds(), c.rest, 1e-6);
        if (id) n->stopRoutine(id);
        // Undoes what the case started, then lets one frame draw the change and another find the
        // scene still, as the next case asserts. Nothing here takes back a wake, whose case comes
        // last.
        eng->tweens().clear();
        n->setLocalPosition({0, 0});
        frames(2);
    }
}

}  // namespace
