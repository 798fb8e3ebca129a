/*
 * Small value types for positions, colours and rectangles, with the arithmetic that layout and hit
 * tests need. Everything is passed by value or const reference and holds no shared state.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

// t is not clamped, so values outside 0..1 extrapolate beyond a or b.
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline bool nearlyEqual(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    // Takes channels as 0..255 and stores them as 0..1, fully opaque.
    static constexpr Color rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
};

// Axis-aligned rectangle by centre and size, y up.
struct Rect {
    Vec2 center;
    Vec2 size;
    float left() const { return center.x - size.x / 2; }
    float right() const { return center.x + size.x / 2; }
    float bottom() const { return center.y - size.y / 2; }
    float top() const { return center.y + size.y / 2; }
    // Edges are inclusive, so a point on the border shared by two rectangles is in both.
    bool contains(Vec2 p) const { return p.x >= left() && p.x <= right() && p.y >= bottom() && p.y <= top(); }
    float overlapArea(const Rect& o) const {
        // Two 4 x 4 rectangles centred at x 0 and 3 overlap from 1 to 2, giving 1 x 4 = 4. Both
        // extents must be positive, or two negative ones would multiply into a false area.
        float w = std::min(right(), o.right()) - std::max(left(), o.left());
        float h = std::min(top(), o.top()) - std::max(bottom(), o.bottom());
        return (w > 0 && h > 0) ? w * h : 0.0f;
    }
};

}  // namespace engine
