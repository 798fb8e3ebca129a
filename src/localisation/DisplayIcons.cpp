#include "localisation/DisplayIcons.h"

#include "engine/Painter.h"
#include "engine/Pictures.h"

namespace localisation {

namespace {

using engine::Box;
using engine::Color;
using engine::Painter;

constexpr float kUnits = 100;
constexpr float kArm = 30;    // length of each arm of a corner
constexpr float kStroke = 11;  // thickness of the arms
constexpr float kInset = 12;   // from the picture's edge to a corner's outer side
constexpr Color kWhite{1, 1, 1, 1};

// One corner: a horizontal and a vertical arm meeting at (x, y); dx, dy say
// which way the arms run (+1 right/down, -1 left/up).
void corner(Painter& p, float x, float y, float dx, float dy) {
    float h0 = dx > 0 ? x : x - kArm, v0 = dy > 0 ? y : y - kArm;
    p.fillRoundRect(Box{h0, dy > 0 ? y : y - kStroke, kArm, kStroke}, kStroke / 2, kWhite);
    p.fillRoundRect(Box{dx > 0 ? x : x - kStroke, v0, kStroke, kArm}, kStroke / 2, kWhite);
}

void fullScreen(Painter& p) {
    const float lo = kInset, hi = kUnits - kInset;
    corner(p, lo, lo, 1, 1);
    corner(p, hi, lo, -1, 1);
    corner(p, lo, hi, 1, -1);
    corner(p, hi, hi, -1, -1);
}

}  // namespace

void registerDisplayIcons(engine::Pictures& pictures) {
    pictures.addPainted("display/fullscreen", {kUnits, kUnits}, fullScreen);
}

}  // namespace localisation
