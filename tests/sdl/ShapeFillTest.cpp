// On the software renderer, shapes whose solid middles are filled as
// rectangles leave exactly the pixels their triangles leave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/ShapeMesh.h"
#include "engine/sdl/SoftwareCoverage.h"

namespace {

using namespace engine;

constexpr int kW = 320, kH = 240;

// A software renderer over a surface of its own, blending as the game's do.
struct Canvas {
    // The surface is declared before the renderer that draws into it, so it is made first and
    // destroyed last. The blend mode is set for both ways of drawing: filled rectangles and
    // triangles without a texture take it from the renderer, and translucent shapes would
    // otherwise overwrite what is under them.
    Canvas(Uint32 format, SDL_Color under)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format)), renderer(SDL_CreateSoftwareRenderer(surface.get())) {
        SDL_SetRenderDrawColor(renderer.get(), under.r, under.g, under.b, under.a);
        SDL_RenderClear(renderer.get());
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    }
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }

    SurfacePtr surface;
    RendererPtr renderer;
};

using Shape = std::function<void(ShapeMesh&)>;

// The first pixel where the shape drawn by the mesh differs from its plain
// triangles handed to SDL, or "" when none does.
std::string firstDifference(const Shape& shape, Uint32 format, SDL_Color under, const SDL_Rect* clip) {
    // Two canvases with the same format and background, so a difference can come only from the way
    // the shape was drawn.
    Canvas plain(format, under), mesh(format, under);
    ShapeMesh m;
    shape(m);
    // Copied out before m.draw runs, so the reference triangles are the mesh exactly as the shape
    // built it.
    const std::vector<SDL_Vertex> vertices = m.vertices();
    const std::vector<int> indices = m.indices();
    // Both canvases get the same clip; a null one leaves the whole surface open.
    if (clip) SDL_RenderSetClipRect(plain.renderer.get(), clip), SDL_RenderSetClipRect(mesh.renderer.get(), clip);
    SDL_RenderGeometry(plain.renderer.get(), nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    m.draw(mesh.renderer.get());
    // Both queues must be carried out before at() reads the surfaces directly.
    SDL_RenderFlush(plain.renderer.get());
    SDL_RenderFlush(mesh.renderer.get());
    // Without an alpha channel the fourth byte is padding, which no one sees.
    const Uint32 seen = SDL_ISPIXELFORMAT_ALPHA(format) ? 0xffffffffu : 0x00ffffffu;
    // Scans row by row from the top, so the pixel reported is the leftmost one in the highest row
    // that differs.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((plain.at(x, y) & seen) != (mesh.at(x, y) & seen)) {
                char line[96];
                std::snprintf(line, sizeof line, "at %d,%d: triangles %08x, mesh %08x", x, y, plain.at(x, y), mesh.at(x, y));
                return line;
            }
    return "";
}

struct Case {
    const char* name;
    Shape shape;
};

std::vector<Case> shapes() {
    // The lambdas below run after this function has returned, so they capture these colours, and
    // later the random boxes, by value.
    const SDL_Color felt{14, 90, 52, 255}, shadow{0, 0, 0, 56}, border{255, 255, 255, 24}, gold{200, 150, 46, 255};
    std::vector<Case> cases = {
        {"window-sized rectangle", [=](ShapeMesh& m) { m.fillRoundRect({0, 0, kW, kH}, 0, felt); }},
        {"rounded felt with a border", [=](ShapeMesh& m) {
             m.fillRoundRect({14.4f, 14.4f, 291.2f, 211.2f}, 32, felt);
             m.strokeRoundRect({14.4f, 14.4f, 291.2f, 211.2f}, 32, 2.4f, border);
         }},
        {"soft shadow in two layers", [=](ShapeMesh& m) {
             m.softRoundRect({52.3f, 40.7f, 208, 144}, 16, 5.3f, shadow);
             m.softRoundRect({57.1f, 45.5f, 208, 144}, 16, 14.9f, SDL_Color{0, 0, 0, 51});
             m.fillRoundRect({50, 38, 208, 144}, 16, gold);
         }},
        {"past the top-left edge", [=](ShapeMesh& m) { m.fillRoundRect({-40.6f, -25.2f, 120.3f, 90.9f}, 20, felt); }},
        {"past the bottom-right edge, blended", [=](ShapeMesh& m) { m.softRoundRect({250.5f, 180.5f, 120, 100}, 30, 6, shadow); }},
        {"thinner than a pixel", [=](ShapeMesh& m) { m.fillRoundRect({10.2f, 10, 0.6f, 80}, 3, felt); }},
        {"ellipse", [=](ShapeMesh& m) { m.fillEllipse({100.5f, 60.25f, 97, 61}, SDL_Color{200, 16, 46, 255}); }},
        {"translucent ellipse", [=](ShapeMesh& m) { m.fillEllipse({30, 120, 60, 90}, SDL_Color{200, 16, 46, 128}); }},
        {"star", [=](ShapeMesh& m) {
             // Ten corners a tenth of a turn apart, with radius 45 and 18 in turn, which makes the
             // outline concave. The first is straight up at (160, 75), the second near (170.6,
             // 105.4).
             std::vector<Vec2> star;
             for (int i = 0; i < 10; ++i) {
                 float a = float(i) * 0.6283185f, r = i % 2 ? 18.0f : 45.0f;
                 star.push_back({160 + r * std::sin(a), 120 - r * std::cos(a)});
             }
             m.fillPolygon(star, gold);
         }},
    };
    // Boxes of every kind of size, place, corner and blur.
    std::mt19937 random(19);
    // The generator starts from a fixed seed on each call of shapes(), so the targets are all
    // tested with the same boxes and a failure can be repeated.
    auto any = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int i = 0; i < 40; ++i) {
        // Braces evaluate their values from left to right, which fixes the order of the draws. A
        // box may begin up to 60 pixels outside the top or left edge, run past the other edges, or
        // be a fraction of a pixel thin.
        PixelBox box{any(-60, kW), any(-60, kH), any(0.2f, 260), any(0.2f, 200)};
        // The radius is drawn without regard to the box, so it can exceed half the width or
        // height.
        float radius = any(0, 50), blur = any(1, 20);
        // Every third box is opaque, 14 of the 40; the others are translucent, where a pixel
        // painted twice would show.
        Uint8 alpha = i % 3 == 0 ? 255 : Uint8(any(1, 254));
        SDL_Color c{Uint8(any(0, 255)), Uint8(any(0, 255)), Uint8(any(0, 255)), alpha};
        cases.push_back({"random box", [=](ShapeMesh& m) {
                             m.softRoundRect(box, radius, blur, c);
                             m.fillRoundRect(box, radius, c);
                         }});
    }
    return cases;
}

TEST(ShapeFill, SolidMiddlesLeaveTheTrianglesPixels) {
    struct Target {
        const char* name;
        Uint32 format;
        SDL_Color under;
    };
    // A window's framebuffer, a headless frame, a picture painted on nothing.
    const Target targets[] = {{"window", SDL_PIXELFORMAT_RGB888, {11, 77, 44, 255}},
                              {"frame", SDL_PIXELFORMAT_ARGB8888, {11, 77, 44, 255}},
                              {"picture", SDL_PIXELFORMAT_ARGB8888, {0, 0, 0, 0}}};
    // Covers x 37 to 186 and y 29 to 129, so it cuts through many shapes instead of holding them
    // whole.
    const SDL_Rect region{37, 29, 150, 101};  // a partial redraw's
    // Nine named shapes and 40 random boxes, on three targets, with and without the clip: 294
    // comparisons.
    for (const Target& t : targets)
        for (const Case& c : shapes())
            for (const SDL_Rect* clip : {static_cast<const SDL_Rect*>(nullptr), &region})
                EXPECT_EQ(firstDifference(c.shape, t.format, t.under, clip), "")
                    << c.name << " on a " << t.name << (clip ? ", clipped" : "");
}

TEST(ShapeFill, CoverageIsExactlyTheTrianglesPixels) {
    // A triangle with a corner on a pixel's centre line, and one wound the other way.
    const SDL_Vertex v[] = {{{0, 0}, {}, {}}, {{4, 0}, {}, {}}, {{0, 3}, {}, {}}, {{4, 3}, {}, {}}};
    // The two halves of a 4 x 3 rectangle, sharing the diagonal from (4, 0) to (0, 3). Pixels
    // along it must go to one half alone, or overlapped would be set, and the rows must join into
    // a single rectangle.
    const int both[] = {0, 1, 2, 1, 3, 2};
    const SDL_Rect all{0, 0, kW, kH};
    Coverage square;
    ASSERT_TRUE(softwareCoverage(v, both, 2, all, square));
    EXPECT_FALSE(square.overlapped);
    ASSERT_EQ(square.rects.size(), 1u);
    EXPECT_TRUE(SDL_RectEquals(&square.rects[0], std::vector<SDL_Rect>{{0, 0, 4, 3}}.data()));

    // The same triangle twice, the second time with its corners in reverse, so its pixels are
    // covered two times.
    const int twice[] = {0, 1, 2, 2, 1, 0};
    Coverage doubled;
    ASSERT_TRUE(softwareCoverage(v, twice, 2, all, doubled));
    EXPECT_TRUE(doubled.overlapped);

    const SDL_Vertex far[] = {{{0, 0}, {}, {}}, {{100000, 0}, {}, {}}, {{0, 3}, {}, {}}};
    Coverage none;
    // A count of one triangle reads just the first three indices of both, which suits the three
    // vertices here. The result is false, so none is not to be used.
    EXPECT_FALSE(softwareCoverage(far, both, 1, all, none)) << "beyond what SDL's arithmetic holds";
}

}  // namespace
