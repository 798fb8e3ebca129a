/*
 * Runs coroutine routines on nodes of a test engine and checks when their parts execute by the
 * lines they append to a log. Starting a routine runs it up to its first wait; after that it goes
 * on only as frames pass, at 1/60 s a frame. A routine belongs to the node that started it, so
 * stopping it or destroying the node ends it at its current wait, along with a sub-routine it
 * awaits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Routine.h"

using namespace engine;

namespace {

// Takes the name by value because it is used again after the wait, when the caller's temporary is
// gone. The log is a reference and must outlive the routine.
Routine record(std::vector<std::string>& log, std::string name, double wait) {
    log.push_back(name + " start");
    co_await seconds(wait);
    log.push_back(name + " end");
}

Routine parent(std::vector<std::string>& log) {
    log.push_back("parent");
    co_await record(log, "child", 0.05);
    co_await nextFrame();
    log.push_back("parent done");
}

}  // namespace

using RoutineTest = EngineFixture;

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenResumesAfterTheWait) {
    std::vector<std::string> log;
    Node* owner = addNode("owner");
    owner->startRoutine(record(log, "r", 0.1));
    EXPECT_EQ(log, std::vector<std::string>{"r start"});
    frames(5);  // 5/60 s < 0.1 s
    EXPECT_EQ(log.size(), 1u);
    frames(1);  // 6/60 s = 0.1 s
    EXPECT_EQ(log.back(), "r end");
}

TEST_F(RoutineTest, AwaitedSubRoutineRunsToItsEndBeforeTheParentContinues) {
    std::vector<std::string> log;
    addNode("owner")->startRoutine(parent(log));
    // The child's 0.05 s take 3 frames and nextFrame() one more, so 10 frames are ample.
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child start", "child end", "parent done"}));
}

TEST_F(RoutineTest, EndsWithItsNodeEvenInsideASubRoutine) {
    std::vector<std::string> log;
    Node* owner = addNode("owner");
    owner->startRoutine(parent(log));
    owner->destroy();
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child start"}));
    EXPECT_EQ(eng->routines().count(), 0u);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndOthersGoOn) {
    std::vector<std::string> log;
    Node* owner = addNode("owner");
    RoutineId a = owner->startRoutine(record(log, "a", 0.05));
    owner->startRoutine(record(log, "b", 0.05));
    owner->stopRoutine(a);
    // 5/60 s is past the 0.05 s of both routines, so a missing "a end" is due to the stop.
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "b end"}));
}

TEST_F(RoutineTest, UntilAndEndOfFrameWaits) {
    bool flag = false;
    std::vector<std::string> log;
    // The captures live in the lambda object, not in the coroutine, so the lambda is kept in a
    // local that outlasts the frames.
    auto r = [&]() -> Routine {
        co_await until([&] { return flag; });
        log.push_back("until");
        co_await endOfFrame();
        log.push_back("eof");
    };
    addNode("owner")->startRoutine(r());
    frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "eof"}));  // both within the same frame
}

TEST_F(RoutineTest, RoutineMayStopItselfAndStartAnother) {
    std::vector<std::string> log;
    Node* owner = addNode("owner");
    RoutineId self = 0;
    auto r = [&]() -> Routine {
        // This wait lets startRoutine() return first; before that, self is still 0 and the stop
        // below would not name this routine.
        co_await nextFrame();
        owner->startRoutine(record(log, "next", 0));
        // Stopping the running routine does not cut it off here: it runs on to its next wait and
        // is not resumed from there.
        owner->stopRoutine(self);
        co_await nextFrame();
        log.push_back("never");
    };
    self = owner->startRoutine(r());
    frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"next start", "next end"}));
}
