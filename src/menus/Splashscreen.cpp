#include "menus/Splashscreen.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace menus {

void Splashscreen::start() { node()->startRoutine(loadMenu()); }

// A wait of 0 s resumes at the next frame.
engine::Routine Splashscreen::loadMenu() {
    co_await engine::seconds(0);
    engine::Engine::get().loadScene("menuScene");
}

}  // namespace menus
