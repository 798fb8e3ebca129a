#include "engine/sdl/SdlEvents.h"

namespace engine {

namespace {

using Kind = GameEvent::Kind;

GameEvent just(Kind k) { return GameEvent{k, 0, {}, 0}; }

Vec2 pointsToPixels(int x, int y, const PointerSpace& s) {
    float fx = s.windowPoints.x > 0 ? s.outputPixels.x / s.windowPoints.x : 1;
    float fy = s.windowPoints.y > 0 ? s.outputPixels.y / s.windowPoints.y : 1;
    return {float(x) * fx, float(y) * fy};
}

// Touch fingers follow the mouse: finger 0 is the mouse.
int touchFinger(SDL_FingerID id) { return int(id & 0x3fffffff) + 1; }

GameEvent windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: return just(Kind::Quit);
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: return just(Kind::Redraw);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: return just(Kind::Resized);
        default: return {};
    }
}

GameEvent mouseButton(const SDL_MouseButtonEvent& b, const PointerSpace& s) {
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return {};
    return {b.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, 0, pointsToPixels(b.x, b.y, s), 0};
}

GameEvent mouseMotion(const SDL_MouseMotionEvent& m, const PointerSpace& s) {
    // Only drags matter: nothing in the game reacts to hovering.
    if (m.which == SDL_TOUCH_MOUSEID || !(m.state & SDL_BUTTON_LMASK)) return {};
    return {Kind::Move, 0, pointsToPixels(m.x, m.y, s), 0};
}

GameEvent mouseWheel(const SDL_MouseWheelEvent& w, const PointerSpace& s) {
    if (w.which == SDL_TOUCH_MOUSEID) return {};
    float notches = w.preciseY != 0 ? w.preciseY : float(w.y);
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return {};
    // Turning the wheel towards the user (negative) reveals what lies below,
    // which moves the content up.
    return {Kind::Wheel, 0, pointsToPixels(w.mouseX, w.mouseY, s), -notches * kWheelNotchUnits};
}

GameEvent finger(const SDL_TouchFingerEvent& f, const PointerSpace& s) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return {};
    Kind kind = f.type == SDL_FINGERDOWN ? Kind::Down : f.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
    return {kind, touchFinger(f.fingerId), {f.x * s.outputPixels.x, f.y * s.outputPixels.y}, 0};
}

}  // namespace

GameEvent translateEvent(const SDL_Event& e, const PointerSpace& space) {
    switch (e.type) {
        case SDL_QUIT: return just(Kind::Quit);
        case SDL_WINDOWEVENT: return windowEvent(e.window);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: return just(Kind::DeviceLost);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return mouseButton(e.button, space);
        case SDL_MOUSEMOTION: return mouseMotion(e.motion, space);
        case SDL_MOUSEWHEEL: return mouseWheel(e.wheel, space);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return finger(e.tfinger, space);
        default: return {};
    }
}

}  // namespace engine
