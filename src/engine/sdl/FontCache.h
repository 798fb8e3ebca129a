#pragma once
// DejaVu Sans (regular and bold) set to the exact pixel sizes the frame
// needs, so text is rasterised once at its real size and never scaled.
// The font files are mapped, not copied (read whole in the browser, which
// has no mapping), and each is one face resized as needed: the drawing
// caches the rendered texts, so a resize is rare.
#include <string>
#include <utility>

#include "engine/Math.h"
#include "engine/Ui.h"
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

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

private:
    // The bytes of one font file, mapped or read.
    struct FontFile {
        const char* data = nullptr;
        std::size_t size = 0;
        void* mapped = nullptr;
        std::string copy;
    };
    const FontFile* fontData(bool bold);

    std::string dir_;
    FontFile files_[2];
    bool tried_[2] = {false, false};
    FontPtr faces_[2];
    int faceSize_[2] = {0, 0};
};

}  // namespace engine
