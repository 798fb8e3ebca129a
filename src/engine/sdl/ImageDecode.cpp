#include "engine/sdl/ImageDecode.h"

#include <climits>
#include <fstream>
#include <iterator>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STBIW_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

bool startsWith(const std::string& bytes, const char* signature, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, signature, length) == 0;
}

}  // namespace

// Bytes are decoded only as the PNG or JPEG their signature names. The
// decoder knows no other format, and its PNG and JPEG loaders each test their
// own signature, which the other one's cannot pass: nothing else (an SVG
// behind a JPEG's first bytes, say) is ever drawn at a size it asks for.
SurfacePtr decodeImageBytes(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return nullptr;
    if (!startsWith(bytes, "\x89PNG\r\n\x1a\n", 8) && !startsWith(bytes, "\xFF\xD8\xFF", 3)) {
        SDL_SetError("not a PNG or JPEG image");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                            &channels, 4);
    if (!pixels) {
        SDL_SetError("cannot decode image: %s", stbi_failure_reason());
        return nullptr;
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (s) {
        for (int y = 0; y < h; ++y)
            SDL_memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels + std::size_t(y) * w * 4, std::size_t(w) * 4);
    }
    stbi_image_free(pixels);
    return s;
}

SurfacePtr loadImageFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SDL_SetError("cannot read %s", file.string().c_str());
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImageBytes(bytes);
}

bool savePngFile(SDL_Surface* surface, const std::filesystem::path& file) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    std::string png;
    auto append = [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), std::size_t(size)); };
    if (!stbi_write_png_to_func(append, &png, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch)) {
        SDL_SetError("cannot encode PNG");
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.write(png.data(), std::streamsize(png.size()))) {
        SDL_SetError("cannot write %s", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace engine
