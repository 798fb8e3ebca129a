#pragma once
// Every screen has two layouts: a portrait one on a 720 x 1280 canvas and a
// landscape one on 1280 x 720. A window uses the one whose shape is nearer
// its own; near a square window the choice holds until the window is
// clearly of the other shape, so a resize that crosses the square by a
// pixel does not flip the screen back and forth.
#include "engine/Math.h"

namespace engine {

enum class Orientation { Portrait, Landscape };

inline constexpr Vec2 kPortraitCanvas{720, 1280};
inline constexpr Vec2 kLandscapeCanvas{1280, 720};

// How much wider than tall (or taller than wide) a window must be to leave
// the layout it has.
inline constexpr float kOrientationHysteresis = 1.05f;

inline Vec2 canvasSizeFor(Orientation o) { return o == Orientation::Landscape ? kLandscapeCanvas : kPortraitCanvas; }

inline const char* orientationName(Orientation o) { return o == Orientation::Landscape ? "landscape" : "portrait"; }

// The layout for a window of `window` pixels that shows `current` now. A
// window of no size keeps what it has.
inline Orientation orientationFor(Vec2 window, Orientation current) {
    if (window.x <= 0 || window.y <= 0) return current;
    if (current == Orientation::Portrait) return window.x > window.y * kOrientationHysteresis ? Orientation::Landscape : current;
    return window.y > window.x * kOrientationHysteresis ? Orientation::Portrait : current;
}

}  // namespace engine
