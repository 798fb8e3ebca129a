// Painted icons of the three default apps: a card game each, drawn as a
// rounded square with cards on it, so the carousel looks finished before any
// icon has been downloaded.
#include <string>

#include "engine/Painter.h"
#include "engine/Pictures.h"
#include "promotion/DefaultApps.h"
#include "table/CardPalette.h"

namespace promotion {

namespace {

using engine::Box;
using engine::Color;
using engine::Painter;

constexpr float kSide = 256;
constexpr float kCorner = 52;
constexpr float kCardCorner = 14;

constexpr Color rgb(int r, int g, int b) { return Color::rgb(r, g, b); }

using table::palette::kIvory;
constexpr Color kCardEdge = rgb(190, 186, 176);
using table::palette::kRed;
using table::palette::kBlack;
constexpr Color kShade{0, 0, 0, 0.22f};

void background(Painter& p, Color top, Color bottom) {
    p.fillRoundRect({0, 0, kSide, kSide}, kCorner, bottom);
    p.fillRoundRect({0, 0, kSide, kSide * 0.62f}, kCorner, top);
    p.fillRoundRect({0, kSide * 0.3f, kSide, kSide * 0.32f}, 0, top);
}

// A face-up card with its index in the corner and a large suit in the middle.
void card(Painter& p, Box box, const char* index, const char* suit, Color ink) {
    p.fillRoundRect({box.x + 5, box.y + 7, box.w, box.h}, kCardCorner, kShade);
    p.fillRoundRect(box, kCardCorner, kIvory);
    p.strokeRoundRect(box, kCardCorner, 2, kCardEdge);
    p.text(index, {box.x + 9, box.y + 6, 60, 46}, 42, ink, engine::Align::Left, true);
    p.text(suit, {box.x, box.y + box.h * 0.34f, box.w, box.h * 0.6f}, box.w * 0.7f, ink);
}

void klondike(Painter& p) {
    background(p, rgb(38, 140, 84), rgb(22, 98, 58));
    card(p, {34, 34, 124, 172}, "K", "\u2660", kBlack);
    card(p, {98, 56, 124, 172}, "A", "\u2665", kRed);
}

void spider(Painter& p) {
    background(p, rgb(52, 74, 148), rgb(30, 44, 100));
    card(p, {26, 36, 112, 160}, "Q", "\u2660", kBlack);
    card(p, {72, 50, 112, 160}, "J", "\u2660", kBlack);
    card(p, {118, 64, 112, 160}, "9", "\u2660", kBlack);
}

void freecell(Painter& p) {
    background(p, rgb(214, 112, 48), rgb(160, 70, 28));
    const Color cell{1, 1, 1, 0.55f};
    for (int i = 0; i < 4; ++i) p.strokeRoundRect({26.f + 54.f * float(i), 22, 42, 56}, 8, 5, cell);
    card(p, {66, 92, 124, 148}, "7", "\u2666", kRed);
}

}  // namespace

void addDefaultIcons(engine::Pictures& pictures) {
    pictures.addPainted("promotion/klondike", {kSide, kSide}, klondike);
    pictures.addPainted("promotion/spider", {kSide, kSide}, spider);
    pictures.addPainted("promotion/freecell", {kSide, kSide}, freecell);
}

}  // namespace promotion
