#pragma once
// Vector drawing for pictures that the game paints itself (card faces, the
// back, icons). Coordinates are the picture's own units, origin top-left,
// y down; the platform scales them to the real pixel size, so painted
// pictures stay crisp at every window size.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace engine {

// A rectangle by its top-left corner and size, in picture units (y down).
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual void fillRoundRect(Box box, float radius, Color c) = 0;
    virtual void strokeRoundRect(Box box, float radius, float width, Color c) = 0;
    virtual void fillEllipse(Box box, Color c) = 0;
    virtual void fillPolygon(const std::vector<Vec2>& points, Color c) = 0;  // convex or star-shaped from its centroid
    // Text in the box; `size` is the font's pixel height in picture units.
    virtual void text(const std::string& utf8, Box box, float size, Color c, Align align = Align::Center,
                      bool bold = false) = 0;
};

}  // namespace engine
