#include "screens/Screens.h"

#include <memory>

#include "engine/Engine.h"
#include "screens/ScreenKit.h"

namespace screens {

namespace {

// Placeholder screens until the menus and the table are built.
class Splash : public engine::Component {
public:
    void update() override {
        if (++frames_ == 1) engine::Engine::get().loadScene("menuScene");
    }

private:
    int frames_ = 0;
};

}  // namespace

void addScreens(engine::Engine& eng, const ScreenConfig& config) {
    static std::unique_ptr<ScreenKit> kit;
    kit = std::make_unique<ScreenKit>(eng, config.assetDir);
    kit->handlers().add("_openTable", [](const engine::HandlerArg&) { engine::Engine::get().loadScene("gameScene"); });
    kit->handlers().add("_openMenu", [](const engine::HandlerArg&) { engine::Engine::get().loadScene("menuScene"); });

    eng.addScene("splashScene", [](engine::Node& canvas) {
        ScreenKit::get().loadLayout("splash.json", canvas);
        canvas.add<Splash>();
    });
    eng.addScene("menuScene", [](engine::Node& canvas) { ScreenKit::get().loadLayout("menu.json", canvas); });
    eng.addScene("gameScene", [](engine::Node& canvas) { ScreenKit::get().loadLayout("game.json", canvas); });
}

}  // namespace screens
