#pragma once
// Image files and downloaded image bytes: through SDL_image on the desktop,
// through stb_image in the browser build (which has no SDL_image). Garbage,
// truncated and empty input give nullptr, never a crash.
#include <filesystem>
#include <string>

#include "engine/sdl/SdlHandles.h"

namespace engine {

// Downloaded bytes: PNG or JPEG only, as their first bytes say.
SurfacePtr decodeImageBytes(const std::string& bytes);
SurfacePtr loadImageFile(const std::filesystem::path& file);
// An SVG file drawn at width x height pixels (the icon at each of its sizes);
// nullptr where it cannot be read, and always in the browser build.
SurfacePtr loadSvgFile(const std::filesystem::path& file, int width, int height);
// Writes `surface` as a PNG file; false on failure, with SDL_GetError() set.
bool savePngFile(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace engine
