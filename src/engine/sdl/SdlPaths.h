#pragma once
#include <string>

namespace engine {
// SDL's per-user writable folder for this organisation and application
// (ends with a slash); empty when SDL cannot determine one.
std::string sdlPrefPath(const char* org, const char* app);
}  // namespace engine
