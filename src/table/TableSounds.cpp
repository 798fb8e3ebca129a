/*
 * Listens to the GameManager's table events and plays the matching sound. Events are dropped until
 * an update finds the deal over; from then on settled_ stays true.
 */
#include "table/TableSounds.h"

#include "engine/Engine.h"
#include "table/CardSounds.h"
#include "table/GameManager.h"

namespace table {

void TableSounds::start() {
    if (GameManager* gm = GameManager::instance) gm->eventListeners.push_back([this](TableEvent e) { heard(e); });
}

void TableSounds::update() {
    if (!settled_ && GameManager::instance && !GameManager::instance->dealing()) settled_ = true;
}

void TableSounds::heard(TableEvent e) const {
    if (!settled_) return;
    engine::Engine::get().sounds().play(soundOf(e));
}

}  // namespace table
