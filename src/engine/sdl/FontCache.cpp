#include "engine/sdl/FontCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/Log.h"

namespace engine {

namespace {

const char* const kFontFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr SDL_Color kWhite{255, 255, 255, 255};

bool needsLineBreaking(const std::string& text, int wrapWidth) {
    return wrapWidth > 0 || text.find('\n') != std::string::npos;
}

int wrappedAlign(Align a) {
    switch (a) {
        case Align::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case Align::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

FontCache::FontCache(std::string fontDir) : dir_(std::move(fontDir)) {}

FontCache::~FontCache() {
    // Faces read their file's bytes until they close.
    for (FontPtr& f : faces_) f.reset();
#ifndef __EMSCRIPTEN__
    for (FontFile& file : files_)
        if (file.mapped) munmap(file.mapped, file.size);
#endif
}

int FontCache::clampPixelSize(float size) {
    if (!(size > 0)) return 1;
    return std::clamp(int(std::lround(size)), 1, 1024);
}

namespace {

#ifndef __EMSCRIPTEN__
// Read-only and shared with the page cache: only the pages FreeType reads
// become resident, and they count as file pages, not the game's own.
void* mapWhole(const std::string& path, std::size_t& size) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* p = nullptr;
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        size = std::size_t(st.st_size);
        p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) p = nullptr;
    }
    close(fd);
    return p;
}
#endif

// One read of the whole file: copying it through a stream buffer goes
// character by character, which costs a third of a second in the browser.
std::string readWhole(const std::string& path) {
    std::string out;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size > 0) {
        out.resize(std::size_t(size));
        in.seekg(0);
        if (!in.read(out.data(), size)) out.clear();
    }
    return out;
}

}  // namespace

const FontCache::FontFile* FontCache::fontData(bool bold) {
    int i = bold ? 1 : 0;
    FontFile& file = files_[i];
    if (!tried_[i]) {
        tried_[i] = true;
        std::string path = (dir_.empty() ? std::string(".") : dir_) + "/" + kFontFiles[i];
#ifndef __EMSCRIPTEN__
        file.mapped = mapWhole(path, file.size);
        if (file.mapped) file.data = static_cast<const char*>(file.mapped);
#endif
        if (!file.data) {
            file.copy = readWhole(path);
            file.data = file.copy.data();
            file.size = file.copy.size();
        }
        if (file.size == 0) {
            file.data = nullptr;
            logError("cannot read font " + path + "; text will not be drawn");
        }
    }
    return file.data ? &file : nullptr;
}

TTF_Font* FontCache::font(int pixelSize, bool bold) {
    int i = bold ? 1 : 0;
    if (faces_[i]) {
        if (faceSize_[i] != pixelSize && TTF_SetFontSize(faces_[i].get(), pixelSize) != 0) {
            logError(std::string("cannot size font ") + kFontFiles[i] + ": " + TTF_GetError());
            return nullptr;
        }
        faceSize_[i] = pixelSize;
        return faces_[i].get();
    }
    const FontFile* data = fontData(bold);
    if (!data) return nullptr;
    // The face reads the bytes in place; the file outlives every face.
    SDL_RWops* rw = SDL_RWFromConstMem(data->data, int(data->size));
    faces_[i].reset(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
    if (!faces_[i]) {
        logError(std::string("cannot open font ") + kFontFiles[i] + ": " + TTF_GetError());
        return nullptr;
    }
    faceSize_[i] = pixelSize;
    return faces_[i].get();
}

SurfacePtr FontCache::render(const std::string& text, int pixelSize, bool bold, int wrapWidth, Align align) {
    if (text.empty()) return nullptr;
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    SDL_Surface* s = nullptr;
    if (needsLineBreaking(text, wrapWidth)) {
        TTF_SetFontWrappedAlign(f, wrappedAlign(align));
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), kWhite, Uint32(std::max(0, wrapWidth)));
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), kWhite);
    }
    if (!s) logWarning("cannot render text \"" + text.substr(0, 40) + "\": " + TTF_GetError());
    return SurfacePtr(s);
}

Vec2 FontCache::measure(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty()) return {0, 0};
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return {0, 0};
    if (!needsLineBreaking(text, wrapWidth)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, 0};
        return {float(w), float(h)};
    }
    // SDL_ttf has no public wrapped-size call; its 8-bit renderer lays the
    // lines out exactly as the blended one does, at a quarter of the memory.
    SurfacePtr s(TTF_RenderUTF8_Solid_Wrapped(f, text.c_str(), kWhite, Uint32(std::max(0, wrapWidth))));
    return s ? Vec2{float(s->w), float(s->h)} : Vec2{0, 0};
}

}  // namespace engine
