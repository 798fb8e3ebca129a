#include "table/CardArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Log.h"
#include "engine/Painter.h"
#include "engine/Pictures.h"
#include "table/CardPalette.h"

namespace table {
namespace {

using engine::Align;
using engine::Box;
using engine::Color;
using engine::Painter;
using engine::Vec2;
using Polygon = std::vector<Vec2>;

constexpr int kSuitCount = 4;
constexpr int kValueCount = 13;
constexpr int kAce = 0;
constexpr int kJack = 10;

constexpr Color rgb(int r, int g, int b) { return Color::rgb(r, g, b); }

using table::palette::kIvory;
constexpr Color kEdgeGrey = rgb(150, 150, 150);
using table::palette::kRed;
using table::palette::kBlack;
constexpr Color kGold = rgb(200, 150, 46);
constexpr Color kAccentBlue = rgb(42, 77, 155);
constexpr Color kSkin = rgb(242, 208, 172);
constexpr Color kEyes = rgb(40, 30, 25);
constexpr Color kLips = rgb(165, 60, 60);
constexpr Color kPearl = rgb(250, 246, 235);
constexpr Color kSilver = rgb(184, 190, 200);
constexpr Color kShaft = rgb(120, 80, 45);
constexpr Color kBackBlue = rgb(22, 51, 112);
constexpr Color kBackBlueLight = rgb(32, 68, 138);
constexpr Color kBackLattice = rgb(96, 134, 204);

bool isRed(int suit) { return suit == 0 || suit == 1; }
Color suitColor(int suit) { return isRed(suit) ? kRed : kBlack; }

const char* rankText(int value) {
    static constexpr std::array<const char*, kValueCount> ranks = {"A", "2", "3", "4", "5", "6", "7",
                                                                   "8", "9", "10", "J", "Q", "K"};
    return ranks[value];
}

// ---- Geometry helpers ------------------------------------------------------

Box boxAround(Vec2 center, float w, float h) { return {center.x - w / 2, center.y - h / 2, w, h}; }
Box circleBox(Vec2 center, float r) { return boxAround(center, 2 * r, 2 * r); }

Polygon quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d) { return {a, b, c, d}; }

// A rhombus with one extra point halfway along its upper-right edge. SDL's
// software renderer takes a fan of a symmetric four-point rhombus, whose
// triangles meet at right angles in the centre, for rectangles and fills
// them as such; the fifth point moves the fan's centre off both axes.
Polygon rhombus(Vec2 center, float halfWidth, float halfHeight) {
    const Vec2 top{center.x, center.y - halfHeight}, right{center.x + halfWidth, center.y};
    return {top, engine::lerp(top, right, 0.5f), right, {center.x, center.y + halfHeight}, {center.x - halfWidth, center.y}};
}
Polygon rectPolygon(Box b) { return quad({b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}); }

// An ellipse turned by `angle` radians, as a convex polygon.
Polygon turnedEllipse(Vec2 center, float rx, float ry, float angle, int steps = 18) {
    Polygon points;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < steps; ++i) {
        float t = 2 * std::numbers::pi_v<float> * float(i) / float(steps);
        float x = rx * std::cos(t), y = ry * std::sin(t);
        points.push_back({center.x + x * c - y * s, center.y + x * s + y * c});
    }
    return points;
}

// A star with `points` tips, star-shaped from its centre by construction.
Polygon star(Vec2 center, float outer, float inner, int points) {
    Polygon out;
    for (int i = 0; i < 2 * points; ++i) {
        float a = std::numbers::pi_v<float> * float(i) / float(points) - std::numbers::pi_v<float> / 2;
        float r = (i % 2 == 0) ? outer : inner;
        out.push_back({center.x + r * std::cos(a), center.y + r * std::sin(a)});
    }
    return out;
}

// Keeps the part of a convex polygon inside `box` (Sutherland-Hodgman).
Polygon clipToBox(const Polygon& polygon, Box box) {
    struct Edge {
        int axis;     // 0 = x, 1 = y
        float limit;
        bool keepAbove;
    };
    const std::array<Edge, 4> edges = {Edge{0, box.x, true}, Edge{0, box.x + box.w, false}, Edge{1, box.y, true},
                                       Edge{1, box.y + box.h, false}};
    Polygon out = polygon;
    for (const Edge& e : edges) {
        Polygon in = std::move(out);
        out.clear();
        auto coord = [&](Vec2 p) { return e.axis == 0 ? p.x : p.y; };
        auto inside = [&](Vec2 p) { return e.keepAbove ? coord(p) >= e.limit : coord(p) <= e.limit; };
        for (std::size_t i = 0; i < in.size(); ++i) {
            Vec2 a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(engine::lerp(a, b, (e.limit - coord(a)) / (coord(b) - coord(a))));
        }
    }
    return out;
}

// ---- Suit symbols ----------------------------------------------------------
// Each symbol is designed in a unit square (y down) as circles and convex
// polygons, then fitted into a square inside the target box.

struct Circle {
    Vec2 center;
    float radius;
};

struct SuitShape {
    std::vector<Circle> circles;
    std::vector<Polygon> polygons;
};

// Where a line from `from` touches the circle, on its outer (left or right) side.
Vec2 tangentPoint(Vec2 from, Circle c, bool leftSide) {
    Vec2 d = from - c.center;
    float dist = std::hypot(d.x, d.y);
    float base = std::atan2(d.y, d.x);
    float spread = std::acos(std::clamp(c.radius / dist, -1.f, 1.f));
    Vec2 a = c.center + Vec2{std::cos(base + spread), std::sin(base + spread)} * c.radius;
    Vec2 b = c.center + Vec2{std::cos(base - spread), std::sin(base - spread)} * c.radius;
    return (leftSide == (a.x < b.x)) ? a : b;
}

// Two round lobes joined to a point: the heart, and (point up) the spade's blade.
void addLobesToPoint(SuitShape& shape, Circle left, Circle right, Vec2 tip) {
    shape.circles.push_back(left);
    shape.circles.push_back(right);
    shape.polygons.push_back(
        {tangentPoint(tip, left, true), left.center, right.center, tangentPoint(tip, right, false), tip});
}

// A thin stem flaring into a foot, from `top` down to the bottom of the square.
void addStem(SuitShape& shape, float top) {
    shape.polygons.push_back({{0.5f, top}, {0.565f, 1.0f}, {0.435f, 1.0f}});
    shape.polygons.push_back({{0.5f, 0.80f}, {0.72f, 1.0f}, {0.28f, 1.0f}});
}

SuitShape diamondShape() { return {{}, {rhombus({0.5f, 0.5f}, 0.4f, 0.5f)}}; }

SuitShape heartShape() {
    SuitShape s;
    addLobesToPoint(s, {{0.27f, 0.29f}, 0.26f}, {{0.73f, 0.29f}, 0.26f}, {0.5f, 0.97f});
    return s;
}

SuitShape clubShape() {
    SuitShape s;
    s.circles = {{{0.5f, 0.25f}, 0.23f}, {{0.25f, 0.57f}, 0.23f}, {{0.75f, 0.57f}, 0.23f}, {{0.5f, 0.52f}, 0.15f}};
    addStem(s, 0.5f);
    return s;
}

SuitShape spadeShape() {
    SuitShape s;
    addLobesToPoint(s, {{0.27f, 0.56f}, 0.245f}, {{0.73f, 0.56f}, 0.245f}, {0.5f, 0.0f});
    addStem(s, 0.55f);
    return s;
}

const SuitShape& suitShape(int suit) {
    static const std::array<SuitShape, kSuitCount> shapes = {diamondShape(), heartShape(), clubShape(),
                                                             spadeShape()};
    return shapes[suit];
}

// Draws the suit symbol in the largest square centred in `box`; `upsideDown`
// turns it as the pips on the lower half of a real card are turned.
void drawSuit(Painter& p, int suit, Box box, Color color, bool upsideDown = false) {
    const float side = std::min(box.w, box.h);
    const Vec2 origin{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2};
    auto place = [&](Vec2 u) { return Vec2{origin.x + u.x * side, origin.y + (upsideDown ? 1 - u.y : u.y) * side}; };
    const SuitShape& shape = suitShape(suit);
    for (const Circle& c : shape.circles) p.fillEllipse(circleBox(place(c.center), c.radius * side), color);
    for (const Polygon& unit : shape.polygons) {
        Polygon points;
        for (Vec2 u : unit) points.push_back(place(u));
        p.fillPolygon(points, color);
    }
}
void drawSuit(Painter& p, int suit, Box box) { drawSuit(p, suit, box, suitColor(suit)); }

// ---- Corner index ----------------------------------------------------------

// "10" is set as two glyphs pulled together so it nearly fits the column of
// the single-character ranks. The ink widths and offsets are fractions of
// the font size, measured on the bold DejaVu Sans face the platform uses.
void drawRank(Painter& p, const std::string& rank, Vec2 center, float size, Color color) {
    if (rank.size() == 1) {
        p.text(rank, boxAround(center, size * 1.2f, size * 1.3f), size, color, Align::Center, true);
        return;
    }
    constexpr float oneInk = 0.52f, oneInkOffset = 0.02f;  // ink centre right of the advance centre
    constexpr float zeroInk = 0.61f, zeroInkOffset = -0.005f;
    constexpr float gap = 0.02f;
    const float left = center.x - (oneInk + gap + zeroInk) * size / 2;
    const float oneX = left + (oneInk / 2 - oneInkOffset) * size;
    const float zeroX = left + (oneInk + gap + zeroInk / 2 - zeroInkOffset) * size;
    p.text("1", boxAround({oneX, center.y}, size, size * 1.3f), size, color, Align::Center, true);
    p.text("0", boxAround({zeroX, center.y}, size, size * 1.3f), size, color, Align::Center, true);
}

struct IndexStyle {
    float centerX;
    float rankCenterY, rankSize;
    float suitCenterY, suitSide;
};

// Large index top-left (rank above suit); the bottom-right one is upright
// and smaller, suit above rank as a turned index would sit.
constexpr IndexStyle kTopIndex{15.5f, 18.5f, 31, 47, 21};
constexpr IndexStyle kBottomIndex{88.5f, 127.5f, 19, 110, 12};

void drawIndex(Painter& p, int suit, int value, const IndexStyle& style) {
    // "10" is a little smaller and leans into the space towards the pips.
    const bool ten = value == 9;
    const float rankSize = ten ? style.rankSize * 0.84f : style.rankSize;
    const float rankX = ten ? style.centerX + style.rankSize * 0.03f : style.centerX;
    drawRank(p, rankText(value), {rankX, style.rankCenterY}, rankSize, suitColor(suit));
    drawSuit(p, suit, boxAround({style.centerX, style.suitCenterY}, style.suitSide, style.suitSide));
}

// ---- Pip cards -------------------------------------------------------------

struct Pip {
    int column;  // -1 left, 0 middle, 1 right
    float row;   // 0 top .. 1 bottom
};

const std::vector<Pip>& pipLayout(int count) {
    static const std::array<std::vector<Pip>, 11> layouts = {{
        {},
        {},
        {{0, 0}, {0, 1}},
        {{0, 0}, {0, 0.5f}, {0, 1}},
        {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {0, 0.5f}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {0, 0.75f}, {-1, 1}, {1, 1}},
        {{-1, 0}, {1, 0}, {-1, 1 / 3.f}, {1, 1 / 3.f}, {0, 0.5f}, {-1, 2 / 3.f}, {1, 2 / 3.f}, {-1, 1}, {1, 1}},
        {{-1, 0},
         {1, 0},
         {0, 1 / 6.f},
         {-1, 1 / 3.f},
         {1, 1 / 3.f},
         {-1, 2 / 3.f},
         {1, 2 / 3.f},
         {0, 5 / 6.f},
         {-1, 1},
         {1, 1}},
    }};
    return layouts[count];
}

// Fewer pips are drawn larger. The block sits right of the card's middle,
// clear of the wide top-left index; the crowded 9 and 10 pull their columns
// in further so their top row does not run into the "10".
struct PipGrid {
    float size;
    float centreX, columnGap;
};

PipGrid pipGrid(int count) {
    static constexpr std::array<float, 11> sizes = {0, 0, 22, 21, 19, 19, 18, 17, 17, 15.5f, 15.5f};
    return count >= 9 ? PipGrid{sizes[count], 56, 11.5f} : PipGrid{sizes[count], 55, 13};
}

void drawPips(Painter& p, int suit, int count) {
    constexpr float topRow = 24, bottomRow = 116;
    const PipGrid grid = pipGrid(count);
    for (const Pip& pip : pipLayout(count)) {
        Vec2 center{grid.centreX + grid.columnGap * float(pip.column), topRow + (bottomRow - topRow) * pip.row};
        drawSuit(p, suit, boxAround(center, grid.size, grid.size * 1.05f), suitColor(suit), pip.row > 0.5f);
    }
}

// ---- Aces ------------------------------------------------------------------

// One large symbol inside a gold ring with studs, as an ace carries.
void drawAceCentre(Painter& p, int suit) {
    const Vec2 centre{50, 72};
    const float ring = 27.5f;
    p.fillEllipse(circleBox(centre, ring), kGold);
    p.fillEllipse(circleBox(centre, ring - 1.3f), kIvory);
    p.fillEllipse(circleBox(centre, ring - 3.2f), suitColor(suit));
    p.fillEllipse(circleBox(centre, ring - 3.8f), kIvory);
    for (int i = 0; i < 8; ++i) {
        float a = std::numbers::pi_v<float> * float(i) / 4;
        Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * ring;
        if (i % 2 == 0)
            p.fillPolygon(star(at, 4.2f, 1.6f, 4), kGold);
        else
            p.fillEllipse(circleBox(at, 1.9f), kGold);
    }
    drawSuit(p, suit, boxAround(centre, 34, 34));
}

// ---- Court cards -----------------------------------------------------------

constexpr Box kCourtPanel{28.5f, 7, 43, 126};

struct CourtLook {
    Color panelTint;
    Color hair;
    void (*drawHair)(Painter&, Color hair);
    void (*drawHeadwear)(Painter&);
    void (*drawFacialHair)(Painter&, Color hair);
    void (*drawHeldItem)(Painter&);
};

void drawCourtPanel(Painter& p, int suit, Color tint) {
    p.fillRoundRect(kCourtPanel, 3, tint);
    p.strokeRoundRect(kCourtPanel, 3, 1.6f, kGold);
    Box inner{kCourtPanel.x + 2.4f, kCourtPanel.y + 2.4f, kCourtPanel.w - 4.8f, kCourtPanel.h - 4.8f};
    p.strokeRoundRect(inner, 2, 0.7f, suitColor(suit));
}

void drawRobe(Painter& p, int suit) {
    const Color robe = suitColor(suit);
    p.fillPolygon(rectPolygon({47, 47, 6, 7}), kSkin);  // neck
    p.fillEllipse({33, 54, 34, 18}, robe);              // shoulders
    p.fillPolygon(quad({33.5f, 63}, {66.5f, 63}, {69.2f, 129.5f}, {30.8f, 129.5f}), robe);
    // Blue sleeves with the hands at their ends.
    p.fillPolygon(quad({33.2f, 60}, {40.5f, 61}, {41.5f, 100}, {32, 100}), kAccentBlue);
    p.fillPolygon(quad({59.5f, 61}, {66.8f, 60}, {68, 100}, {58.5f, 100}), kAccentBlue);
    // Gold trim: front band, hem and collar.
    p.fillPolygon(quad({47.8f, 58}, {52.2f, 58}, {52.6f, 129.5f}, {47.4f, 129.5f}), kGold);
    p.fillPolygon(quad({31.1f, 123}, {68.9f, 123}, {69.2f, 129.5f}, {30.8f, 129.5f}), kGold);
    p.fillEllipse({40, 50, 20, 9}, kGold);
    // The suit worn on the chest.
    p.fillEllipse(circleBox({50, 77}, 8.2f), kGold);
    p.fillEllipse(circleBox({50, 77}, 7), kIvory);
    drawSuit(p, suit, boxAround({50, 77}, 9.5f, 9.5f));
}

void drawHands(Painter& p) {
    p.fillEllipse(boxAround({36.8f, 101.5f}, 7.5f, 6.5f), kSkin);
    p.fillEllipse(boxAround({63.2f, 101.5f}, 7.5f, 6.5f), kSkin);
}

void drawFace(Painter& p) {
    p.fillEllipse({41, 31, 18, 19}, kSkin);
    p.fillEllipse(boxAround({46.4f, 39.2f}, 2.2f, 2.5f), kEyes);
    p.fillEllipse(boxAround({53.6f, 39.2f}, 2.2f, 2.5f), kEyes);
}
void drawMouth(Painter& p) { p.fillEllipse(boxAround({50, 45.2f}, 3.6f, 1.5f), kLips); }

void drawShortHair(Painter& p, Color hair) { p.fillEllipse({40, 28.5f, 20, 17}, hair); }
void drawLongHair(Painter& p, Color hair) {
    p.fillEllipse({39, 28.5f, 22, 18}, hair);
    p.fillPolygon(quad({39.5f, 38}, {60.5f, 38}, {62, 60}, {38, 60}), hair);
}

void drawBeard(Painter& p, Color hair) {
    p.fillPolygon({{41.6f, 42}, {58.4f, 42}, {56.5f, 50.5f}, {50, 55.5f}, {43.5f, 50.5f}}, hair);
    p.fillEllipse(boxAround({50, 43.6f}, 9, 3), hair);  // moustache
}
void drawNoFacialHair(Painter&, Color) {}

void drawCrown(Painter& p) {
    p.fillPolygon({{40.5f, 27}, {45.5f, 27}, {41.2f, 15}}, kGold);
    p.fillPolygon({{45, 27}, {55, 27}, {50, 12}}, kGold);
    p.fillPolygon({{54.5f, 27}, {59.5f, 27}, {58.8f, 15}}, kGold);
    p.fillPolygon(rectPolygon({40, 25, 20, 7}), kGold);
    for (Vec2 tip : {Vec2{41.2f, 15}, Vec2{50, 12}, Vec2{58.8f, 15}}) p.fillEllipse(circleBox(tip, 1.7f), kPearl);
    p.fillEllipse(circleBox({50, 28.5f}, 1.9f), kRed);
    p.fillEllipse(circleBox({44, 28.5f}, 1.4f), kAccentBlue);
    p.fillEllipse(circleBox({56, 28.5f}, 1.4f), kAccentBlue);
}

void drawTiara(Painter& p) {
    p.fillPolygon({{42.5f, 29.5f}, {46.5f, 29.5f}, {43.8f, 24}}, kGold);
    p.fillPolygon({{46, 29.5f}, {54, 29.5f}, {50, 20}}, kGold);
    p.fillPolygon({{53.5f, 29.5f}, {57.5f, 29.5f}, {56.2f, 24}}, kGold);
    p.fillPolygon(quad({42, 28}, {58, 28}, {57.3f, 31.6f}, {42.7f, 31.6f}), kGold);
    p.fillEllipse(circleBox({50, 19.5f}, 1.9f), kPearl);
    p.fillEllipse(circleBox({43.8f, 23.6f}, 1.2f), kPearl);
    p.fillEllipse(circleBox({56.2f, 23.6f}, 1.2f), kPearl);
    p.fillEllipse(circleBox({50, 29.8f}, 1.3f), kAccentBlue);
}

void drawFeatheredCap(Painter& p) {
    p.fillPolygon(turnedEllipse({62, 19}, 10, 2.3f, -0.75f), kGold);  // feather
    p.fillEllipse({41, 20.5f, 18, 12}, kAccentBlue);
    p.fillEllipse({38.5f, 27, 23, 6.5f}, kAccentBlue);
    p.fillPolygon(rectPolygon({41.5f, 28, 17, 1.6f}), kGold);  // band
}

void drawSceptre(Painter& p) {
    p.fillPolygon(rectPolygon({62.4f, 64, 1.8f, 42}), kGold);
    p.fillEllipse(circleBox({63.3f, 62}, 3), kGold);
    p.fillPolygon(star({63.3f, 57.2f}, 2.6f, 1, 4), kGold);
}

void drawFlower(Painter& p) {
    p.fillPolygon(rectPolygon({36.2f, 78, 1.1f, 22}), rgb(60, 130, 60));
    const Vec2 bloom{36.8f, 75};
    for (int i = 0; i < 5; ++i) {
        float a = 2 * std::numbers::pi_v<float> * float(i) / 5 - std::numbers::pi_v<float> / 2;
        p.fillEllipse(circleBox(bloom + Vec2{std::cos(a), std::sin(a)} * 2.4f, 2), rgb(224, 90, 122));
    }
    p.fillEllipse(circleBox(bloom, 1.5f), kGold);
}

void drawHalberd(Painter& p) {
    p.fillPolygon(rectPolygon({36.1f, 20, 1.4f, 108}), kShaft);
    p.fillPolygon({{36.8f, 10.5f}, {39, 19}, {36.8f, 23}, {34.6f, 19}}, kSilver);
    p.fillPolygon(quad({37.5f, 22}, {42, 19.5f}, {41.5f, 28.5f}, {37.5f, 26.5f}), kSilver);
}

const CourtLook& courtLook(int value) {
    static const std::array<CourtLook, 3> looks = {{
        {rgb(218, 230, 246), rgb(92, 58, 34), drawShortHair, drawFeatheredCap, drawNoFacialHair, drawHalberd},
        {rgb(247, 222, 224), rgb(122, 59, 30), drawLongHair, drawTiara, drawNoFacialHair, drawFlower},
        {rgb(246, 231, 184), rgb(226, 220, 207), drawShortHair, drawCrown, drawBeard, drawSceptre},
    }};
    return looks[value - kJack];
}

void drawCourtFigure(Painter& p, int suit, int value) {
    const CourtLook& look = courtLook(value);
    drawCourtPanel(p, suit, look.panelTint);
    look.drawHair(p, look.hair);
    drawRobe(p, suit);
    drawFace(p);
    look.drawFacialHair(p, look.hair);
    drawMouth(p);
    look.drawHeadwear(p);
    look.drawHeldItem(p);
    drawHands(p);
}

// ---- Whole cards -----------------------------------------------------------

constexpr Box kCard{0, 0, kCardArtWidth, kCardArtHeight};
constexpr float kCornerRadius = 8;

// ---- Owner's mark ---------------------------------------------------------
// Player 1 a blue disc, player 2 a red triangle: told apart by shape as well
// as by colour. Drawn beside both indices, so that a card lying in a fan
// still shows whose it is on the strip left uncovered.

void drawOwnerMark(Painter& p, int owner, Vec2 centre, float size) {
    using namespace table::palette;
    if (owner == 1) {
        p.fillEllipse(circleBox(centre, size / 2), kOwnerBlue);
        p.fillEllipse(circleBox(centre, size * 0.18f), kIvory);
        return;
    }
    const float h = size * 0.95f, half = size * 0.56f;
    const Vec2 top{centre.x, centre.y - h * 0.55f};
    p.fillPolygon({top, engine::lerp(top, {centre.x + half, centre.y + h * 0.45f}, 0.5f),
                   {centre.x + half, centre.y + h * 0.45f}, {centre.x - half, centre.y + h * 0.45f}},
                  kOwnerRed);
}

constexpr float kMarkSize = 11;

// A narrow column down each side edge, the owner's mark over a small index:
// in a crowded fan only a strip of this width shows of each card below the
// top one, its left edge in a fan to the right and its right edge in a fan
// to the left.
void drawEdgeColumn(Painter& p, int suit, int value, int owner, float centreX) {
    const bool ten = value == 9;
    drawOwnerMark(p, owner, {centreX + (centreX < 50 ? 0.8f : -0.8f), 64}, kMarkSize);
    drawRank(p, rankText(value), {centreX + (ten ? 0.3f : 0), 82}, ten ? 11.5f : 15, suitColor(suit));
    drawSuit(p, suit, boxAround({centreX, 96}, 10, 10));
}

void drawFaceCard(Painter& p, int suit, int value) {
    p.fillRoundRect(kCard, kCornerRadius, kIvory);
    p.strokeRoundRect({0.6f, 0.6f, kCard.w - 1.2f, kCard.h - 1.2f}, kCornerRadius - 0.6f, 1.2f, kEdgeGrey);
    if (value == kAce)
        drawAceCentre(p, suit);
    else if (value >= kJack)
        drawCourtFigure(p, suit, value);
    else
        drawPips(p, suit, value + 1);
    drawIndex(p, suit, value, kTopIndex);
    drawIndex(p, suit, value, kBottomIndex);
}

void drawOwnedFaceCard(Painter& p, int suit, int value, int owner) {
    drawFaceCard(p, suit, value);
    drawEdgeColumn(p, suit, value, owner, 7.2f);
    drawEdgeColumn(p, suit, value, owner, kCardArtWidth - 7.2f);
}

// A diamond lattice in two blues, its tiles trimmed to the inner field.
void drawLattice(Painter& p, Box field) {
    constexpr int columns = 8, rows = 8;
    constexpr float shrink = 0.84f;
    const float cw = field.w / columns, ch = field.h / rows;
    p.fillRoundRect(field, 2, kBackLattice);
    auto tile = [&](Vec2 c, Color color) {
        const float hw = cw / 2 * shrink, hh = ch / 2 * shrink;
        Polygon diamond = clipToBox(rhombus(c, hw, hh), field);
        if (diamond.size() >= 3) p.fillPolygon(diamond, color);
    };
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) tile({field.x + i * cw, field.y + j * ch}, kBackBlueLight);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) tile({field.x + (i + 0.5f) * cw, field.y + (j + 0.5f) * ch}, kBackBlue);
}

void drawBackEmblem(Painter& p, Vec2 centre) {
    p.fillEllipse(circleBox(centre, 17), kIvory);
    p.fillEllipse(circleBox(centre, 15.4f), kBackBlue);
    p.fillEllipse(circleBox(centre, 12.4f), kGold);
    p.fillEllipse(circleBox(centre, 11.2f), kBackBlue);
    p.fillPolygon(star(centre, 10, 3.6f, 8), kGold);
    p.fillEllipse(circleBox(centre, 2.2f), kIvory);
}

void drawBack(Painter& p) {
    p.fillRoundRect(kCard, kCornerRadius, kBackBlue);
    p.strokeRoundRect({0.6f, 0.6f, kCard.w - 1.2f, kCard.h - 1.2f}, kCornerRadius - 0.6f, 1.2f, rgb(12, 30, 70));
    p.strokeRoundRect({5, 5, kCard.w - 10, kCard.h - 10}, 4.5f, 1.8f, kIvory);
    drawLattice(p, {9, 9, kCard.w - 18, kCard.h - 18});
    drawBackEmblem(p, {kCard.w / 2, kCard.h / 2});
}

// Player 2's back: crimson, with rows of dots instead of a lattice and a
// triangle in the emblem, so it differs from player 1's by pattern too.
constexpr Color kBackRed = rgb(128, 22, 36);
constexpr Color kBackRedDots = rgb(214, 112, 112);

void drawDots(Painter& p, Box field) {
    constexpr int columns = 6, rows = 9;
    const float cw = field.w / columns, ch = field.h / rows;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const float shift = (j % 2 == 0) ? 0.25f : 0.75f;
            const Vec2 c{field.x + (float(i) + shift) * cw, field.y + (float(j) + 0.5f) * ch};
            if (c.x + 2.6f > field.x + field.w) continue;
            p.fillEllipse(circleBox(c, 2.6f), kBackRedDots);
        }
}

void drawSecondBackEmblem(Painter& p, Vec2 centre) {
    p.fillEllipse(circleBox(centre, 17), kIvory);
    p.fillEllipse(circleBox(centre, 15.4f), kBackRed);
    p.fillEllipse(circleBox(centre, 12.4f), kGold);
    p.fillEllipse(circleBox(centre, 11.2f), kBackRed);
    const Vec2 top{centre.x, centre.y - 8.5f}, right{centre.x + 8, centre.y + 5.5f};
    p.fillPolygon({top, engine::lerp(top, right, 0.5f), right, {centre.x - 8, centre.y + 5.5f}}, kGold);
}

void drawSecondBack(Painter& p) {
    p.fillRoundRect(kCard, kCornerRadius, kBackRed);
    p.strokeRoundRect({0.6f, 0.6f, kCard.w - 1.2f, kCard.h - 1.2f}, kCornerRadius - 0.6f, 1.2f, rgb(70, 10, 18));
    p.strokeRoundRect({5, 5, kCard.w - 10, kCard.h - 10}, 4.5f, 1.8f, kIvory);
    drawDots(p, {9, 9, kCard.w - 18, kCard.h - 18});
    drawSecondBackEmblem(p, {kCard.w / 2, kCard.h / 2});
}

}  // namespace

std::string cardPictureId(int suit, int value) {
    if (suit < 0 || suit >= kSuitCount || value < 0 || value >= kValueCount) {
        engine::logWarning("cardPictureId: no card with suit " + std::to_string(suit) + " and value " +
                    std::to_string(value) + "; showing the back");
        return kCardBackPicture;
    }
    return "card/" + std::to_string(suit) + "/" + std::to_string(value);
}

std::string cardPictureId(int suit, int value, int owner) {
    std::string plain = cardPictureId(suit, value);
    if ((owner != 1 && owner != 2) || plain == kCardBackPicture) return plain;
    return "card/" + std::to_string(owner) + plain.substr(4);
}

std::string cardBackPictureId(int owner) {
    return owner == 1 || owner == 2 ? std::string(kCardBackPicture) + std::to_string(owner) : kCardBackPicture;
}

std::string ownerMarkPictureId(int owner) { return "owner/" + std::to_string(owner == 2 ? 2 : 1); }

void registerCardArt(engine::Pictures& pictures) {
    const Vec2 units{kCardArtWidth, kCardArtHeight};
    for (int suit = 0; suit < kSuitCount; ++suit)
        for (int value = 0; value < kValueCount; ++value) {
            pictures.addPainted(cardPictureId(suit, value), units,
                                [suit, value](Painter& p) { drawFaceCard(p, suit, value); });
            for (int owner : {1, 2})
                pictures.addPainted(cardPictureId(suit, value, owner), units,
                                    [suit, value, owner](Painter& p) { drawOwnedFaceCard(p, suit, value, owner); });
        }
    pictures.addPainted(kCardBackPicture, units, drawBack);
    pictures.addPainted(cardBackPictureId(1), units, drawBack);
    pictures.addPainted(cardBackPictureId(2), units, drawSecondBack);
    for (int owner : {1, 2})
        pictures.addPainted(ownerMarkPictureId(owner), {20, 20},
                            [owner](Painter& p) { drawOwnerMark(p, owner, {10, 10}, 18); });
}

}  // namespace table
