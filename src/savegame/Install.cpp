// The saved game on the card table: SaveLoad is attached to the table's
// canvas and becomes the table's save and restore.
#include "engine/Node.h"
#include "savegame/SaveLoad.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"
#include "table/GameManager.h"

namespace savegame {

void install(screens::ScreenKit& kit) {
    kit.addController("gameScene", [](engine::Node& canvas) {
        SaveLoad* saveLoad = canvas.add<SaveLoad>();
        saveLoad->bind(canvas);
        table::GameManager* gm = table::GameManager::instance;
        if (!gm) return;
        gm->saveHook = [] {
            if (SaveLoad::instance) SaveLoad::instance->SaveGame();
        };
        gm->loadHook = [](int slot) {
            if (SaveLoad::instance) SaveLoad::instance->LoadGame(slot);
        };
    });
}

}  // namespace savegame
