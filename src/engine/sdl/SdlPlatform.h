#pragma once
// The SDL front end: a window (or, headless, an offscreen surface drawn by
// SDL's software renderer), mouse and touch input, the screen's modes and
// the desktop services. This header does not expose SDL.
#include <memory>
#include <string>

#include "engine/Platform.h"

namespace engine {

struct SdlOptions {
    bool headless = false;
    int width = 0, height = 0;  // 0 = default
    // Auto: the accelerated renderer where the GPU is real, else the
    // software one; QUANDEL_RENDERER=software|accelerated decides instead.
    enum class Renderer { Auto, Software, Accelerated } renderer = Renderer::Auto;
    std::string gpuDeviceDir = "/dev/dri";  // where GPU device nodes show (Linux)
    std::string fontDir;  // folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf
    std::string title = "Quandel";
    std::string iconFile;  // a PNG for the window's icon; none when empty
    // After a rest this long with nothing drawn, the drawer lets go of its
    // rasters (the window keeps their pixels); 0: never. The first change
    // after it makes again the rasters of what it repaints (at a 4K window
    // that frame takes 10 to 20 ms more).
    double letGoAfterRestSeconds = 3.0;
};

// Returns nullptr (after one clear line on stderr) when no display is available in windowed mode.
std::unique_ptr<Platform> makeSdlPlatform(const SdlOptions&);

}  // namespace engine
