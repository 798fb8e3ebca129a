#pragma once
// The settings popup's sound switch, "AllowSounds" (1 on, 0 off, on when
// absent), decides whether the game's sounds are heard. It is read at every
// sound and every frame, so a change, from the popup or anywhere else, takes
// effect at once and silences a sound that is still playing.
namespace engine {
class Engine;
}

namespace menus {

inline constexpr const char* kAllowSoundsKey = "AllowSounds";

void connectSoundSwitch(engine::Engine& eng);

}  // namespace menus
