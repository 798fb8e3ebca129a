#pragma once
// How the window's renderer is chosen when nobody asked for one. An
// accelerated renderer on a real GPU draws a frame for next to nothing; on
// a software OpenGL (Mesa's llvmpipe, softpipe, swrast) it is slower than
// SDL's own software renderer, loads a large driver and costs start-up time.
#include <string>
#include <string_view>

namespace engine {

enum class RendererGuess {
    Software,    // no GPU to use: never load OpenGL
    TryOpenGl,   // a GPU may be there: open the accelerated renderer, keep it if its OpenGL is real
};

// `gpuDeviceDir` holds the system's GPU device nodes (/dev/dri on Linux:
// "renderD128" and the like); `softwareAsked` is LIBGL_ALWAYS_SOFTWARE.
RendererGuess guessRenderer(const std::string& gpuDeviceDir, const char* softwareAsked);

// True for the name of an OpenGL driver that draws on the processor (the
// GL_RENDERER string); an empty name, a driver that says nothing, counts too.
bool isSoftwareOpenGl(std::string_view glRenderer);

}  // namespace engine
