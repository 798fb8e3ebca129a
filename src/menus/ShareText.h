#pragma once
// The text that goes with a shared screenshot, with the game's iOS page
// first and its Android page second.
#include <string>

namespace menus {

std::string shareText(bool french);

}  // namespace menus
