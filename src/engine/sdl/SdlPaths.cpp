/*
 * Copies SDL's preference path into a string and frees the buffer SDL allocated.
 */
#include "engine/sdl/SdlPaths.h"

#include <SDL.h>

namespace engine {

std::string sdlPrefPath(const char* org, const char* app) {
    char* p = SDL_GetPrefPath(org, app);
    if (!p) return "";
    std::string path(p);
    SDL_free(p);
    return path;
}

}  // namespace engine
