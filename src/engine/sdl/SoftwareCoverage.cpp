#include "engine/sdl/SoftwareCoverage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

// SDL's software arithmetic is in int on doubled coordinates; past this
// its products could overflow, and its pixels could no longer be foretold.
constexpr int kFarthest = 8192;

struct Point {
    int64_t x, y;  // doubled, as SDL keeps them: a pixel's centre is odd
};

struct Span {
    int y, x0, x1;  // x0..x1 inclusive
};

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// AB x AC, as SDL's cross_product.
int64_t cross(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool isTopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The renderer keeps (int)(x * scale) of each corner, at a scale of 1.
bool cornerOf(const SDL_Vertex& v, Point& p, int& px, int& py) {
    if (!(std::abs(v.position.x) <= kFarthest) || !(std::abs(v.position.y) <= kFarthest)) return false;
    px = int(v.position.x);
    py = int(v.position.y);
    p = {int64_t(px) * 2, int64_t(py) * 2};
    return true;
}

// One triangle's pixels, row by row: within its corners' box, a pixel is in
// when each edge's function at its centre reaches the edge's threshold.
bool addSpans(const SDL_Vertex* vertices, const int* t, const SDL_Rect& area, std::vector<Span>& spans) {
    Point d[3];
    int xs[3], ys[3];
    for (int i = 0; i < 3; ++i)
        if (!cornerOf(vertices[t[i]], d[i], xs[i], ys[i])) return false;
    const int64_t doubledArea = cross(d[0], d[1], d[2]);
    if (doubledArea == 0) return true;
    const bool clockwise = doubledArea > 0;
    const int64_t sign = clockwise ? 1 : -1;
    const int minX = std::max(area.x, std::min({xs[0], xs[1], xs[2]}));
    const int maxX = std::min(area.x + area.w, std::max({xs[0], xs[1], xs[2]}));
    const int minY = std::max(area.y, std::min({ys[0], ys[1], ys[2]}));
    const int maxY = std::min(area.y + area.h, std::max({ys[0], ys[1], ys[2]}));
    // Edge i lies opposite corner i: w0 on d1->d2, w1 on d2->d0, w2 on d0->d1.
    const Point from[3] = {d[1], d[2], d[0]}, to[3] = {d[2], d[0], d[1]};
    int64_t threshold[3], step[3];
    for (int i = 0; i < 3; ++i) {
        threshold[i] = isTopLeft(from[i], to[i], clockwise) ? 0 : 1;
        step[i] = -sign * (to[i].y - from[i].y) * 2;  // per pixel to the right
    }
    for (int y = minY; y < maxY; ++y) {
        int64_t lo = minX, hi = int64_t(maxX) - 1;
        for (int i = 0; i < 3 && lo <= hi; ++i) {
            const int64_t atZero = sign * cross(from[i], to[i], Point{1, int64_t(y) * 2 + 1});
            const int64_t need = threshold[i] - atZero;  // step * x >= need
            if (step[i] > 0)
                lo = std::max(lo, ceilDiv(need, step[i]));
            else if (step[i] < 0)
                hi = std::min(hi, floorDiv(-need, -step[i]));
            else if (need > 0)
                hi = lo - 1;
        }
        if (lo <= hi) spans.push_back({y, int(lo), int(hi)});
    }
    return true;
}

// Rows with the same spans as the row above grow its rectangles downwards.
void toRects(const std::vector<Span>& merged, std::vector<SDL_Rect>& rects) {
    std::size_t open = 0, openCount = 0;  // the rectangles of the last row
    for (std::size_t i = 0; i < merged.size();) {
        std::size_t end = i;
        while (end < merged.size() && merged[end].y == merged[i].y) ++end;
        const int y = merged[i].y;
        bool continues = openCount == end - i && openCount > 0 && rects[open].y + rects[open].h == y;
        for (std::size_t k = 0; continues && k < openCount; ++k)
            continues = rects[open + k].x == merged[i + k].x0 && rects[open + k].w == merged[i + k].x1 - merged[i + k].x0 + 1;
        if (continues) {
            for (std::size_t k = 0; k < openCount; ++k) ++rects[open + k].h;
        } else {
            open = rects.size();
            openCount = end - i;
            for (std::size_t k = i; k < end; ++k) rects.push_back({merged[k].x0, y, merged[k].x1 - merged[k].x0 + 1, 1});
        }
        i = end;
    }
}

}  // namespace

bool softwareCoverage(const SDL_Vertex* vertices, const int* triangles, std::size_t count, const SDL_Rect& area,
                      Coverage& out) {
    out.rects.clear();
    out.overlapped = false;
    std::vector<Span> spans;
    for (std::size_t t = 0; t < count; ++t)
        if (!addSpans(vertices, triangles + 3 * t, area, spans)) return false;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    std::vector<Span> merged;
    merged.reserve(spans.size());
    for (const Span& s : spans) {
        if (!merged.empty() && merged.back().y == s.y && s.x0 <= merged.back().x1 + 1) {
            if (s.x0 <= merged.back().x1) out.overlapped = true;
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        } else {
            merged.push_back(s);
        }
    }
    toRects(merged, out.rects);
    return true;
}

bool softwareTakesAsQuad(const SDL_Vertex* v, const int prev[3], const int k[3]) {
    int shared = 0;
    for (int j = 0; j < 3; ++j) shared += (prev[j] == k[0] || prev[j] == k[1] || prev[j] == k[2]) ? 1 : 0;
    if (shared != 2) return false;
    auto x = [&](int i) { return v[i].position.x; };
    auto y = [&](int i) { return v[i].position.y; };
    // The top-left corner, the bottom-right one and the other two, picked as SDL picks them.
    int a = (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1])) ? ((x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2])) ? k[0] : k[2])
                                                       : ((x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2])) ? k[1] : k[2]);
    int b = (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1])) ? ((x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2])) ? k[0] : k[2])
                                                       : ((x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2])) ? k[1] : k[2]);
    int c = (k[0] != a && k[0] != b) ? k[0] : (k[1] != a && k[1] != b) ? k[1] : k[2];
    int c2 = (prev[0] != a && prev[0] != b) ? prev[0] : (prev[1] != a && prev[1] != b) ? prev[1] : prev[2];
    auto rightAngle = [&](int corner) {
        return (x(a) == x(corner) && y(b) == y(corner)) || (y(a) == y(corner) && x(b) == x(corner));
    };
    if (!rightAngle(c) || !rightAngle(c2)) return false;
    auto sameColor = [&](int i, int j) {
        const SDL_Color &p = v[i].color, &q = v[j].color;
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    return sameColor(a, b) && sameColor(a, c) && sameColor(a, c2);
}

}  // namespace engine
