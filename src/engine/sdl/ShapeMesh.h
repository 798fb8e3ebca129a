#pragma once
// Triangles for SDL_RenderGeometry in pixel space (origin top-left, y down).
// Each filled shape gets a one-pixel band that fades to transparent at its
// edge: SDL's renderers do not multisample, and without the band curves
// and slanted edges show stair steps.
//
// On the software renderer the solid middle of each shape is filled as the
// rectangles that make up exactly the pixels its triangles would: SDL
// rasterises each blended triangle through a scratch surface as large as
// its bounding box, and the long thin triangles of a big shape's fan would
// cost many times the shape's area.
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/SoftwareCoverage.h"

namespace engine {

struct PixelBox {
    float x = 0, y = 0, w = 0, h = 0;
};

class ShapeMesh {
public:
    void fillRoundRect(PixelBox box, float radius, SDL_Color c);
    // A border of `width` lying inside the box.
    void strokeRoundRect(PixelBox box, float radius, float width, SDL_Color c);
    void fillEllipse(PixelBox box, SDL_Color c);
    void fillPolygon(const std::vector<Vec2>& points, SDL_Color c);  // convex or star-shaped
    // Solid in the middle, fading out over `blur` pixels across the box's
    // edge: a drop shadow.
    void softRoundRect(PixelBox box, float radius, float blur, SDL_Color c);

    // Draws what was added since the last draw() and forgets it.
    void draw(SDL_Renderer* renderer);
    void clear();
    bool empty() const { return indices_.empty(); }
    // The triangles added since the last draw().
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    // A shape's solid middle: a fan of triangles in one colour.
    struct Solid {
        std::size_t first, count;  // in indices_
        SDL_Color color;
    };

    void fan(const std::vector<Vec2>& outline, SDL_Color c);
    void drawTriangles(SDL_Renderer* renderer, std::size_t first, std::size_t end);
    void fillSolid(SDL_Renderer* renderer, const Solid& solid);
    bool fansAsRects(SDL_Renderer* renderer) const;
    static SDL_Rect drawnArea(SDL_Renderer* renderer);
    bool copySolid(SDL_Renderer* renderer, SDL_Color c);
    void band(const std::vector<Vec2>& a, SDL_Color ca, const std::vector<Vec2>& b, SDL_Color cb);
    int vertex(Vec2 p, SDL_Color c);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Solid> solids_;
    Coverage coverage_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<int> scratchIndices_;
};

}  // namespace engine
