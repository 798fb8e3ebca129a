#pragma once
// The platform's services where the game runs in a browser (the wasm build):
// addresses open in a new tab, text goes to the browser's clipboard, and a
// screenshot with its text is shared through the Web Share API, or else
// downloaded as a PNG with the text copied.
#ifdef __EMSCRIPTEN__

#include <filesystem>
#include <string>

#include "engine/Math.h"

namespace engine {

// window.open in a new tab, without giving that page a handle on ours.
bool browserOpenAddress(const std::string& url);

// A screenshot just written to `png`, kept for a share that follows it.
void browserKeepShot(const std::filesystem::path& png);

// The game shares by taking a screenshot and then copying its text (see
// menus/ScreenShare). Text that follows a kept screenshot within a second is
// shared with it; otherwise it only goes to the clipboard.
bool browserCopyOrShare(const std::string& text);

// The page around the canvas (the safe areas by a notch or a home
// indicator) takes the colour of the game's letterbox bars, dimmed or not.
void browserShowEdgeColor(const Color& c);

}  // namespace engine

#endif
