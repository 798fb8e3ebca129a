#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace engine {

inline Uint8 toByte(float channel) { return Uint8(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }
inline SDL_Color toSdlColor(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// Tints a white-on-alpha texture (text, pictures) with `c` as it is copied.
inline void tintTexture(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, toByte(c.r), toByte(c.g), toByte(c.b));
    SDL_SetTextureAlphaMod(t, toByte(c.a));
}

}  // namespace engine
