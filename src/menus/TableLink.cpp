/*
 * Answers the menus' questions about the table from its controller, which may not exist; without
 * one, both table tests are false.
 */
#include "menus/TableLink.h"

#include "engine/Engine.h"
#include "table/GameManager.h"

namespace menus {

bool currentGameIsSolo() {
    if (table::GameManager::instance) return table::GameManager::instance->isSolo;
    // A mode never stored reads as 0, so not solo.
    return engine::Engine::get().store().getInt("isSolo", 0) == 1;
}

bool tablePanelShown() {
    auto* gm = table::GameManager::instance;
    return gm && (gm->panelShown(gm->panel_quandel) || gm->panelShown(gm->panel_winner));
}

bool tablePlaysAMatch() {
    auto* gm = table::GameManager::instance;
    return gm && gm->remote;
}

}  // namespace menus
