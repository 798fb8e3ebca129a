#include "engine/sdl/ImageDecode.h"

#include <SDL_image.h>

#include <climits>

namespace engine {

SurfacePtr decodeImageBytes(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    return SurfacePtr(IMG_Load_RW(rw, 1));
}

SurfacePtr loadImageFile(const std::filesystem::path& file) { return SurfacePtr(IMG_Load(file.string().c_str())); }

}  // namespace engine
