/*
 * Sends the player to the game's own Google Play page through the engine.
 */
#include "menus/StorePage.h"

#include "engine/Engine.h"

namespace menus {

void openStorePage() { engine::Engine::get().openAddress(storePageUrl(kPackageId)); }

}  // namespace menus
