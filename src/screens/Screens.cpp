#include "screens/Screens.h"

#include <memory>

#include "engine/Engine.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace screens {

void addScreens(engine::Engine& eng, const ScreenConfig& config) {
    static std::unique_ptr<ScreenKit> kit;
    kit = std::make_unique<ScreenKit>(eng, config.assetDir);
    if (config.feedUrl) kit->setOption("feedUrl", *config.feedUrl);
    if (config.iconBaseUrl) kit->setOption("iconBaseUrl", *config.iconBaseUrl);
    kit->setOption("dataDir", config.dataDir.string());

    // Install order is drawing order within a screen: the table first, the
    // menus' overlays (side menu, blocking layer) above it.
    table::install(*kit);
    opponent::install(*kit);
    savegame::install(*kit);
    menus::install(*kit);
    localisation::install(*kit);
    promotion::install(*kit);
    // Last: the match's panel and banner lie over every other screen object.
    match::install(*kit);

    // The guided first game is the card table with its guide on top.
    kit->addSceneBasedOn("guidedScene", "gameScene");
    for (const char* scene : {"splashScene", "menuScene", "gameScene", "guidedScene"})
        eng.addScene(scene, [scene](engine::Node& canvas) { ScreenKit::get().build(scene, canvas); });
}

}  // namespace screens
