#include "engine/sdl/ImageDecode.h"

#include <climits>

#ifndef __EMSCRIPTEN__

#include <SDL_image.h>

namespace engine {

// Bytes are decoded only as the PNG or JPEG their signature names, each by
// its own loader. SDL_image's detection would try every format it knows: a
// file that starts like a JPEG but holds "<svg" text is rasterised as SVG at
// whatever size the text asks for, past any cap the JPEG header passed.
SurfacePtr decodeImageBytes(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return nullptr;
    const bool png = bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpeg = bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF", 3) == 0;
    if (!png && !jpeg) {
        SDL_SetError("not a PNG or JPEG image");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SurfacePtr s(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    return s;
}

SurfacePtr loadImageFile(const std::filesystem::path& file) { return SurfacePtr(IMG_Load(file.string().c_str())); }

SurfacePtr loadSvgFile(const std::filesystem::path& file, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return nullptr;
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return s;
}

bool savePngFile(SDL_Surface* surface, const std::filesystem::path& file) {
    return IMG_SavePNG(surface, file.string().c_str()) == 0;
}

}  // namespace engine

#else  // the browser: stb_image for the PNG and JPEG the game meets

#include <cstdio>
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

SurfacePtr decodeImageBytes(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return nullptr;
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

SurfacePtr loadSvgFile(const std::filesystem::path& file, int, int) {
    SDL_SetError("no SVG decoder in this build: %s", file.string().c_str());
    return nullptr;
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

#endif
