#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "opponent/AI.h"
#include "opponent/ComputerLevelLabel.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"
#include "table/GameManager.h"

namespace opponent {

void install(screens::ScreenKit& kit) {
    // The table installs first, so its controller exists when this runs.
    kit.addController("gameScene", [](engine::Node& canvas) {
        table::GameManager* gm = table::GameManager::instance;
        if (!gm) {
            engine::logWarning("No table controller on the card table; the computer opponent is left out.");
            return;
        }
        canvas.add<AI>();
        if (engine::Node* label = canvas.findInTree("txt_computerLevel")) label->add<ComputerLevelLabel>();
        gm->playHook = [] {
            if (AI::instance) AI::instance->_play();
        };
        // The driver's idle waits for the computer's turn: between two of
        // its moves no card flies, yet the turn is not over. A computer
        // waiting for the person to close the fault or win panel has no
        // move to come until then.
        engine::Engine::get().inspector().movesToCome = [gm] {
            return AI::instance && AI::instance->playing() && !gm->panelShown(gm->panel_quandel) &&
                   !gm->panelShown(gm->panel_winner);
        };
    });
}

}  // namespace opponent
