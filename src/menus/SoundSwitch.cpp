/*
 * Gives the sound system a callback holding a store pointer, which must stay valid.
 */
#include "menus/SoundSwitch.h"

#include "engine/Engine.h"

namespace menus {

void connectSoundSwitch(engine::Engine& eng) {
    engine::KeyValueStore* store = &eng.store();
    eng.sounds().setAllowed([store] { return store->getInt(kAllowSoundsKey, 1) != 0; });
}

}  // namespace menus
