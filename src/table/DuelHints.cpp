/*
 * Keeps the duel hints switch in the store, where a missing key or any nonzero number reads as on,
 * and words its label.
 */
#include "table/DuelHints.h"

#include "engine/store/KeyValueStore.h"

namespace table {

bool duelHints(const engine::KeyValueStore& store) { return store.getInt(kDuelHintsKey, 1) != 0; }

void setDuelHints(engine::KeyValueStore& store, bool on) { store.setInt(kDuelHintsKey, on ? 1 : 0); }

std::string duelHintsText(bool on, bool french) {
    if (french) return on ? "Indices en duel : oui" : "Indices en duel : non";
    return on ? "Hints in a duel: on" : "Hints in a duel: off";
}

}  // namespace table
