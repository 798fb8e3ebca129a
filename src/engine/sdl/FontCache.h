#pragma once
// DejaVu Sans (regular and bold) opened at the exact pixel sizes the frame
// needs, so text is rasterised once at its real size and never scaled.
// The font files are read into memory once; each size is a cheap face on
// that memory.
#include <string>
#include <utility>

#include "engine/Math.h"
#include "engine/Ui.h"
#include "engine/sdl/LruCache.h"
#include "engine/sdl/SdlHandles.h"

namespace engine {

class FontCache {
public:
    explicit FontCache(std::string fontDir);

    // nullptr (after one log line) when the font file cannot be read.
    TTF_Font* font(int pixelSize, bool bold);

    // White text with coverage in alpha, tinted when it is drawn. "\n"
    // always breaks; `wrapWidth` > 0 also breaks lines at that width, and
    // `align` places the lines of a wrapped block. nullptr for empty text.
    SurfacePtr render(const std::string& text, int pixelSize, bool bold, int wrapWidth, Align align);

    // The size render() would produce, in pixels ({0, 0} for empty text).
    Vec2 measure(const std::string& text, int pixelSize, bool bold, int wrapWidth);

    static int clampPixelSize(float size);

private:
    const std::string* fontData(bool bold);

    std::string dir_;
    std::string data_[2];
    bool tried_[2] = {false, false};
    LruCache<std::pair<int, bool>, FontPtr> faces_{24};
};

}  // namespace engine
