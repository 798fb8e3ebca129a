// A real window, where there is a display (run under xvfb-run), and the
// one-line refusal where there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "SdlTestSupport.h"
#include "engine/sdl/RendererChoice.h"

namespace {

using namespace engine;
using namespace sdltest;

// Unsets a variable for one scope.
class WithoutEnv {
public:
    // Keeps the pointer itself, so the name must outlive the object; the callers here pass string
    // literals. The value is copied into a string before unsetenv, because the pointer from getenv
    // may no longer be valid once the variable is gone.
    explicit WithoutEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~WithoutEnv() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

private:
    const char* name_;
    // Empty when the variable was not set at all, which is not the same as being set to an empty
    // text.
    std::optional<std::string> saved_;
};

// Sets only the font folder and the renderer; the other options keep their defaults, and tests
// that need a device folder set it on the result.
SdlOptions windowed(SdlOptions::Renderer renderer) {
    SdlOptions o;
    o.fontDir = fontDir();
    o.renderer = renderer;
    return o;
}

TEST(Windowed, NoDisplayGivesOneLineAndNoPlatform) {
    // All three go, since SDL can find a display through either variable and SDL_VIDEODRIVER can
    // name a driver that needs none.
    WithoutEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    ::testing::internal::CaptureStderr();
    auto platform = makeSdlPlatform(windowed(SdlOptions::Renderer::Auto));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(platform);
    // The whole of stderr is compared, so a second line from SDL or from the renderer choice would
    // fail the test too.
    EXPECT_EQ(err, "quandel: no display found (set DISPLAY, or run with --headless)\n");
}

class RealWindow : public ::testing::TestWithParam<SdlOptions::Renderer> {};

// Runs once for each renderer. The window is opened without a requested size, so its size comes
// from the display and the picture is measured against what the platform reports.
TEST_P(RealWindow, ScreenshotShowsTheFrameAtTheWindowSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under xvfb-run";
    auto platform = makeSdlPlatform(windowed(GetParam()));
    ASSERT_TRUE(platform);
    Vec2 size = platform->windowSize();
    Resolution display = platform->displayResolution();
    EXPECT_GT(display.height, 0);
    EXPECT_LE(size.y, display.height);
    // 9:16 is 0.5625. Whole pixels put the ratio slightly off, as with 518 x 922, which gives
    // 0.5618, hence the tolerance.
    EXPECT_NEAR(size.x / size.y, 9.0 / 16.0, 0.01);

    Pictures pictures;
    sample::addCard(pictures);
    DrawList frame = sample::frame();
    platform->present(frame, pictures);
    Input input;
    EXPECT_TRUE(platform->pollEvents(input));
    // One file name for each renderer, so that neither run overwrites the other's picture.
    std::string file =
        tempFile(GetParam() == SdlOptions::Renderer::Accelerated ? "window_accelerated.png" : "window_software.png");
    ASSERT_TRUE(platform->screenshot(file, frame, pictures));
    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), int(size.x));
    EXPECT_EQ(png.height(), int(size.y));
    // Maps the 720 x 1280 layout to the real window, so the same layout point can be looked up
    // whatever size the display allowed.
    Viewport vp{size, {720, 1280}};
    // The y terms add up to 250, as 42 * 4 cancels the 168.
    Vec2 pip = vp.toWindow({-150, 250 + 168 - 42 * 4});  // the card's ellipse centre
    EXPECT_TRUE(near(png.at(int(pip.x), int(pip.y)), rgbOf(sample::kPip)));
    // A pixel just inside the corner, which the sample frame leaves to the background.
    EXPECT_TRUE(near(png.at(2, 2), rgbOf(sample::kBackground)));
}

INSTANTIATE_TEST_SUITE_P(Renderers, RealWindow,
                         ::testing::Values(SdlOptions::Renderer::Software, SdlOptions::Renderer::Accelerated),
                         [](const auto& info) {
                             return info.param == SdlOptions::Renderer::Software ? "Software" : "Accelerated";
                         });

TEST(RendererChoice, SoftwareOpenGlIsToldFromARealOne) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The last row is a real GPU whose name contains LLVM, so finding that word alone must not
    // count as software; the first row has it as well and is software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareOpenGl(c.glRenderer), c.software) << c.glRenderer;
}

// A folder standing for /dev/dri, with or without a render node in it.
class GpuDevices {
public:
    // The two kinds get different folder names, because a test may hold one of each at the same
    // time and each destructor removes its own folder.
    explicit GpuDevices(bool renderNode) : dir_(tempFile(renderNode ? "dri-with-node" : "dri-empty")) {
        std::filesystem::create_directories(dir_);
        // The temporary stream creates an empty file and closes it at the end of the statement;
        // the node only has to exist by name.
        if (renderNode) std::ofstream(dir_ / "renderD128") << "";
    }
    ~GpuDevices() { std::filesystem::remove_all(dir_); }
    std::string dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

TEST(RendererChoice, NoGpuDeviceOrSoftwareAskedMeansSoftwareWithoutOpenGl) {
    GpuDevices none(false), some(true);
    EXPECT_EQ(guessRenderer(none.dir(), nullptr), RendererGuess::Software);
    // The second argument stands for the environment's wish for software: "1" wins over a render
    // node that is present, while "0" counts the same as no value.
    EXPECT_EQ(guessRenderer(some.dir(), "1"), RendererGuess::Software);
    EXPECT_EQ(guessRenderer(some.dir(), "0"), RendererGuess::TryOpenGl);
    EXPECT_EQ(guessRenderer(some.dir(), nullptr), RendererGuess::TryOpenGl);
}

// Under Xvfb OpenGL is always a software one (or missing): with a GPU
// device said to be there, the choice opens OpenGL, sees it, and draws
// with the software renderer.
TEST(RealWindowChoice, AutoFallsBackToSoftwareOnSoftwareOpenGl) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under xvfb-run";
    // Either variable could settle the choice from outside, and then the test would not show what
    // Auto decides by itself.
    WithoutEnv renderer("QUANDEL_RENDERER"), soft("LIBGL_ALWAYS_SOFTWARE");
    for (bool renderNode : {true, false}) {
        // Made anew in each round and declared before the platform, so the folder is still there
        // for as long as the platform lives.
        GpuDevices devices(renderNode);
        SdlOptions o = windowed(SdlOptions::Renderer::Auto);
        o.gpuDeviceDir = devices.dir();
        auto platform = makeSdlPlatform(o);
        ASSERT_TRUE(platform);
        EXPECT_EQ(platform->rendererName(), "software") << (renderNode ? "with" : "without") << " a render node";
    }
}

TEST(RealWindowChoice, EnvironmentOverridesTheChoice) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under xvfb-run";
    WithoutEnv saved("QUANDEL_RENDERER");
    GpuDevices none(false);
    setenv("QUANDEL_RENDERER", "accelerated", 1);
    SdlOptions o = windowed(SdlOptions::Renderer::Auto);
    // With no render node Auto would settle for software, so only the variable can lead to an
    // accelerated renderer here.
    o.gpuDeviceDir = none.dir();
    auto platform = makeSdlPlatform(o);
    ASSERT_TRUE(platform);
    if (platform->rendererName() == "software") GTEST_SKIP() << "no accelerated renderer here";
    EXPECT_NE(platform->rendererName(), "software");
}

// Both renderers draw the same frame: the painted card, its shadow, a
// bordered panel and texts, drawn whole and then with a card moved (a
// partial redraw on each).
TEST(RealWindowChoice, AcceleratedAndSoftwareDrawTheSameFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under xvfb-run";
    Pictures pictures;
    sample::addCard(pictures);
    DrawList first = sample::frame();
    // A copy, so that the first frame stays as it was for the second renderer.
    DrawList moved = first;
    moved.items[0].rect.center = moved.items[0].rect.center + Vec2{60, -420};
    // The copy still carries the hash of the first frame; changing it along with the content keeps
    // the two frames from passing for the same one.
    moved.hash += 1;
    // Presents the first frame and then takes the screenshot of the moved one, which makes the
    // second drawing an update of the first. The platform ends with each call, so the two windows
    // are not open together. Returns an empty name if there is no platform or no picture; without
    // a platform the renderer's name stays empty as well.
    auto shoot = [&](SdlOptions::Renderer kind, const std::string& name, std::string& used) {
        auto platform = makeSdlPlatform(windowed(kind));
        if (!platform) return std::string();
        used = platform->rendererName();
        platform->present(first, pictures);
        std::string file = tempFile(name);
        return platform->screenshot(file, moved, pictures) ? file : std::string();
    };
    std::string software, accelerated;
    std::string softwareFile = shoot(SdlOptions::Renderer::Software, "same-software.png", software);
    std::string acceleratedFile = shoot(SdlOptions::Renderer::Accelerated, "same-accelerated.png", accelerated);
    // Also catches a platform that could not be made, since the name is then still empty.
    ASSERT_EQ(software, "software");
    // After a fallback both pictures would come from the software renderer, and comparing them
    // would prove nothing.
    if (accelerated == "software") GTEST_SKIP() << "no accelerated renderer here";
    Png a(softwareFile), b(acceleratedFile);
    ASSERT_TRUE(a.ok() && b.ok());
    // The loops below use the size of the first picture for both, so the sizes must match before
    // any pixel is read.
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    // Shapes' edges are rasterised by different code, half a pixel apart,
    // and thin strokes (the panel's border) come out a shade lighter on the
    // software renderer: a pixel agrees when the other picture has it within
    // one pixel, and a quarter of a percent may not.
    auto agrees = [&](const Png& p, const Png& q, int x, int y) {
        // Looks through the 3 x 3 block around the same place in the other picture and stops at
        // the first pixel that is within 24 levels.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Clamped so that the block stays inside the picture: at x = 0 the left neighbour
                // becomes column 0 again.
                int u = std::clamp(x + dx, 0, q.width() - 1), v = std::clamp(y + dy, 0, q.height() - 1);
                if (near(p.at(x, y), q.at(u, v), 24)) return true;
            }
        return false;
    };
    long far = 0, total = long(a.width()) * a.height();
    // Both directions are needed. If a thin line is only in the first picture, the second one's
    // background pixels still find background beside it, and only the search from the first
    // picture notices the line. A pixel failing both ways counts once.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) far += !agrees(a, b, x, y) || !agrees(b, a, x, y);
    // At 720 x 1280 there are 921600 pixels, so fewer than 2304 may differ.
    EXPECT_LT(far, total / 400) << far << " of " << total << " pixels differ by more than 24 levels";
    std::filesystem::remove(softwareFile);
    std::filesystem::remove(acceleratedFile);
}

}  // namespace
