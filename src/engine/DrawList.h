#pragma once
// What one frame shows, in drawing order, in canvas units. Built from the
// scene tree by the engine; the platform turns it into pixels. Its hash lets
// the platform skip frames in which nothing changed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace engine {

class Node;

struct DrawItem {
    enum class Kind { Image, Text } kind = Kind::Image;
    Rect rect;
    bool clipped = false;
    Rect clip;
    Color color;
    // Turned half a circle about its own centre: a subtree whose scale is
    // (-1, -1) faces a person sitting across the device.
    bool upsideDown = false;
    // image
    std::string picture;
    float cornerRadius = 0;
    Color borderColor{0, 0, 0, 0};
    float borderWidth = 0;
    float lift = 0;
    bool tintAsGlow = false;
    // text
    std::string text;
    float fontSize = 0;
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
    bool wrap = true;
};

struct DrawList {
    std::vector<DrawItem> items;
    Color background{0.05f, 0.30f, 0.17f, 1};
    Vec2 canvasSize{720, 1280};  // the root's size, in canvas units
    uint64_t hash = 0;

    void build(const Node& root);
};

// What an item looks like, as a number: two items with the same hash draw
// the same pixels (given the same pictures).
uint64_t drawItemHash(const DrawItem& item);

}  // namespace engine
