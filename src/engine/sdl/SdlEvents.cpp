/*
 * Turns one SDL event into one GameEvent, with Kind::None for whatever the game has no use for.
 * translateEvent picks the handler by event type, and the handlers keep no state between calls.
 * Mouse positions arrive in window points and touch positions as fractions of the window; both
 * leave as output pixels. Where SDL reports a touch as a mouse action too, or the reverse, the
 * synthetic copy is dropped, so the action counts once.
 */
#include "engine/sdl/SdlEvents.h"

#include <optional>

namespace engine {

namespace {

using Kind = GameEvent::Kind;

GameEvent just(Kind k) { return GameEvent{k, 0, {}, 0}; }

// A window 800 points wide with 1600 output pixels gives a factor of 2, so x = 100 becomes 200. A
// size of zero or less falls back to a factor of 1, which avoids dividing by zero.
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
        // SDL can send both of these for one resize, so Resized may arrive twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: return just(Kind::Resized);
        default: return {};
    }
}

GameEvent mouseButton(const SDL_MouseButtonEvent& b, const PointerSpace& s) {
    // Releases of the other buttons are dropped like their presses, so a right click during a left
    // drag cannot end it.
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
    // preciseY carries fractions of a notch; where it is 0, the whole-number y is used. A value of
    // +1 ends as -60 units, or as +60 when the direction is flipped.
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
    // Touch coordinates run from 0 to 1, so f.x = 0.5 on an output 1600 pixels wide is 800;
    // windowPoints plays no part.
    return {kind, touchFinger(f.fingerId), {f.x * s.outputPixels.x, f.y * s.outputPixels.y}, 0};
}

std::optional<Key> keyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_F11: return Key::F11;
        default: break;
    }
    if (sym >= SDLK_a && sym <= SDLK_z) return Key::Letter;
    return std::nullopt;
}

// Keys by what they mean on the player's keyboard layout (Q is where the
// layout has it), with Ctrl and Shift; Alt and the system key are left to
// the desktop.
GameEvent keyDown(const SDL_KeyboardEvent& k) {
    if (k.keysym.mod & (KMOD_ALT | KMOD_GUI)) return {};
    std::optional<Key> key = keyOf(k.keysym.sym);
    if (!key) return {};
    GameEvent g = just(Kind::Key);
    g.key.key = *key;
    // The codes SDLK_a to SDLK_z are consecutive, as in ASCII: for q the offset is 16, and 'A' +
    // 16 is 'Q'.
    if (*key == Key::Letter) g.key.letter = char('A' + (k.keysym.sym - SDLK_a));
    g.key.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    g.key.ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
    g.key.repeat = k.repeat != 0;
    return g;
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
        case SDL_KEYDOWN: return keyDown(e.key);
        default: return {};
    }
}

}  // namespace engine
