#pragma once
#include <string>

namespace engine {

// Hands an already validated address to the desktop's opener (xdg-open on
// Linux) without a shell and without waiting for it. False, with a log
// line, when there is no opener.
bool launchAddressOpener(const std::string& url);

// The first executable `program` on PATH, or "" if none.
std::string findOnPath(const std::string& program);

}  // namespace engine
