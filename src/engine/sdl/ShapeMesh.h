#pragma once
// Triangles for SDL_RenderGeometry in pixel space (origin top-left, y down).
// Each filled shape gets a one-pixel band that fades to transparent at its
// edge: SDL's renderers do not multisample, and without the band curves
// and slanted edges show stair steps.
#include <SDL.h>

#include <vector>

#include "engine/Math.h"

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

private:
    void fan(const std::vector<Vec2>& outline, SDL_Color c);
    void band(const std::vector<Vec2>& a, SDL_Color ca, const std::vector<Vec2>& b, SDL_Color cb);
    int vertex(Vec2 p, SDL_Color c);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
