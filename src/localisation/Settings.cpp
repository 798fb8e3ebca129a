/*
 * Switches the game between three window sizes and full screen, and keeps the choice as a
 * two-digit code in the key-value store. The panel's handlers go by their own isFullscreen flag,
 * while the free function asks the platform for the real mode. Both keep the tens digit when full
 * screen goes on, so the way back can find the window size again.
 */
#include "localisation/Settings.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace localisation {

namespace {

engine::KeyValueStore& store() { return engine::Engine::get().store(); }
engine::Platform& screen() { return engine::Engine::get().platform(); }

// Codes 10..19 name the first size, 20..29 the second, 30..39 the third.
bool namesSize(int code, int size) { return code / 10 == size; }

// A missing element is logged and returned as null, so bind goes on to the remaining names.
engine::Node* element(engine::Node& root, const char* name) {
    engine::Node* n = root.name() == name ? &root : root.findInTree(name);
    if (!n) engine::logWarning(std::string("display settings: no element '") + name + "' on this screen");
    return n;
}

}  // namespace

void Settings::bind(engine::Node& root) {
    resolutions = element(root, "resolutions");
    tRes1 = element(root, "tRes1");
    tRes2 = element(root, "tRes2");
    tRes3 = element(root, "tRes3");
    tFullScreen = element(root, "tFullScreen");
    btn_stats = element(root, "btn_stats");
    btn_settings = element(root, "btn_settings");
    carousel = element(root, "carousel");
}

void Settings::_resolution1() { setWindowed(kResolution1, 10); }
void Settings::_resolution2() { setWindowed(kResolution2, 20); }
void Settings::_resolution3() { setWindowed(kResolution3, 30); }

void Settings::setWindowed(engine::Resolution size, int code) {
    screen().setResolution(size, false);
    store().setInt(kResolutionKey, code);
}

void Settings::_changeFullScreen() {
    bool wasFullscreen = isFullscreen;
    isFullscreen = !isFullscreen;
    if (wasFullscreen)
        leaveFullScreen();
    else
        enterFullScreen();
}

// Each size operation rewrites the code as windowed, so at most one applies;
// the later reads default to 10, which names none of their sizes.
void Settings::leaveFullScreen() {
    // With 21 stored, the first test fails, the second restores 648 x 1152 and writes 20, and the
    // third reads 20 and does nothing.
    if (namesSize(store().getInt(kResolutionKey, 0), 1)) _resolution1();
    if (namesSize(store().getInt(kResolutionKey, 10), 2)) _resolution2();
    if (namesSize(store().getInt(kResolutionKey, 10), 3)) _resolution3();
}

// With no code stored the first read gives 10, so 11 is written.
void Settings::enterFullScreen() {
    screen().setResolution(screen().displayResolution(), true);
    // At most one pass writes: 20 becomes 21, which equals none of the values compared. A code
    // already ending in 1 is left as it is.
    for (int windowed : {10, 20, 30})
        if (store().getInt(kResolutionKey, 10) == windowed) store().setInt(kResolutionKey, windowed + 1);
}

void toggleFullScreen() {
    if (!screen().isFullscreen()) {
        screen().setResolution(screen().displayResolution(), true);
        for (int windowed : {10, 20, 30})
            if (store().getInt(kResolutionKey, 10) == windowed) store().setInt(kResolutionKey, windowed + 1);
        return;
    }
    // The default 30 and the final 3 both lead to the largest size. A stored 21 gives size 2, so
    // sizes[1] is applied and 20 is written.
    const int code = store().getInt(kResolutionKey, 30);
    const int size = namesSize(code, 1) ? 1 : namesSize(code, 2) ? 2 : 3;
    const engine::Resolution sizes[] = {kResolution1, kResolution2, kResolution3};
    screen().setResolution(sizes[size - 1], false);
    store().setInt(kResolutionKey, size * 10);
}

}  // namespace localisation
