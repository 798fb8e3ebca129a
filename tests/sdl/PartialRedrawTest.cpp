// Drawing only what changed since the last frame leaves the same pixels as
// drawing the new frame whole, and paints far less.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SdlTestSupport.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/FrameDrawer.h"

namespace {

using namespace engine;
using namespace sdltest;

constexpr int kW = 720, kH = 1280;

// A software renderer over its own surface, and a drawer that remembers.
struct Target {
    // The renderer draws into the surface and the drawer uses the renderer, so the members below
    // must stay declared in this order: they are made from top to bottom and destroyed in reverse.
    explicit Target(FontCache& fonts)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          drawer(std::make_unique<FrameDrawer>(renderer.get(), fonts)) {}
    ~Target() { drawer.reset(); }
    void draw(const DrawList& frame, const Pictures& pictures) {
        drawer->draw(frame, pictures);
        // SDL queues drawing commands. Without the flush, at() could read pixels from before this
        // frame.
        SDL_RenderFlush(renderer.get());
    }
    // The pitch is in bytes, and a row may be padded, so the row step is pitch / 4 pixels rather
    // than kW.
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }

    SurfacePtr surface;
    RendererPtr renderer;
    std::unique_ptr<FrameDrawer> drawer;
};

// The largest difference among the three low bytes; the top byte, alpha, is left out. For
// 0xff102030 against 0xff122035 the gaps are 5, 0 and 2, so the result is 5.
int channelGap(Uint32 a, Uint32 b) {
    int gap = 0;
    for (int shift : {0, 8, 16}) gap = std::max(gap, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return gap;
}

// A table's worth of kinds: felt over the whole canvas, a fanned pile of
// painted cards, a scrolled list clipped to its box, a glowing card, turned
// and wrapped texts, a bordered panel.
DrawList tableFrame() {
    // The changes further down pick items by index, so this order must hold: 0 is the felt, 1 to 8
    // the fanned cards, 9 to 14 the list lines, 15 the glowing card, 16 the turned text, 17 the
    // panel and 18 the text over it.
    std::vector<DrawItem> items;
    DrawItem felt = rectItem({0, 0}, {720, 1280}, {0.07f, 0.36f, 0.2f, 1});
    items.push_back(felt);
    for (int i = 0; i < 8; ++i) {
        DrawItem card = rectItem({-280.0f + 30 * i, 380.0f - 20 * i}, {120, 168}, Color::white(), "card");
        items.push_back(card);
    }
    for (int i = 0; i < 6; ++i) {
        DrawItem line = textItem("Line " + std::to_string(i) + " of the list", {150, -40.0f - 50 * i}, {300, 44}, 28,
                                 Color::white());
        line.clipped = true;
        // The box spans y from -240 to -40 while the line centres run from -40 down to -290. The
        // first and fifth lines are therefore cut in half and the sixth lies wholly outside, which
        // covers each way of meeting the clip.
        line.clip = {{150, -140}, {320, 200}};
        items.push_back(line);
    }
    DrawItem glowing = rectItem({200, 420}, {120, 168}, {0.2f, 1, 0.3f, 1}, "card");
    glowing.tintAsGlow = true;
    items.push_back(glowing);
    DrawItem turned = textItem("Player 2", {0, 600}, {400, 60}, 36, Color::white());
    turned.upsideDown = true;
    turned.align = Align::Left;
    items.push_back(turned);
    DrawItem panel = rectItem({0, -420}, {600, 200}, sample::kPanel);
    panel.cornerRadius = 24;
    panel.borderColor = Color::white();
    panel.borderWidth = 4;
    items.push_back(panel);
    items.push_back(textItem("Your turn — play a card on a foundation or on a pile.", {0, -420}, {560, 180}, 32,
                             Color::white()));
    return frameOf(items, sample::kBackground);
}

// Text needs SDL_ttf started, as the platform does.
class PartialRedraw : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

struct Change {
    const char* what;
    std::function<void(std::vector<DrawItem>&)> apply;
    // True when the change must paint less than a quarter of the canvas, false when it must paint
    // exactly all of it.
    bool partial;
};

TEST_F(PartialRedraw, LeavesThePixelsOfAWholeDrawing) {
    const std::vector<Change> changes = {
        {"a lifted card flies across the table",
         [](auto& items) {
             // The third card of the fan goes from (-220, 340) to (30, -160), so it uncovers its
             // neighbours and lands on the clipped list.
             items[3].rect.center = items[3].rect.center + Vec2{250, -500};
             items[3].lift = 1;
         },
         true},
        {"the card on top of the fan moves by a pixel", [](auto& items) { items[8].rect.center.x += 1; }, true},
        {"a text changes", [](auto& items) { items.back().text = "The computer plays."; }, true},
        {"the clipped list scrolls",
         [](auto& items) {
             for (int i = 9; i < 15; ++i) items[std::size_t(i)].rect.center.y += 17;
         },
         true},
        {"a card starts to glow",
         [](auto& items) {
             // This card lies near the bottom of the fan, so the cards over it have to be drawn
             // again on top of its glow.
             items[2].color = {1, 0.8f, 0.1f, 1};
             items[2].tintAsGlow = true;
         },
         true},
        {"a card goes to the top of the drawing order",
         [](auto& items) { std::rotate(items.begin() + 1, items.begin() + 2, items.begin() + 9); }, true},
        {"an item appears and another goes",
         [](auto& items) {
             // Erasing moves the later items down one index although they look the same as before.
             items.erase(items.begin() + 5);
             items.push_back(rectItem({-200, -100}, {100, 60}, {0.9f, 0.2f, 0.2f, 0.7f}));
         },
         true},
        {"two changes far apart",
         [](auto& items) {
             items[1].rect.center.y -= 40;
             items[16].text = "Player 2 — waiting";
         },
         true},
        {"a dimming layer covers everything",
         [](auto& items) { items.push_back(rectItem({0, 0}, {720, 1280}, {0, 0, 0, 0.5f})); }, false},
    };

    FontCache fonts(fontDir());
    Pictures pictures;
    sample::addCard(pictures);
    const DrawList before = tableFrame();
    // Rasters let go of between the two frames (after a rest) are made
    // again for what the change repaints, and leave the same pixels.
    for (bool letGo : {false, true})
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.what) + (letGo ? ", rasters let go of before it" : ""));
        // A fresh copy for each change, so changes do not add up. Just the items are edited and
        // the hash stays that of the first frame, so the drawer has to find the difference in the
        // items.
        DrawList after = before;
        change.apply(after.items);

        // One target sees both frames and may redraw in part; the other sees the second frame
        // alone and serves as the reference.
        Target kept(fonts), fresh(fonts);
        kept.draw(before, pictures);
        if (letGo) {
            EXPECT_GT(kept.drawer->cachedBytes(), 0u);
            kept.drawer->letGoOfRasters();
            EXPECT_EQ(kept.drawer->cachedBytes(), 0u);
        }
        kept.draw(after, pictures);
        fresh.draw(after, pictures);
        // 921,600 pixels, so a partial change must stay below 230,400.
        const long long whole = (long long)kW * kH;
        if (change.partial)
            EXPECT_LT(kept.drawer->lastPaintedPixels(), whole / 4);
        else
            EXPECT_EQ(kept.drawer->lastPaintedPixels(), whole);
        int worst = 0, differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                int gap = channelGap(kept.at(x, y), fresh.at(x, y));
                worst = std::max(worst, gap);
                // Any gap at all counts, even one step in one channel. The worst gap serves the
                // failure message alone.
                differing += gap > 0;
            }
        EXPECT_EQ(differing, 0) << "worst channel gap " << worst;
    }
}

TEST_F(PartialRedraw, UnchangedFramePaintsNothingAndNewPictureRepaints) {
    FontCache fonts(fontDir());
    Pictures pictures;
    sample::addCard(pictures);
    const DrawList frame = tableFrame();
    Target t(fonts);
    t.draw(frame, pictures);
    t.draw(frame, pictures);
    EXPECT_EQ(t.drawer->lastPaintedPixels(), 0);
    // The same id painted anew: every item showing it is drawn again.
    pictures.addPainted("card", {60, 84}, [](Painter& p) { p.fillRoundRect({0, 0, 60, 84}, 5, sample::kPip); });
    t.draw(frame, pictures);
    EXPECT_GT(t.drawer->lastPaintedPixels(), 0);
    // The centre of the first card. The next cards of the fan overlap this point, but they show
    // the same picture, so the new colour is expected whichever of them is on top.
    Vec2 centre = Viewport{{kW, kH}, {720, 1280}}.toWindow({-280, 380});
    EXPECT_TRUE(near(rgbOf(sample::kPip), [&] {
        Uint32 p = t.at(int(centre.x), int(centre.y));
        return Rgb{int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }()));
}

}  // namespace
