// What the window system shows after partial redraws: the software renderer
// hands it only the rectangles that changed, and the window must still show
// exactly the frame that was drawn. Read back from the X server itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SdlTestSupport.h"
// Last: Xlib defines macros (None, KeyPress...) that the game's headers use as names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace engine;
using namespace sdltest;

// The one window the platform opened.
SDL_Window* openedWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// The pixels in the frame's window that differ from what the X server shows.
int pixelsTheServerShowsOtherwise(SDL_Window* window, const std::string& shotFile) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    Png shot(shotFile);
    if (!shot.ok()) return -1;
    XSync(info.info.x11.display, False);
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(shot.width()),
                              unsigned(shot.height()), AllPlanes, ZPixmap);
    if (!image) return -1;
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            unsigned long p = XGetPixel(image, x, y);
            Rgb shown{int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
            Rgb drawn = shot.at(x, y);
            differing += shown.r != drawn.r || shown.g != drawn.g || shown.b != drawn.b;
        }
    XDestroyImage(image);
    return differing;
}

TEST(RealWindowPresent, ServerShowsTheFrameAfterPartialRedraws) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under xvfb-run";
    SdlOptions o;
    o.fontDir = fontDir();
    o.renderer = SdlOptions::Renderer::Software;
    auto platform = makeSdlPlatform(o);
    ASSERT_TRUE(platform);
    SDL_Window* window = openedWindow();
    ASSERT_TRUE(window);

    Pictures pictures;
    sample::addCard(pictures);
    DrawList frame = sample::frame();
    Input input;
    platform->present(frame, pictures);
    platform->pollEvents(input);
    const std::string file = tempFile("presented.png");
    // The card flies in steps, then a text changes: each frame repaints and
    // sends only its changed regions.
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        frame.items[0].rect.center = frame.items[0].rect.center + Vec2{37, -61};
        if (step == 4) frame.items[2].text = "Your turn";
        frame.hash += 1;
        platform->present(frame, pictures);
        platform->pollEvents(input);
        ASSERT_TRUE(platform->screenshot(file, frame, pictures));
        EXPECT_EQ(pixelsTheServerShowsOtherwise(window, file), 0);
    }
    std::filesystem::remove(file);
}

}  // namespace
