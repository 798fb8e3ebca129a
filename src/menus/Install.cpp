#include "engine/Engine.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace menus {

namespace {
// Placeholder splash until the menus are built: the menu after one frame.
class Splash : public engine::Component {
public:
    void update() override {
        if (++frames_ == 1) engine::Engine::get().loadScene("menuScene");
    }

private:
    int frames_ = 0;
};
}  // namespace

void install(screens::ScreenKit& kit) {
    kit.handlers().add("_openTable", [](const engine::HandlerArg&) { engine::Engine::get().loadScene("gameScene"); });
    kit.handlers().add("_openMenu", [](const engine::HandlerArg&) { engine::Engine::get().loadScene("menuScene"); });
    kit.addLayout("splashScene", "splash.json");
    kit.addController("splashScene", [](engine::Node& canvas) { canvas.add<Splash>(); });
    kit.addLayout("menuScene", "menu.json");
}

}  // namespace menus
