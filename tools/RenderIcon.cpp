// Draws the game's SVG icon as square PNGs, one per size, for the desktop's
// icon theme:  quandel_render_icon ICON.svg OUTDIR 48 64 128 ...
// writes OUTDIR/NxN/apps/<name of ICON>.png. Uses the same SVG decoder as
// the game's window icon, so both show the same picture.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/sdl/ImageDecode.h"

namespace fs = std::filesystem;

namespace {

bool parseSize(std::string_view text, int& size) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    return ec == std::errc() && end == text.data() + text.size() && size >= 16 && size <= 1024;
}

bool renderOne(const fs::path& svg, const fs::path& outDir, int size) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path out = outDir / folder / "apps" / (svg.stem().string() + ".png");
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    engine::SurfacePtr picture = engine::loadSvgFile(svg, size, size);
    if (!picture || picture->w != size || picture->h != size) {
        std::fprintf(stderr, "quandel_render_icon: cannot draw %s at %d px: %s\n", svg.c_str(), size, SDL_GetError());
        return false;
    }
    if (!engine::savePngFile(picture.get(), out)) {
        std::fprintf(stderr, "quandel_render_icon: cannot write %s: %s\n", out.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: quandel_render_icon ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 3; i < argc; ++i) {
        int size = 0;
        if (!parseSize(argv[i], size)) {
            std::fprintf(stderr, "quandel_render_icon: size must be 16 to 1024, not '%s'\n", argv[i]);
            return 2;
        }
        ok = renderOne(argv[1], argv[2], size) && ok;
    }
    return ok ? 0 : 1;
}
