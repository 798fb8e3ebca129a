// Mouse and touch become fingers; SDL's synthetic copies are dropped.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/sdl/SdlEvents.h"

namespace {

using namespace engine;
using namespace sdltest;
using Kind = GameEvent::Kind;

// SDL_Event is a union whose members all begin with the type, so setting it through e.button also
// sets e.type. The position is in window points, not output pixels.
SDL_Event mouseButton(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The state is the mask of buttons held during the motion; 0 means the mouse only hovers.
SDL_Event mouseMotion(Uint32 which, Uint32 state, int x, int y) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, unlike the mouse events above.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The whole-number field can't hold part of a notch: 0.5 becomes 0 there and survives only in
// preciseY. The mouse stands at 50, 60, which kSpace doubles to the 100, 120 the wheel cases
// expect.
SDL_Event wheel(float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = int(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = direction;
    e.wheel.mouseX = 50;
    e.wheel.mouseY = 60;
    return e;
}

// All window events share one type; what happened to the window is told by the second field.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Window points are half the output pixels, as on a high-density screen.
const PointerSpace kSpace{{360, 640}, {720, 1280}};

// Each row gives one SDL event and the GameEvent it must become. Fields left out of a row keep
// their defaults, which is enough for kinds whose position and finger aren't compared.
TEST(EventTranslation, EventsMapToFingersPixelsAndCommands) {
    struct Case {
        const char* what;
        SDL_Event event;
        Kind kind;
        int finger = 0;
        Vec2 px{};
        float wheelUnits = 0;
    };
    // Mouse points double into pixels: 100, 200 becomes 200, 400. Touch fractions scale by the
    // output size: 0.5 and 0.25 of 720 x 1280 give 360, 320. The mouse is finger 0, so touch ids
    // move up by one and SDL's finger 2 arrives as 3. A wheel notch is worth 60 units with the
    // sign turned round, so -1 gives 60 and 0.5 gives -30; a flipped wheel turns the sign once
    // more.
    const Case cases[] = {
        {"left press", mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 100, 200), Kind::Down, 0, {200, 400}},
        {"left release", mouseButton(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 10, 20), Kind::Up, 0, {20, 40}},
        {"right press", mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 1, 1), Kind::None},
        {"drag", mouseMotion(0, SDL_BUTTON_LMASK, 5, 6), Kind::Move, 0, {10, 12}},
        {"hover", mouseMotion(0, 0, 5, 6), Kind::None},
        {"mouse made from touch", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 1, 1), Kind::None},
        {"motion made from touch", mouseMotion(SDL_TOUCH_MOUSEID, SDL_BUTTON_LMASK, 1, 1), Kind::None},
        {"finger down", finger(SDL_FINGERDOWN, 7, 2, 0.5f, 0.25f), Kind::Down, 3, {360, 320}},
        {"finger motion", finger(SDL_FINGERMOTION, 7, 0, 0.1f, 0.1f), Kind::Move, 1, {72, 128}},
        {"finger up", finger(SDL_FINGERUP, 7, 0, 1, 1), Kind::Up, 1, {720, 1280}},
        {"touch made from mouse", finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), Kind::None},
        {"wheel towards the user", wheel(-1), Kind::Wheel, 0, {100, 120}, 60},
        {"wheel away, half a notch", wheel(0.5f), Kind::Wheel, 0, {100, 120}, -30},
        {"flipped wheel", wheel(-1, SDL_MOUSEWHEEL_FLIPPED), Kind::Wheel, 0, {100, 120}, -60},
        {"quit", plain(SDL_QUIT), Kind::Quit},
        {"window closed", windowEvent(SDL_WINDOWEVENT_CLOSE), Kind::Quit},
        {"resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), Kind::Resized},
        {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), Kind::Redraw},
        {"textures lost", plain(SDL_RENDER_TARGETS_RESET), Kind::DeviceLost},
        {"key press", plain(SDL_KEYDOWN), Kind::None},
    };
    for (const Case& c : cases) {
        GameEvent g = translateEvent(c.event, kSpace);
        EXPECT_EQ(g.kind, c.kind) << c.what;
        // After a wrong kind the other fields would only add noise to the failure, and None and
        // Quit have nothing more to compare.
        if (g.kind != c.kind || c.kind == Kind::None || c.kind == Kind::Quit) continue;
        // Resized, Redraw and DeviceLost are checked by kind alone.
        if (c.kind == Kind::Down || c.kind == Kind::Move || c.kind == Kind::Up || c.kind == Kind::Wheel) {
            EXPECT_EQ(g.finger, c.finger) << c.what;
            EXPECT_FLOAT_EQ(g.px.x, c.px.x) << c.what;
            EXPECT_FLOAT_EQ(g.px.y, c.px.y) << c.what;
            EXPECT_FLOAT_EQ(g.wheelUnits, c.wheelUnits) << c.what;
        }
    }
}

// Through SDL's own queue: one real press among its synthetic copies gives
// one touch, and a quit request ends the loop.
TEST(EventTranslation, PushedEventsReachInputOnce) {
    auto platform = makeSdlPlatform(headless(720, 1280));
    ASSERT_TRUE(platform);
    SDL_Event real = mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 100, 200);
    SDL_Event copyAsMouse = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 100, 200);
    // The same point as the mouse press, written as fractions of the window, so a copy that
    // slipped through would land on the same spot.
    SDL_Event copyAsTouch = finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 100 / 720.0f, 200 / 1280.0f);
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it, and the
    // test would then prove nothing.
    for (SDL_Event* e : {&real, &copyAsMouse, &copyAsTouch}) ASSERT_EQ(SDL_PushEvent(e), 1);

    Input input;
    // The result tells whether the game goes on: true here, false once the quit request below has
    // been read.
    EXPECT_TRUE(platform->pollEvents(input));
    auto root = Node::create("root");
    // Touches are read after beginFrame, which takes up what pollEvents handed to the input.
    input.beginFrame(*root, Viewport{platform->windowSize(), {720, 1280}});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    // The position is still in window coordinates with the origin at the top left; on the centred
    // canvas this point would be -260, 440.
    EXPECT_EQ(input.touch(0).position, (Vec2{100, 200}));

    SDL_Event quit = plain(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(platform->pollEvents(input));
}

}  // namespace

namespace {

using namespace engine;
using Kind = GameEvent::Kind;

// The modifiers are the state SDL reports along with the key, and a repeat of 1 marks a press
// generated by holding the key down.
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Return and keypad Enter must come out under one name, and Shift or Ctrl goes in front of it. A
// press with Alt gives no event, so Alt+F4 is not taken as a key of the game; neither does Shift
// alone or a key without a meaning here, such as 1.
TEST(KeyTranslation, TheGamesKeysByTheirMeaningWithShiftAndCtrlAndNothingElse) {
    const PointerSpace space{{720, 1280}, {720, 1280}};
    struct {
        SDL_Event e;
        const char* name;  // "" for no key event
        bool repeat;
    } cases[] = {{keyDown(SDLK_TAB, KMOD_LSHIFT), "Shift+Tab", false},
                 {keyDown(SDLK_KP_ENTER), "Enter", false},
                 {keyDown(SDLK_RETURN, KMOD_NONE, 1), "Enter", true},
                 {keyDown(SDLK_n, KMOD_RCTRL), "Ctrl+N", false},
                 {keyDown(SDLK_q), "Q", false},
                 {keyDown(SDLK_F11), "F11", false},
                 {keyDown(SDLK_ESCAPE), "Escape", false},
                 {keyDown(SDLK_F4, KMOD_LALT), "", false},
                 {keyDown(SDLK_p, KMOD_LALT), "", false},
                 {keyDown(SDLK_LSHIFT, KMOD_LSHIFT), "", false},
                 {keyDown(SDLK_1), "", false}};
    for (auto& c : cases) {
        GameEvent g = translateEvent(c.e, space);
        // For the empty name only the absence of an event is checked, as there is no key to read.
        if (!*c.name) {
            EXPECT_EQ(g.kind, Kind::None) << SDL_GetKeyName(c.e.key.keysym.sym);
            continue;
        }
        ASSERT_EQ(g.kind, Kind::Key) << c.name;
        EXPECT_EQ(nameOf(g.key), c.name);
        EXPECT_EQ(g.key.repeat, c.repeat) << c.name;
    }
    // Tab is a key the game knows, so only the changed type can be the reason that nothing comes
    // out.
    SDL_Event up = keyDown(SDLK_TAB);
    up.key.type = SDL_KEYUP;
    EXPECT_EQ(translateEvent(up, space).kind, Kind::None) << "only presses count";
}

}  // namespace
