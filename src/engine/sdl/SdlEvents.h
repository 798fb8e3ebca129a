#pragma once
// What one SDL event means to the game, as a pure function so that the
// mouse/touch rules (the mouse is finger 0, touch fingers are their id + 1,
// SDL's synthetic duplicates are dropped) can be checked without a window.
#include <SDL.h>

#include "engine/Keys.h"
#include "engine/Math.h"

namespace engine {

struct PointerSpace {
    Vec2 windowPoints;  // SDL_GetWindowSize: the unit of mouse coordinates
    Vec2 outputPixels;  // the renderer's output: the unit the game uses
};

struct GameEvent {
    enum class Kind { None, Quit, Down, Move, Up, Wheel, Redraw, Resized, DeviceLost, Key } kind = Kind::None;
    int finger = 0;
    Vec2 px;             // output pixels, origin top-left
    float wheelUnits = 0;  // canvas units; positive moves scrolled content up
    KeyPress key{};        // Kind::Key
};

// Canvas units scrolled by one wheel notch.
constexpr float kWheelNotchUnits = 60;

GameEvent translateEvent(const SDL_Event& e, const PointerSpace& space);

}  // namespace engine
