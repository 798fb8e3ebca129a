// A real window, where there is a display (run under xvfb-run), and the
// one-line refusal where there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "SdlTestSupport.h"

namespace {

using namespace engine;
using namespace sdltest;

// Unsets a variable for one scope.
class WithoutEnv {
public:
    explicit WithoutEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~WithoutEnv() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

SdlOptions windowed(SdlOptions::Renderer renderer) {
    SdlOptions o;
    o.fontDir = fontDir();
    o.renderer = renderer;
    return o;
}

TEST(Windowed, NoDisplayGivesOneLineAndNoPlatform) {
    WithoutEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    ::testing::internal::CaptureStderr();
    auto platform = makeSdlPlatform(windowed(SdlOptions::Renderer::Auto));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(platform);
    EXPECT_EQ(err, "quandel: no display found (set DISPLAY, or run with --headless)\n");
}

class RealWindow : public ::testing::TestWithParam<SdlOptions::Renderer> {};

TEST_P(RealWindow, ScreenshotShowsTheFrameAtTheWindowSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under xvfb-run";
    auto platform = makeSdlPlatform(windowed(GetParam()));
    ASSERT_TRUE(platform);
    Vec2 size = platform->windowSize();
    Resolution display = platform->displayResolution();
    EXPECT_GT(display.height, 0);
    EXPECT_LE(size.y, display.height);
    EXPECT_NEAR(size.x / size.y, 9.0 / 16.0, 0.01);

    Pictures pictures;
    sample::addCard(pictures);
    DrawList frame = sample::frame();
    platform->present(frame, pictures);
    Input input;
    EXPECT_TRUE(platform->pollEvents(input));
    std::string file =
        tempFile(GetParam() == SdlOptions::Renderer::Accelerated ? "window_accelerated.png" : "window_software.png");
    ASSERT_TRUE(platform->screenshot(file, frame, pictures));
    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), int(size.x));
    EXPECT_EQ(png.height(), int(size.y));
    Viewport vp{size, {720, 1280}};
    Vec2 pip = vp.toWindow({-150, 250 + 168 - 42 * 4});  // the card's ellipse centre
    EXPECT_TRUE(near(png.at(int(pip.x), int(pip.y)), rgbOf(sample::kPip)));
    EXPECT_TRUE(near(png.at(2, 2), rgbOf(sample::kBackground)));
}

INSTANTIATE_TEST_SUITE_P(Renderers, RealWindow,
                         ::testing::Values(SdlOptions::Renderer::Software, SdlOptions::Renderer::Accelerated),
                         [](const auto& info) {
                             return info.param == SdlOptions::Renderer::Software ? "Software" : "Accelerated";
                         });

}  // namespace
