// Drawing a frame offscreen and reading the screenshot back.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/SdlPainter.h"

namespace {

using namespace engine;
using namespace sdltest;

// Canvas units map 1:1 to pixels at 720 x 1280: x + 360, 640 - y.
TEST(HeadlessDrawing, SampleFrameShowsEveryKindOfItem) {
    // Without arguments the window is 720 x 1280, as the size checks on the screenshot confirm, so
    // the pixel positions below need no scaling.
    auto platform = makeSdlPlatform(headless());
    ASSERT_TRUE(platform);
    Pictures pictures;
    sample::addCard(pictures);
    DrawList frame = sample::frame();
    platform->present(frame, pictures);
    std::string file = tempFile("sample.png");
    // The screenshot is handed the frame and draws it itself; several tests below take one without
    // calling present first.
    ASSERT_TRUE(platform->screenshot(file, frame, pictures));

    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 720);
    EXPECT_EQ(png.height(), 1280);
    // The card spans x 90..330, y 222..558; 4 pixels per picture unit.
    EXPECT_TRUE(near(png.at(210, 390), rgbOf(sample::kPip))) << "ellipse centre";
    // At 4 pixels per unit this is 8, 62 on the card, away from both the pip and the corner
    // letter.
    EXPECT_TRUE(near(png.at(122, 470), rgbOf(sample::kCardFace))) << "card face";
    // The panel spans x 420..660, y 310..470, corners rounded by 24, border 4.
    EXPECT_TRUE(near(png.at(540, 390), rgbOf(sample::kPanel))) << "panel";
    // Two pixels in from the left edge at 420, in the middle of the 4 pixel border.
    EXPECT_TRUE(near(png.at(422, 390), {255, 255, 255})) << "panel border";
    // The corner's circle has its centre at 444, 334. This pixel is 23 away from it in both
    // directions, about 32.5 in all, which is beyond the radius of 24, so the table shows.
    EXPECT_TRUE(near(png.at(421, 311), rgbOf(sample::kBackground))) << "rounded-off corner";
    // The shadow darkens the table just beyond the card's bottom-right edge.
    Rgb shadow = png.at(331, 540), table = rgbOf(sample::kBackground);
    // Only a clear drop in green is asked for, as the exact shade depends on how the shadow fades.
    EXPECT_LT(shadow.g, table.g - 15);
    EXPECT_TRUE(near(png.at(360, 1200), table)) << "background";

    // The card's corner letter and the two texts put light or dark ink where expected.
    auto inkIn = [&](int x0, int y0, int x1, int y1, auto isInk) {
        // Counts matching pixels in a box whose right and bottom edges are left out. Counting
        // against a minimum keeps the test independent of the exact glyph shapes and their
        // smoothed edges.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += isInk(png.at(x, y)) ? 1 : 0;
        return n;
    };
    auto dark = [](Rgb p) { return p.r < 80 && p.g < 80 && p.b < 80; };
    auto white = [](Rgb p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    // The low blue limit keeps yellow apart from white, which needs blue above 230, so no pixel
    // counts for both texts.
    auto yellow = [](Rgb p) { return p.r > 230 && p.g > 200 && p.b < 160; };
    EXPECT_GT(inkIn(100, 230, 160, 290, dark), 40) << "letter on the card";
    EXPECT_GT(inkIn(40, 690, 680, 890, white), 500) << "title";
    EXPECT_GT(inkIn(60, 890, 660, 1190, yellow), 500) << "body text";
    EXPECT_EQ(inkIn(662, 890, 720, 1190, yellow), 0) << "left-aligned body stays inside its box";
}

// Blending a painted picture twice over its own soft edge would draw a dark
// rim; every edge pixel must lie between the table and the card.
TEST(HeadlessDrawing, PaintedEdgesBlendWithoutDarkRim) {
    auto platform = makeSdlPlatform(headless());
    ASSERT_TRUE(platform);
    Pictures pictures;
    // White on mid grey makes the fault visible. A pixel covered by a quarter should come out at
    // 0.25 + 0.75 * 0.5 = 0.625; multiplied by its coverage twice it would be 0.0625 + 0.375 =
    // 0.4375, about 112 and darker than the table.
    pictures.addPainted("disc", {10, 10}, [](Painter& p) { p.fillEllipse({0, 0, 10, 10}, Color::white()); });
    Color grey{0.5f, 0.5f, 0.5f, 1};
    DrawList frame = frameOf({rectItem({0, 0}, {101, 101}, Color::white(), "disc")}, grey);
    std::string file = tempFile("disc.png");
    ASSERT_TRUE(platform->screenshot(file, frame, pictures));
    Png png(file);
    ASSERT_TRUE(png.ok());
    int darkest = 255;
    // The disc is 101 pixels wide around 360, 640, so this square holds its whole edge and a few
    // pixels of table on each side.
    for (int y = 585; y < 695; ++y)
        for (int x = 305; x < 415; ++x) darkest = std::min({darkest, png.at(x, y).r, png.at(x, y).g, png.at(x, y).b});
    // The table itself is 127 or 128; the 3 leaves room for rounding.
    EXPECT_GE(darkest, 127 - 3);
}

// SDL's software renderer fills some triangle pairs as rectangles with its
// own rounding; a thin border must still have no holes at any size.
TEST(HeadlessDrawing, PaintedBorderHasNoHolesAtAnySize) {
    FontCache fonts(fontDir());
    auto paint = [](Painter& p) {
        p.fillRoundRect({0, 0, 60, 84}, 5, Color::white());
        p.strokeRoundRect({0, 0, 60, 84}, 5, 0.75f, Color::black());
    };
    // Each width gives another scale and so another rounding. The border is thinnest at 200, where
    // 0.75 units make 2.5 pixels. The corner is rounded up past the radius: 200 * 5 / 60 + 1 = 17.
    for (int w = 200; w < 260; ++w) {
        int h = w * 84 / 60, corner = w * 5 / 60 + 1;
        SurfacePtr s = paintToSurface(paint, {60, 84}, w, h, fonts);
        ASSERT_TRUE(s);
        // The pitch is in bytes and may include padding, so the row offset is divided by 4 to
        // index 32-bit pixels.
        auto red = [&](int x, int y) { return int((static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] >> 16) & 0xff); };
        int holes = 0;
        // Follows the line one pixel in from each side, leaving out the rounded corners. The
        // border is black there, so a bright value is the white face showing through.
        for (int x = corner; x < w - corner; ++x) holes += (red(x, 1) > 200) + (red(x, h - 2) > 200);
        for (int y = corner; y < h - corner; ++y) holes += (red(1, y) > 200) + (red(w - 2, y) > 200);
        EXPECT_EQ(holes, 0) << w << "x" << h;
    }
}

struct LetterboxCase {
    int w, h;
};

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {};

// The canvas is scaled uniformly to fit and centred; the rest of the window
// shows the background, except under a plain backdrop as large as the
// canvas (the felt, a panel's dimming layer), which reaches into the bars.
TEST_P(Letterbox, CanvasIsScaledToFitAndCentred) {
    auto [w, h] = GetParam();
    auto platform = makeSdlPlatform(headless(w, h));
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->windowSize(), (Vec2{float(w), float(h)}));
    Color bg{0, 0, 1, 1}, canvas{1, 0, 0, 1}, marker{0, 1, 0, 1};
    // The backdrop is one unit short of the canvas each way, so it doesn't count as canvas-sized
    // and the bars keep the blue background.
    DrawList frame = frameOf({rectItem({0, 0}, {719, 1279}, canvas), rectItem({-300, 560}, {40, 40}, marker)}, bg);
    std::string file = tempFile("letterbox.png");
    ASSERT_TRUE(platform->screenshot(file, frame, Pictures{}));
    Png png(file);
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), w);
    ASSERT_EQ(png.height(), h);

    Viewport vp{{float(w), float(h)}, {720, 1280}};
    // Looks up a canvas point through the viewport, so one set of points serves every window size.
    auto pixel = [&](Vec2 canvasPoint) {
        Vec2 p = vp.toWindow(canvasPoint);
        return png.at(int(p.x), int(p.y));
    };
    EXPECT_TRUE(near(pixel({-300, 560}), {0, 255, 0})) << "marker";
    EXPECT_TRUE(near(pixel({-350, 0}), {255, 0, 0})) << "inside the left edge";
    EXPECT_TRUE(near(pixel({0, -630}), {255, 0, 0})) << "inside the bottom edge";
    // In the 1000 x 1000 window the scale is 1000 / 1280 = 0.78125, the canvas is 562.5 wide and
    // the left bar ends at 218.75. At 576 x 1024 the shape matches and this is 0.
    float left = vp.toWindow({-360, 0}).x;
    if (left >= 4)
        EXPECT_TRUE(near(png.at(int(left) - 3, h / 2), {0, 0, 255})) << "letterbox bar";
    else
        EXPECT_TRUE(near(png.at(0, h / 2), {255, 0, 0})) << "no bar when the shape matches";
}

// Both layers have to reach the corner: without the dimming it would be full red, and without the
// felt a dark blue. Half black over 255 leaves 128.
TEST_P(Letterbox, ACanvasSizedBackdropDimsTheBarsToo) {
    auto [w, h] = GetParam();
    auto platform = makeSdlPlatform(headless(w, h));
    ASSERT_TRUE(platform);
    Color bg{0, 0, 1, 1}, felt{1, 0, 0, 1}, dim{0, 0, 0, 0.5f};
    DrawList frame = frameOf({rectItem({0, 0}, {720, 1280}, felt), rectItem({0, 0}, {720, 1280}, dim)}, bg);
    std::string file = tempFile("letterbox_dim.png");
    ASSERT_TRUE(platform->screenshot(file, frame, Pictures{}));
    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_TRUE(near(png.at(0, 0), {128, 0, 0})) << "corner of the window, dimmed felt";
    EXPECT_TRUE(near(png.at(w / 2, h / 2), {128, 0, 0})) << "middle";
}

// The first size has the canvas's own 9:16 shape and so no bars; the square one has them at the
// sides.
INSTANTIATE_TEST_SUITE_P(Sizes, Letterbox, ::testing::Values(LetterboxCase{576, 1024}, LetterboxCase{1000, 1000}));

// Both items are the same red on black and far larger than the clip, so a leak from either shows
// up outside it.
TEST(HeadlessDrawing, ClippedItemsDrawOnlyInsideTheirClip) {
    auto platform = makeSdlPlatform(headless());
    ASSERT_TRUE(platform);
    DrawItem panel = rectItem({0, 0}, {720, 1280}, {1, 0, 0, 1});
    DrawItem text = textItem("WWWWWWWWWWWWWWWW", {0, 0}, {720, 200}, 120, {1, 0, 0, 1});
    for (DrawItem* it : {&panel, &text}) {
        it->clipped = true;
        it->clip = {{-200, 0}, {100, 100}};  // pixels 110..210 x 590..690
    }
    std::string file = tempFile("clip.png");
    ASSERT_TRUE(platform->screenshot(file, frameOf({panel, text}, Color::black()), Pictures{}));
    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_TRUE(near(png.at(160, 640), {255, 0, 0}));
    // Four points lie 10 pixels outside the clip, one on each side; the last is the middle of the
    // window, which both items would cover if unclipped.
    for (auto [x, y] : {std::pair{100, 640}, {220, 640}, {160, 580}, {160, 700}, {360, 640}})
        EXPECT_TRUE(near(png.at(x, y), {0, 0, 0})) << x << "," << y;
}

TEST(HeadlessDrawing, UnwritableScreenshotIsFalse) {
    auto platform = makeSdlPlatform(headless(90, 160));
    ASSERT_TRUE(platform);
    EXPECT_FALSE(platform->screenshot("/nonexistent-dir/x.png", frameOf({}, Color::black()), Pictures{}));
}

// A picture can fail in four ways: never registered, file not there, bytes that don't decode, and
// a painter that throws. None of them may stop the frame.
TEST(HeadlessDrawing, MissingAndBrokenPicturesAreSkipped) {
    auto platform = makeSdlPlatform(headless(72, 128));
    ASSERT_TRUE(platform);
    Pictures pictures;
    pictures.addFile("gone", "/nonexistent/picture.png");
    pictures.addBytes("not an image", {4, 4});
    pictures.addPainted("throws", {1, 1}, [](Painter&) { throw std::runtime_error("boom"); });
    DrawList frame = frameOf({rectItem({0, 0}, {100, 100}, Color::white(), "unknown"),
                              rectItem({0, 0}, {100, 100}, Color::white(), "gone"),
                              rectItem({0, 0}, {100, 100}, Color::white(), "download:1"),
                              rectItem({0, 0}, {100, 100}, Color::white(), "throws")},
                             Color::black());
    std::vector<std::string> lines;
    // The sink writes to a local vector, so the previous one is put back before the vector goes
    // away, and also before the screenshot so that its messages aren't counted.
    auto previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    platform->present(frame, pictures);
    // The changed hash makes this count as a new frame, so the second present draws the broken
    // pictures again.
    frame.hash += 1;
    platform->present(frame, pictures);  // drawn again: each problem is still reported once
    setLogSink(previous);
    // One line for each of the four items, though both frames contain them all.
    EXPECT_EQ(lines.size(), 4u);
    std::string file = tempFile("broken.png");
    ASSERT_TRUE(platform->screenshot(file, frame, pictures));
    Png png(file);
    // The items would cover about 10 pixels around this point, so black means that none left a
    // white box in place of its picture.
    EXPECT_TRUE(near(png.at(36, 64), {0, 0, 0}));
}

}  // namespace
