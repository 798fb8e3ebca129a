/*
 * Takes a test from a described frame to pixels it can check. headless() gives the options for a
 * platform, rectItem and textItem describe items by centre and size, and frameOf joins them into a
 * DrawList. The platform writes that to a path from tempFile, Png reads it back, and near compares
 * colours with some tolerance. The sample frame refers to its picture by the id "card", so addCard
 * must have filled the Pictures before that frame is drawn.
 */
#pragma once
// Shared by the SDL front-end tests: options for a headless platform, a
// sample frame that uses every kind of drawing, and PNG pixel reading.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/DrawList.h"
#include "engine/Painter.h"
#include "engine/Pictures.h"
#include "engine/sdl/ImageDecode.h"
#include "engine/sdl/SdlPlatform.h"

namespace sdltest {

using namespace engine;

inline std::string fontDir() { return std::string(QUANDEL_ASSET_DIR) + "/fonts"; }

// With both sizes left at zero the platform picks its own, which the resolution test expects to be
// 720 x 1280.
inline SdlOptions headless(int w = 0, int h = 0) {
    SdlOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    o.fontDir = fontDir();
    return o;
}

// Unique per process: ctest runs the cases of one suite side by side.
inline std::string tempFile(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name)).string();
}

struct Rgb {
    int r, g, b;
};

// Rounds to the nearest step without clamping: 0.05 * 255 = 12.75 becomes 13. Components are
// expected to lie between 0 and 1.
inline Rgb rgbOf(Color c) {
    auto b = [](float v) { return int(std::lround(v * 255)); };
    return {b(c.r), b(c.g), b(c.b)};
}

// A decoded PNG whose pixels can be read back.
class Png {
public:
    explicit Png(const std::string& file) {
        // Converted to one 32-bit layout so that at() can pick channels by fixed shifts, whatever
        // the file held. If loading fails s_ stays null, and a test must check ok() before it asks
        // for a size or a pixel.
        if (engine::SurfacePtr raw = engine::loadImageFile(file)) s_ = SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0);
    }
    ~Png() { SDL_FreeSurface(s_); }
    // A copy would free the same surface a second time.
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    Rgb at(int x, int y) const {
        Uint32 p = static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }

private:
    SDL_Surface* s_ = nullptr;
};

// The tolerance is per channel and inclusive: with the default 4, an expected 0x33 (51) accepts 47
// to 55.
inline bool near(Rgb a, Rgb b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline DrawItem rectItem(Vec2 centre, Vec2 size, Color c, std::string picture = "") {
    DrawItem it;
    it.kind = DrawItem::Kind::Image;
    it.rect = {centre, size};
    it.color = c;
    it.picture = std::move(picture);
    return it;
}

inline DrawItem textItem(std::string text, Vec2 centre, Vec2 size, float fontSize, Color c) {
    DrawItem it;
    it.kind = DrawItem::Kind::Text;
    it.rect = {centre, size};
    it.color = c;
    it.text = std::move(text);
    it.fontSize = fontSize;
    return it;
}

inline DrawList frameOf(std::vector<DrawItem> items, Color background) {
    DrawList d;
    d.items = std::move(items);
    d.background = background;
    d.hash = 0;
    // Covers texts, picture ids and their order, but not places, sizes or colours. A test that
    // merely moves an item has to change the hash itself if it wants a different one.
    for (auto& it : d.items) d.hash = d.hash * 31 + std::hash<std::string>{}(it.text + it.picture) + 1;
    return d;
}

// The sample frame at 720 x 1280 (one pixel per canvas unit): a painted card
// (rounded rect, border, ellipse, text), a bordered panel and two texts.
namespace sample {
constexpr Color kBackground{0.05f, 0.30f, 0.17f, 1};
constexpr Color kCardFace{0.98f, 0.97f, 0.92f, 1};
constexpr Color kPip{0.80f, 0.10f, 0.10f, 1};
constexpr Color kPanel{0.15f, 0.35f, 0.85f, 1};

inline void addCard(Pictures& pictures) {
    // Painted in a box of 60 x 84 units; the sample frame shows it at 240 x 336, four times as
    // large both ways.
    pictures.addPainted("card", {60, 84}, [](Painter& p) {
        p.fillRoundRect({0, 0, 60, 84}, 5, kCardFace);
        p.strokeRoundRect({0, 0, 60, 84}, 5, 0.75f, {0.4f, 0.4f, 0.4f, 1});
        p.fillEllipse({15, 27, 30, 30}, kPip);
        p.text("A", {4, 3, 14, 14}, 12, Color::black(), Align::Left, true);
    });
}

inline DrawList frame() {
    // The presented-window test reaches into this frame by index, 0 for the card and 2 for the
    // title, so the order of the items matters.
    DrawItem card = rectItem({-150, 250}, {240, 336}, Color::white(), "card");
    card.lift = 0.5f;
    DrawItem panel = rectItem({180, 250}, {240, 160}, kPanel);
    panel.cornerRadius = 24;
    panel.borderColor = Color::white();
    panel.borderWidth = 4;
    DrawItem title = textItem("Quandel — a patience duel", {0, -150}, {640, 200}, 56, Color::white());
    title.bold = true;
    DrawItem body = textItem("The quick brown fox jumps over the lazy dog. Ça va ? Élan, œuvre, naïve.", {0, -400},
                             {600, 300}, 34, {1, 0.9f, 0.5f, 1});
    body.align = Align::Left;
    return frameOf({card, panel, title, body}, kBackground);
}
}  // namespace sample

}  // namespace sdltest
