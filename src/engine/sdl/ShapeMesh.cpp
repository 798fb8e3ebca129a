#include "engine/sdl/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sdl/SdlHandles.h"

namespace engine {

namespace {

constexpr float kEdge = 1.0f;  // width of the fading edge band, pixels
constexpr float kPi = std::numbers::pi_v<float>;

SDL_Color transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }
SDL_Color faded(SDL_Color c, float f) { return {c.r, c.g, c.b, Uint8(std::clamp(c.a * f, 0.0f, 255.0f))}; }

// The box grown by `d` on every side (shrunk when d < 0), never inside out.
PixelBox grown(PixelBox b, float d) {
    float w = std::max(0.0f, b.w + 2 * d), h = std::max(0.0f, b.h + 2 * d);
    return {b.x + b.w / 2 - w / 2, b.y + b.h / 2 - h / 2, w, h};
}

// Enough segments per quarter circle that no chord strays more than a
// quarter pixel from the arc.
int arcSegments(float radius) {
    if (radius <= 0.5f) return 1;
    float step = 2 * std::acos(std::max(-1.0f, 1 - 0.25f / radius));
    return std::clamp(int(std::ceil((kPi / 2) / step)), 1, 32);
}

std::vector<Vec2> roundRectOutline(PixelBox b, float radius, int segments) {
    float r = std::clamp(radius, 0.0f, std::min(b.w, b.h) / 2);
    const Vec2 centres[4] = {{b.x + r, b.y + r}, {b.x + b.w - r, b.y + r},
                             {b.x + b.w - r, b.y + b.h - r}, {b.x + r, b.y + b.h - r}};
    std::vector<Vec2> out;
    out.reserve(std::size_t(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        float start = kPi + corner * (kPi / 2);  // top-left corner starts pointing left
        for (int i = 0; i <= segments; ++i) {
            float a = start + (kPi / 2) * float(i) / float(segments);
            out.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    }
    return out;
}

std::vector<Vec2> ellipseOutline(PixelBox b, int count) {
    std::vector<Vec2> out;
    out.reserve(std::size_t(count));
    float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    for (int i = 0; i < count; ++i) {
        float a = 2 * kPi * float(i) / float(count);
        out.push_back({cx + b.w / 2 * std::cos(a), cy + b.h / 2 * std::sin(a)});
    }
    return out;
}

Vec2 normalised(Vec2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-6f ? v * (1 / len) : Vec2{0, 0};
}

// Each point moved `d` pixels outwards along its corner's mitre (capped,
// so sharp star points do not shoot off).
std::vector<Vec2> offsetOutline(const std::vector<Vec2>& p, float d) {
    std::size_t n = p.size();
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    float side = area >= 0 ? 1.0f : -1.0f;
    auto outward = [&](Vec2 from, Vec2 to) {
        Vec2 e = normalised(to - from);
        return Vec2{e.y * side, -e.x * side};
    };
    std::vector<Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 n1 = outward(p[(i + n - 1) % n], p[i]), n2 = outward(p[i], p[(i + 1) % n]);
        Vec2 m = normalised(n1 + n2);
        float cosHalf = m.x * n1.x + m.y * n1.y;
        out[i] = p[i] + m * (d / std::max(cosHalf, 0.5f));
    }
    return out;
}

}  // namespace

int ShapeMesh::vertex(Vec2 p, SDL_Color c) {
    vertices_.push_back(SDL_Vertex{{p.x, p.y}, c, {0, 0}});
    return int(vertices_.size()) - 1;
}

void ShapeMesh::fan(const std::vector<Vec2>& outline, SDL_Color c) {
    if (outline.size() < 3) return;
    Vec2 centre;
    for (Vec2 p : outline) centre = centre + p;
    centre = centre * (1.0f / float(outline.size()));
    int mid = vertex(centre, c);
    int first = int(vertices_.size());
    for (Vec2 p : outline) vertex(p, c);
    int n = int(outline.size());
    solids_.push_back({indices_.size(), std::size_t(3 * n), c});
    for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {mid, first + i, first + (i + 1) % n});
}

void ShapeMesh::band(const std::vector<Vec2>& a, SDL_Color ca, const std::vector<Vec2>& b, SDL_Color cb) {
    if (a.size() != b.size() || a.size() < 3) return;
    int n = int(a.size());
    int fa = int(vertices_.size());
    for (Vec2 p : a) vertex(p, ca);
    int fb = int(vertices_.size());
    for (Vec2 p : b) vertex(p, cb);
    // The two halves of each quad are listed apart: SDL's software renderer
    // turns consecutive triangles that form an axis-aligned rectangle into
    // a rectangle fill, which rounds its edges differently and leaves gaps.
    for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {fa + i, fb + i, fb + (i + 1) % n});
    for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {fa + i, fb + (i + 1) % n, fa + (i + 1) % n});
}

void ShapeMesh::fillRoundRect(PixelBox box, float radius, SDL_Color c) {
    softRoundRect(box, radius, kEdge, c);
}

void ShapeMesh::softRoundRect(PixelBox box, float radius, float blur, SDL_Color c) {
    if (box.w <= 0 || box.h <= 0 || c.a == 0) return;
    radius = std::clamp(radius, 0.0f, std::min(box.w, box.h) / 2);
    float half = blur / 2;
    int segments = arcSegments(radius + half);
    auto inner = roundRectOutline(grown(box, -half), radius - half, segments);
    auto outer = roundRectOutline(grown(box, half), radius + half, segments);
    fan(inner, c);
    band(inner, c, outer, transparent(c));
}

void ShapeMesh::strokeRoundRect(PixelBox box, float radius, float width, SDL_Color c) {
    if (box.w <= 0 || box.h <= 0 || width <= 0 || c.a == 0) return;
    if (width * 2 >= std::min(box.w, box.h)) return fillRoundRect(box, radius, c);
    radius = std::clamp(radius, 0.0f, std::min(box.w, box.h) / 2);
    const float half = kEdge / 2;
    int segments = arcSegments(radius + half);
    auto ring = [&](float inset) { return roundRectOutline(grown(box, -inset), radius - inset, segments); };
    auto outside = ring(-half), inside = ring(width + half);
    if (width < kEdge) {
        // A hairline: one ridge whose strength stands for the width.
        auto ridge = ring(width / 2);
        SDL_Color soft = faded(c, width / kEdge);
        band(outside, transparent(c), ridge, soft);
        band(ridge, soft, inside, transparent(c));
        return;
    }
    auto outerEdge = ring(half), innerEdge = ring(width - half);
    band(outside, transparent(c), outerEdge, c);
    band(outerEdge, c, innerEdge, c);
    band(innerEdge, c, inside, transparent(c));
}

void ShapeMesh::fillEllipse(PixelBox box, SDL_Color c) {
    if (box.w <= 0 || box.h <= 0 || c.a == 0) return;
    int count = std::clamp(4 * arcSegments(std::max(box.w, box.h) / 2), 12, 160);
    auto inner = ellipseOutline(grown(box, -kEdge / 2), count);
    auto outer = ellipseOutline(grown(box, kEdge / 2), count);
    fan(inner, c);
    band(inner, c, outer, transparent(c));
}

void ShapeMesh::fillPolygon(const std::vector<Vec2>& points, SDL_Color c) {
    if (points.size() < 3 || c.a == 0) return;
    auto inner = offsetOutline(points, -kEdge / 2);
    auto outer = offsetOutline(points, kEdge / 2);
    fan(inner, c);
    band(inner, c, outer, transparent(c));
}

void ShapeMesh::draw(SDL_Renderer* renderer) {
    if (solids_.empty() || !fansAsRects(renderer)) {
        drawTriangles(renderer, 0, indices_.size());
    } else {
        std::size_t at = 0;
        for (const Solid& solid : solids_) {
            drawTriangles(renderer, at, solid.first);
            fillSolid(renderer, solid);
            at = solid.first + solid.count;
        }
        drawTriangles(renderer, at, indices_.size());
    }
    clear();
}

void ShapeMesh::drawTriangles(SDL_Renderer* renderer, std::size_t first, std::size_t end) {
    if (end > first)
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), int(vertices_.size()), indices_.data() + first,
                           int(end - first));
}

// Only the software renderer's pixels can be foretold, and only where it
// does not scale.
bool ShapeMesh::fansAsRects(SDL_Renderer* renderer) const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    return sx == 1.0f && sy == 1.0f;
}

// Where the renderer draws: its viewport, cut to the clip rectangle.
SDL_Rect ShapeMesh::drawnArea(SDL_Renderer* renderer) {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_Rect area{0, 0, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) area = {0, 0, 0, 0};
    }
    return area;
}

void ShapeMesh::fillSolid(SDL_Renderer* renderer, const Solid& solid) {
    const int* triangles = indices_.data() + solid.first;
    const std::size_t count = solid.count / 3;
    auto asTriangles = [&] { drawTriangles(renderer, solid.first, solid.first + solid.count); };
    // Where SDL would take two of them for a rectangle, it fills otherwise.
    for (std::size_t i = 1; i < count; ++i)
        if (softwareTakesAsQuad(vertices_.data(), triangles + 3 * (i - 1), triangles + 3 * i)) return asTriangles();
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    const bool opaque = solid.color.a == 255 && (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE);
    if (!softwareCoverage(vertices_.data(), triangles, count, drawnArea(renderer), coverage_) ||
        (coverage_.overlapped && !opaque))
        return asTriangles();
    if (coverage_.rects.empty()) return;
    if (opaque) {
        // Opaque, blending or not leaves the colour itself.
        Uint8 r, g, b, a;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, solid.color.r, solid.color.g, solid.color.b, 255);
        SDL_RenderFillRects(renderer, coverage_.rects.data(), int(coverage_.rects.size()));
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        return;
    }
    // A blended rectangle fill rounds otherwise than the blit that blends a
    // triangle. SDL blends each triangle by blitting a scratch surface of its
    // colour, so a texture of that colour blitted to each rectangle gives
    // the same pixels, without a scratch surface per triangle.
    if (mode == SDL_BLENDMODE_BLEND && copySolid(renderer, solid.color)) return;
    // Else each rectangle goes as two triangles of its own, their corners on
    // whole pixels; no two share a vertex, so SDL sees no quads.
    scratch_.clear();
    for (const SDL_Rect& r : coverage_.rects) {
        const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.w), y1 = float(r.y + r.h);
        for (Vec2 p : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}})
            scratch_.push_back(SDL_Vertex{{p.x, p.y}, solid.color, {0, 0}});
    }
    scratchIndices_.resize(scratch_.size());
    for (std::size_t i = 0; i < scratchIndices_.size(); ++i) scratchIndices_[i] = int(i);
    SDL_RenderGeometry(renderer, nullptr, scratch_.data(), int(scratch_.size()), scratchIndices_.data(),
                       int(scratchIndices_.size()));
}

// Copies of one texture in the colour, in bands of at most kSolidRows rows.
bool ShapeMesh::copySolid(SDL_Renderer* renderer, SDL_Color c) {
    constexpr int kSolidRows = 64;
    int w = 0, h = 0;
    for (const SDL_Rect& r : coverage_.rects) w = std::max(w, r.w), h = std::max(h, std::min(r.h, kSolidRows));
    TexturePtr solid(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    void* pixels = nullptr;
    int pitch = 0;
    if (!solid || SDL_LockTexture(solid.get(), nullptr, &pixels, &pitch) != 0) return false;
    const Uint32 value = (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | Uint32(c.b);
    for (int y = 0; y < h; ++y) std::fill_n(reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch), w, value);
    SDL_UnlockTexture(solid.get());
    SDL_SetTextureBlendMode(solid.get(), SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& r : coverage_.rects)
        for (int y = r.y; y < r.y + r.h; y += kSolidRows) {
            const SDL_Rect band{r.x, y, r.w, std::min(kSolidRows, r.y + r.h - y)};
            const SDL_Rect from{0, 0, band.w, band.h};
            SDL_RenderCopy(renderer, solid.get(), &from, &band);
        }
    return true;
}

void ShapeMesh::clear() {
    vertices_.clear();
    indices_.clear();
    solids_.clear();
}

}  // namespace engine
