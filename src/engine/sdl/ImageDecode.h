#pragma once
// Image files and downloaded image bytes, decoded with stb_image (built for
// PNG and JPEG only) on the desktop and in the browser alike. Garbage,
// truncated and empty input give nullptr, never a crash.
#include <filesystem>
#include <string>

#include "engine/sdl/SdlHandles.h"

namespace engine {

// Downloaded bytes: PNG or JPEG only, as their first bytes say.
SurfacePtr decodeImageBytes(const std::string& bytes);
// A PNG or JPEG file, with the same checks as downloaded bytes.
SurfacePtr loadImageFile(const std::filesystem::path& file);
// Writes `surface` as a PNG file; false on failure, with SDL_GetError() set.
bool savePngFile(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace engine
