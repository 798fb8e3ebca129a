#pragma once
// Image files and downloaded image bytes through SDL_image. Garbage,
// truncated and empty input give nullptr, never a crash.
#include <filesystem>
#include <string>

#include "engine/sdl/SdlHandles.h"

namespace engine {

SurfacePtr decodeImageBytes(const std::string& bytes);
SurfacePtr loadImageFile(const std::filesystem::path& file);

}  // namespace engine
