/*
 * Stores the fast flag and derives the computer's pause and the label from it. The pause is looked
 * up anew on each call, so no copy of the setting can go stale.
 */
#include "opponent/ComputerSpeed.h"

#include "engine/store/KeyValueStore.h"
#include "table/Timing.h"

namespace opponent {

// Only a stored 1 means fast.
bool computerFast(const engine::KeyValueStore& store) { return store.getInt(kComputerFastKey, 0) == 1; }

void setComputerFast(engine::KeyValueStore& store, bool fast) { store.setInt(kComputerFastKey, fast ? 1 : 0); }

double pauseAfterComputerMove(const engine::KeyValueStore& store) {
    return computerFast(store) ? timing::kOpponentPauseFast : timing::kOpponentPause;
}

std::string computerSpeedText(bool fast, bool french) {
    if (french) return fast ? "Ordinateur : rapide" : "Ordinateur : normal";
    return fast ? "Computer: fast" : "Computer: normal";
}

}  // namespace opponent
