/*
 * Judges whether to draw in software or with OpenGL, first from a setting and the device
 * directory, then from the name an opened driver reports.
 */
#include "engine/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {

namespace {

#ifdef __linux__
bool hasRenderNode(const std::string& dir) {
    std::error_code ec;
    // A missing or unreadable directory sets ec, which ends the loop and counts as no render node.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}
#endif

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

RendererGuess guessRenderer(const std::string& gpuDeviceDir, const char* softwareAsked) {
    // Null, empty and exactly "0" leave the choice to the checks below; other text, even "false",
    // forces software.
    if (softwareAsked && *softwareAsked && std::string_view(softwareAsked) != "0") return RendererGuess::Software;
#ifdef __linux__
    if (!hasRenderNode(gpuDeviceDir)) return RendererGuess::Software;
#else
    (void)gpuDeviceDir;
#endif
    return RendererGuess::TryOpenGl;
}

bool isSoftwareOpenGl(std::string_view glRenderer) {
    const std::string name = lowered(glRenderer);
    if (name.find_first_not_of(" \t") == std::string::npos) return true;
    // Matched as substrings of the lowered name, so entries here must be lowercase.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace engine
