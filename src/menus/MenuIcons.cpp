/*
 * Paints the menu button, closing cross and star as white shapes on a square of 100 by 100 units
 * and registers them as pictures under the names layouts use.
 */
#include "menus/MenuIcons.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Painter.h"
#include "engine/Pictures.h"

namespace menus {

namespace {

using engine::Box;
using engine::Color;
using engine::Painter;
using engine::Vec2;

constexpr float kUnits = 100;
constexpr Color kWhite{1, 1, 1, 1};

void hamburger(Painter& p) {
    // The radius is half the height of 11, which rounds the ends fully.
    for (float y : {22.f, 45.f, 68.f}) p.fillRoundRect(Box{14, y, 72, 11}, 5.5f, kWhite);
}

// A bar of the given thickness from a to b.
std::vector<Vec2> bar(Vec2 a, Vec2 b, float thickness) {
    // The ends must differ, as the length divides. From (24, 24) to (76, 76) with thickness 12, n
    // is about (-4.24, 4.24), so the first corner is (19.76, 28.24).
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    Vec2 n{-dy / len * thickness / 2, dx / len * thickness / 2};
    return {{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}};
}

void cross(Painter& p) {
    p.fillPolygon(bar({24, 24}, {76, 76}, 12), kWhite);
    p.fillPolygon(bar({76, 24}, {24, 76}, 12), kWhite);
}

void star(Painter& p) {
    std::vector<Vec2> points;
    constexpr int kTips = 5;
    // Ten points, 36 degrees apart, alternate between radius 48 and 20. The first is (50, 5); the
    // lowest tips reach y 91.8, so the centre at 53 balances the star in the square.
    for (int i = 0; i < 2 * kTips; ++i) {
        float r = i % 2 == 0 ? 48.f : 20.f;
        float a = -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / kTips;
        points.push_back({50 + r * std::cos(a), 53 + r * std::sin(a)});
    }
    p.fillPolygon(points, kWhite);
}

}  // namespace

void registerMenuIcons(engine::Pictures& pictures) {
    pictures.addPainted("menus/hamburger", {kUnits, kUnits}, hamburger);
    pictures.addPainted("menus/close", {kUnits, kUnits}, cross);
    pictures.addPainted("menus/star", {kUnits, kUnits}, star);
}

}  // namespace menus
