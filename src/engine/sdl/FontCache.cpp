#include "engine/sdl/FontCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>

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

int FontCache::clampPixelSize(float size) {
    if (!(size > 0)) return 1;
    return std::clamp(int(std::lround(size)), 1, 1024);
}

const std::string* FontCache::fontData(bool bold) {
    int i = bold ? 1 : 0;
    if (!tried_[i]) {
        tried_[i] = true;
        std::string path = (dir_.empty() ? std::string(".") : dir_) + "/" + kFontFiles[i];
        // One read of the whole file: copying it through a stream buffer goes
        // character by character, which costs a third of a second in the browser.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
        if (size > 0) {
            data_[i].resize(std::size_t(size));
            in.seekg(0);
            if (!in.read(data_[i].data(), size)) data_[i].clear();
        }
        if (data_[i].empty()) logError("cannot read font " + path + "; text will not be drawn");
    }
    return data_[i].empty() ? nullptr : &data_[i];
}

TTF_Font* FontCache::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (FontPtr* f = faces_.find(key)) return f->get();
    const std::string* data = fontData(bold);
    if (!data) return nullptr;
    // The face reads the bytes in place; data_ outlives every face.
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), int(data->size()));
    FontPtr face(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
    if (!face) {
        logError(std::string("cannot open font ") + kFontFiles[bold ? 1 : 0] + ": " + TTF_GetError());
        return nullptr;
    }
    return faces_.insert(key, std::move(face)).get();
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
