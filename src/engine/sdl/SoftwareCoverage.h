#pragma once
// Which pixels SDL's software renderer fills for triangles, worked out the
// way it works them out: each corner cut to a whole pixel (towards zero), a
// pixel filled when its centre lies inside, and the top-left rule on edges.
//
// SDL fills every triangle of SDL_RenderGeometry through a scratch surface
// the size of the triangle's bounding box, when blending: the thin triangles
// of a large fan (a window-sized felt, a panel) cost many times their area.
// Knowing the pixels, the same shape can be filled as rectangles instead.
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace engine {

struct Coverage {
    std::vector<SDL_Rect> rects;  // every covered pixel, in no more than one rect
    bool overlapped = false;      // some pixel lies in more than one triangle
};

// The pixels within `area` of the triangles `triangles` (three indices each
// into `vertices`), as the software renderer fills them at a scale of 1;
// false when they cannot be told exactly (corners too far out for its
// arithmetic).
bool softwareCoverage(const SDL_Vertex* vertices, const int* triangles, std::size_t count, const SDL_Rect& area,
                      Coverage& out);

// Whether SDL's software renderer, given this triangle right after `prev`,
// fills the two as one rectangle instead (its own shortcut for quads).
bool softwareTakesAsQuad(const SDL_Vertex* vertices, const int prev[3], const int current[3]);

}  // namespace engine
