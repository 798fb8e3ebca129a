#pragma once
// The menu's notice when the game cannot keep what is played: the store
// writes nothing this run, or its writes fail for now (a full disk).
#include <string>

#include "engine/store/KeyValueStore.h"

namespace menus {

// Empty when everything is kept; otherwise a short text in the player's
// language that says what happens and why.
std::string storeNotice(const engine::StoreHealth& health, bool french);

}  // namespace menus
