// How fast the computer plays, and its waits while a menu lies over the table.
#include <functional>

#include "menus/SideMenu.h"
#include "opponent/ComputerSpeed.h"
#include "opponent/OpponentFixture.h"

namespace {

using opponent_test::OpponentFixture;

// Counts the virtual-clock frames two computer moves take, at either speed and with a menu opened
// in between. Both tests start the search from twoMoves() and step it with runWatching(), whose
// callback runs after each frame and can change the setting or open a menu during a pause.
class PaceTest : public OpponentFixture {
protected:
    // Two cards for the empty slots: two moves, each followed by its pause.
    engine::Routine twoMoves() {
        // Kings close the other six slots, so QC and 9D fill X3 and X6. The 4S stays in the
        // reserve, as no slot shows a red five, and adds no third pause.
        board({{"reserve2", "4S 9D QC"}, {"X3", ""}, {"X6", ""}}, true);
        gm().playerNo = 2;
        return ai().checkReserveOrHandToSlots(false, ai().reserve2);
    }
    // Frames until the routine ends, calling `each(frame)` after every frame.
    int runWatching(engine::Routine r, const std::function<void(int)>& each) {
        auto id = ai().node()->startRoutine(std::move(r));
        int n = 0;
        while (eng->routines().running(id) && n < 60 * 60) {
            frame();
            each(++n);
        }
        return n;
    }
    menus::SideMenu& menu() { return *menus::SideMenu::instance; }
};

TEST_F(PaceTest, TheSpeedSettingIsReadAtEveryComputerMove) {
    struct Case {
        const char* what;
        bool fastFromStart;
        bool fastAfterFirstMove;
        int frames;  // two pauses and the frame the search waits at its end
    } cases[] = {
        {"normal", false, false, 60 + 60 + 1},
        {"fast", true, true, 18 + 18 + 1},
        {"switched to fast during the first pause", false, true, 60 + 18 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opponent::setComputerFast(eng->store(), c.fastFromStart);
        int n = runWatching(twoMoves(), [&](int f) {
            // Frame 1 lies inside the first pause, which keeps the length it began with; the
            // second follows the new setting, hence 60 + 18 + 1 = 79.
            if (f == 1) opponent::setComputerFast(eng->store(), c.fastAfterFirstMove);
        });
        EXPECT_NEAR(n, c.frames, 1);
        EXPECT_EQ(moves.size(), 2u);
    }
    EXPECT_EQ(eng->store().getInt(opponent::kComputerFastKey, -1), 1) << "kept under its own key";
}

TEST_F(PaceTest, TheComputerAndTheClockWaitWhileTheMenuTheQuestionOrTheRulesAreOpen) {
    struct Case {
        const char* what;
        std::function<void()> open, close;
    } cases[] = {
        {"side menu", [&] { menu()._showSideMenu(); }, [&] { menu()._hideSideMenu(); }},
        {"quit question", [&] { menu()._mainMenu(); }, [&] { menu()._disableAreYouSure(); }},
        {"rules page", [&] { menu()._showHideHelp(true); }, [&] { menu()._showHideHelp(false); }},
    };
    // Frame 10 falls in the first 60-frame pause, after one move. Without the wait the second card
    // would fly near frame 60, long before the close at frame 310.
    constexpr int kOpenAt = 10, kPausedFrames = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int clockWhenOpened = 0, clockWhenClosed = 0;
        std::size_t movesWhenClosed = 0;
        int n = runWatching(twoMoves(), [&](int f) {
            if (f == kOpenAt) c.open();
            if (f == kOpenAt + 2) clockWhenOpened = gm().timeSpentIngame;
            if (f == kOpenAt + kPausedFrames) {
                clockWhenClosed = gm().timeSpentIngame;
                movesWhenClosed = moves.size();
                c.close();
            }
        });
        EXPECT_EQ(movesWhenClosed, 1u) << "the second card waits for the close";
        EXPECT_EQ(clockWhenClosed, clockWhenOpened) << "the game clock stands still";
        EXPECT_EQ(moves.size(), 2u) << "the computer goes on where it was";
        // Undisturbed, two moves take 121 frames, so about 421 are expected, with 12 frames of
        // slack either way.
        EXPECT_GE(n, 121 + kPausedFrames - 12);
        EXPECT_LE(n, 121 + kPausedFrames + 12);
    }
}

}  // namespace
