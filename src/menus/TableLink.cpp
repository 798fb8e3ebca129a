#include "menus/TableLink.h"

#include "engine/Engine.h"
#include "table/GameManager.h"

namespace menus {

bool currentGameIsSolo() {
    if (table::GameManager::instance) return table::GameManager::instance->isSolo;
    return engine::Engine::get().store().getInt("isSolo", 0) == 1;
}

}  // namespace menus
