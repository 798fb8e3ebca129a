// The display settings: three window sizes, the full-screen switch and the
// "Resolution" code they keep.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ScreensFixture.h"
#include "localisation/Settings.h"

namespace {

using engine::Resolution;
using localisation::kResolutionKey;
using localisation::Settings;

// Each test drives the settings component of a live menu screen and compares up to three things:
// the screen changes that reached the platform, the code left in the store and the component's own
// isFullscreen flag. The engine owns the recording platform while the fixture keeps a plain
// pointer to it, so the test can read what a handler caused. callsOf empties the record before it
// runs a handler, which keeps start-up and earlier changes out of the comparison. In the codes the
// tens choose the window and a final 1 marks full screen: 20 is the 648 x 1152 window, 21 the same
// window remembered under full screen.
struct ScreenCall {
    Resolution size;
    bool fullscreen;
    friend bool operator==(const ScreenCall&, const ScreenCall&) = default;
};

// GoogleTest prints through this operator when a comparison fails, for example "648 x 1152
// windowed".
std::ostream& operator<<(std::ostream& out, const ScreenCall& c) {
    return out << c.size.width << " x " << c.size.height << (c.fullscreen ? " full screen" : " windowed");
}

// Remembers every change of screen mode; the display is 1920 x 1080.
class RecordingPlatform : public engine::NullPlatform {
public:
    void setResolution(Resolution r, bool fullscreen) override {
        calls.push_back({r, fullscreen});
        // The base class still has to see the change: a later test reads the mode back through
        // isFullscreen().
        NullPlatform::setResolution(r, fullscreen);
    }
    std::vector<ScreenCall> calls;
};

constexpr Resolution kDisplay{1920, 1080};

class DisplaySettings : public ::testing::Test {
protected:
    DisplaySettings() {
        auto p = std::make_unique<RecordingPlatform>();
        // Taken before the move below, after which p is null; the pointer stays valid as long as
        // the engine in screens lives.
        platform = p.get();
        screens = std::make_unique<ScreensFixture>("en", std::move(p));
        screens->open("menuScene");
        // Belongs to the canvas of this menu, so a test that opens another scene must fetch it
        // again.
        settings = screens->eng->canvas().get<Settings>();
    }

    std::optional<int> code() {
        auto& store = screens->eng->store();
        // A missing key gives an empty optional, so "no code yet" cannot be mistaken for a stored
        // number.
        return store.hasKey(kResolutionKey) ? std::optional<int>(store.getInt(kResolutionKey)) : std::nullopt;
    }
    // The screen calls the operation made, and forgets them.
    std::vector<ScreenCall> callsOf(void (Settings::*op)()) {
        platform->calls.clear();
        (settings->*op)();
        // Returned as a copy, which the next clear cannot touch.
        return platform->calls;
    }

    RecordingPlatform* platform = nullptr;
    std::unique_ptr<ScreensFixture> screens;
    Settings* settings = nullptr;
};

TEST_F(DisplaySettings, EachSizeIsAWindowAndStoresItsCode) {
    ASSERT_NE(settings, nullptr);
    struct Row {
        void (Settings::*op)();
        Resolution size;
        int code;
    };
    for (const Row& row : {Row{&Settings::_resolution1, {576, 1024}, 10}, Row{&Settings::_resolution2, {648, 1152}, 20},
                           Row{&Settings::_resolution3, {720, 1280}, 30}}) {
        // The whole list is compared, so a second, redundant call would fail too.
        EXPECT_EQ(callsOf(row.op), (std::vector<ScreenCall>{{row.size, false}}));
        EXPECT_EQ(code(), row.code);
        EXPECT_FALSE(settings->isFullscreen);
    }
}

TEST_F(DisplaySettings, WithNoCodeTheSwitchEntersAtTheDisplaySizeThenLeavesToTheSmallestWindow) {
    ASSERT_EQ(code(), std::nullopt);
    EXPECT_FALSE(settings->isFullscreen);
    EXPECT_EQ(callsOf(&Settings::_changeFullScreen), (std::vector<ScreenCall>{{kDisplay, true}}));
    // With nothing stored, entering counts as coming from the smallest window: its code 10 gets
    // the full-screen mark and becomes 11.
    EXPECT_EQ(code(), 11);
    EXPECT_TRUE(settings->isFullscreen);

    EXPECT_EQ(callsOf(&Settings::_changeFullScreen), (std::vector<ScreenCall>{{{576, 1024}, false}}));
    EXPECT_EQ(code(), 10);
    EXPECT_FALSE(settings->isFullscreen);
}

// A size chosen in full screen gives a window but leaves the panel believing
// in full screen: the next switch re-applies that size, the one after enters.
TEST_F(DisplaySettings, SizeChosenInFullScreenIsReappliedByTheNextSwitch) {
    // The code is now 11 and the flag true; the size chosen next changes the code to 20 but not
    // the flag.
    settings->_changeFullScreen();
    EXPECT_EQ(callsOf(&Settings::_resolution2), (std::vector<ScreenCall>{{{648, 1152}, false}}));
    EXPECT_TRUE(settings->isFullscreen);
    EXPECT_EQ(code(), 20);

    EXPECT_EQ(callsOf(&Settings::_changeFullScreen), (std::vector<ScreenCall>{{{648, 1152}, false}}));
    EXPECT_FALSE(settings->isFullscreen);
    EXPECT_EQ(code(), 20);

    EXPECT_EQ(callsOf(&Settings::_changeFullScreen), (std::vector<ScreenCall>{{kDisplay, true}}));
    EXPECT_EQ(code(), 21);
}

TEST_F(DisplaySettings, LeavingFullScreenFollowsTheStoredCode) {
    struct Row {
        int stored;
        std::vector<ScreenCall> calls;
        int after;
    };
    const std::vector<Row> rows = {
        {11, {{{576, 1024}, false}}, 10},
        {21, {{{648, 1152}, false}}, 20},
        {31, {{{720, 1280}, false}}, 30},
        {15, {{{576, 1024}, false}}, 10},  // any code of the tens
        {45, {}, 45},                      // names no size: nothing applies
    };
    for (const Row& row : rows) {
        screens->eng->store().setInt(kResolutionKey, row.stored);
        // Set directly, because entering through the switch could change the stored code under
        // test.
        settings->isFullscreen = true;
        EXPECT_EQ(callsOf(&Settings::_changeFullScreen), row.calls) << row.stored;
        EXPECT_EQ(code(), row.after) << row.stored;
        EXPECT_FALSE(settings->isFullscreen);
    }
}

TEST_F(DisplaySettings, EnteringFullScreenMarksOnlyAWindowedCode) {
    // 10 becomes 11, while 31 is already marked and 45 is no window's code, so both stay; the
    // display size is applied in all five rows.
    for (auto [stored, after] : std::vector<std::pair<int, int>>{{10, 11}, {20, 21}, {30, 31}, {31, 31}, {45, 45}}) {
        screens->eng->store().setInt(kResolutionKey, stored);
        settings->isFullscreen = false;
        EXPECT_EQ(callsOf(&Settings::_changeFullScreen), (std::vector<ScreenCall>{{kDisplay, true}})) << stored;
        EXPECT_EQ(code(), after) << stored;
    }
}

// Each new menu screen starts believing in a window, whatever the real mode.
TEST_F(DisplaySettings, EveryNewMenuStartsWindowedInItsOwnBelief) {
    screens->call("_changeFullScreen");
    ASSERT_TRUE(platform->isFullscreen());
    screens->open("menuScene");
    // Opening the menu again built a new canvas, and the old pointer belonged to the previous one.
    settings = screens->eng->canvas().get<Settings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->isFullscreen);
    // The flag says window, so the switch enters full screen again although the platform is
    // already in it; code 11 is marked and stays.
    EXPECT_EQ(callsOf(&Settings::_changeFullScreen), (std::vector<ScreenCall>{{kDisplay, true}}));
    EXPECT_EQ(code(), 11);
}

TEST_F(DisplaySettings, MenuButtonsReachTheHandlersAndOtherScreensHaveNone) {
    for (const char* button : {"tRes1", "tRes2", "tRes3", "tFullScreen"}) {
        auto* b = screens->node(button).get<engine::Button>();
        ASSERT_NE(b, nullptr) << button;
        // A second listener on the full-screen button would switch twice per click and undo
        // itself.
        EXPECT_EQ(b->listenerCount(), 1u) << button;
    }
    platform->calls.clear();
    screens->node("tRes3").get<engine::Button>()->click();
    EXPECT_EQ(platform->calls, (std::vector<ScreenCall>{{{720, 1280}, false}}));

    screens->open("gameScene");
    platform->calls.clear();
    // The handler can still be called by name here; it must leave the screen mode alone and log
    // why.
    screens->call("_resolution1");
    EXPECT_TRUE(platform->calls.empty());
    EXPECT_TRUE(screens->logged("_resolution1: no display settings on this screen"));
}

}  // namespace
