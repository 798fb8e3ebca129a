#pragma once
// The browser build's frame loop (wasm only): the browser calls one frame per
// animation frame instead of the desktop's `while (!quit) frame()`.
#ifdef __EMSCRIPTEN__

namespace engine {
class Engine;
}

namespace app {

// Hands `eng` to the browser's animation frames and does not return; the
// caller's locals stay alive, as emscripten leaves the stack in place.
[[noreturn]] void runInBrowser(engine::Engine& eng);

// Tells the page that the game stopped before its first frame (bad options,
// no canvas to draw on...; the reason is in the console) and returns `status`.
int reportStartFailure(int status);

}  // namespace app

#endif
