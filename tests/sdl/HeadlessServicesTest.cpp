// The screen and desktop services without a window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SdlTestSupport.h"
#include "engine/Log.h"
#include "support/TraceOn.h"

namespace {

using namespace engine;
using namespace sdltest;

// Captures log lines for as long as it lives. Members are made in the order written, so lines
// exists before the sink that fills it is installed, and the destructor puts the previous sink
// back while lines is still there. The sink holds this object's address, so an instance has to
// stay where it was made.
struct LogCapture {
    std::vector<std::string> lines;
    testsupport::TraceOn trace;
    LogSink previous = setLogSink([this](const std::string& l) { lines.push_back(l); });
    ~LogCapture() { setLogSink(previous); }
};

TEST(HeadlessServices, AddressAndClipboardAreHandledWithoutSideEffects) {
    auto platform = makeSdlPlatform(headless());
    ASSERT_TRUE(platform);
    LogCapture log;
    EXPECT_TRUE(platform->openAddress("https://example.org/a?b=c"));
    EXPECT_TRUE(platform->setClipboardText("code 1234"));
    // Comparing the whole vector also checks that setting the clipboard logged nothing.
    EXPECT_EQ(log.lines, std::vector<std::string>{"open address (headless): https://example.org/a?b=c"});
}

TEST(HeadlessServices, ResolutionChangesFollowTheSimulatedDisplay) {
    setenv("QUANDEL_DISPLAY", "1280x1024", 1);
    auto platform = makeSdlPlatform(headless());
    // Cleared straight after the platform is made, so the size checked below must have been read
    // during its making, and the variable does not leak into later tests.
    unsetenv("QUANDEL_DISPLAY");
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->displayResolution(), (Resolution{1280, 1024}));
    EXPECT_EQ(platform->windowSize(), (Vec2{720, 1280}));

    platform->setResolution({1280, 1024}, true);
    EXPECT_TRUE(platform->isFullscreen());
    EXPECT_EQ(platform->windowSize(), (Vec2{1280, 1024}));

    LogCapture log;
    // 1280 rows do not fit a display of 1024. The expected height is nine tenths of it, 921.6
    // rounded to 922, and the width keeps the 720:1280 shape: 921.6 * 720 / 1280 = 518.4, so 518.
    platform->setResolution({720, 1280}, false);
    EXPECT_FALSE(platform->isFullscreen());
    EXPECT_EQ(platform->windowSize(), (Vec2{518, 922}));
    EXPECT_EQ(log.lines, std::vector<std::string>{"window 720x1280 does not fit the display; using 518x922"});

    platform->setResolution({450, 800}, false);
    EXPECT_EQ(platform->windowSize(), (Vec2{450, 800}));
    // 450x800 fits the display, so the count stays at the one line from the step before.
    EXPECT_EQ(log.lines.size(), 1u);
    // The new surface is drawn into at its own size.
    std::string file = tempFile("resized.png");
    ASSERT_TRUE(platform->screenshot(file, frameOf({}, Color::white()), Pictures{}));
    Png png(file);
    EXPECT_EQ(png.width(), 450);
    EXPECT_EQ(png.height(), 800);
}

TEST(HeadlessServices, DisplayDefaultsWhenUnsetOrMalformed) {
    EXPECT_EQ(makeSdlPlatform(headless())->displayResolution(), (Resolution{1920, 1080}));
    setenv("QUANDEL_DISPLAY", "wide", 1);
    // Capture starts after the first platform is gone, so the one line counted belongs to the
    // malformed value.
    LogCapture log;
    auto platform = makeSdlPlatform(headless());
    unsetenv("QUANDEL_DISPLAY");
    EXPECT_EQ(platform->displayResolution(), (Resolution{1920, 1080}));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(HeadlessServices, PreferredLanguagesComeAsLanguageAndCountry) {
    const char* saved = std::getenv("LANGUAGE");
    // Copied because the setenv below may overwrite the memory that getenv's pointer refers to.
    std::string keep = saved ? saved : "";
    setenv("LANGUAGE", "fr_CA:en", 1);
    auto languages = makeSdlPlatform(headless(72, 128))->preferredLanguages();
    // Restored before the expectation. A variable that was unset is removed again rather than left
    // behind empty.
    if (saved)
        setenv("LANGUAGE", keep.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    EXPECT_EQ(languages, (std::vector<std::string>{"fr_CA", "en"}));
}

TEST(HeadlessServices, TextMeasuresLikeItIsDrawn) {
    auto platform = makeSdlPlatform(headless());
    ASSERT_TRUE(platform);
    const std::string text = "The quick brown fox jumps over the lazy dog";
    Vec2 line = platform->measureText(text, 32, false, 0);
    EXPECT_GT(line.x, 400);
    EXPECT_GT(line.y, 30);
    EXPECT_LT(line.y, 45);

    // The unwrapped line is wider than 400, so at a limit of 200 two lines cannot hold it and at
    // least three are needed.
    Vec2 wrapped = platform->measureText(text, 32, false, 200);
    EXPECT_LE(wrapped.x, 200);
    EXPECT_GE(wrapped.y, 3 * line.y);

    Vec2 twoLines = platform->measureText("short\nlines", 32, false, 0);
    EXPECT_FLOAT_EQ(twoLines.y, 2 * line.y);
    EXPECT_LT(twoLines.x, line.x);

    EXPECT_GT(platform->measureText(text, 32, true, 0).x, line.x) << "bold is wider";
    EXPECT_NEAR(platform->measureText(text, 64, false, 0).x, 2 * line.x, 0.05 * line.x) << "scales with size";
    EXPECT_EQ(platform->measureText("", 32, false, 0), (Vec2{0, 0}));
}

TEST(HeadlessServices, MissingFontsAreReportedOnceAndDrawNothing) {
    SdlOptions o = headless(72, 128);
    o.fontDir = "/nonexistent/fonts";
    auto platform = makeSdlPlatform(o);
    ASSERT_TRUE(platform);
    // From here on the missing font is met twice, by measureText and by present, yet one line in
    // all is expected.
    LogCapture log;
    EXPECT_EQ(platform->measureText("abc", 20, false, 0), (Vec2{0, 0}));
    DrawList frame = frameOf({textItem("abc", {0, 0}, {100, 100}, 20, Color::white())}, Color::black());
    platform->present(frame, Pictures{});
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
