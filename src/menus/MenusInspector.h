#pragma once
// The side menu's part of the headless driver's dump: whether it is open,
// which highlights are shown, where the rules are scrolled.
namespace engine {
class Engine;
}

namespace menus {

class SideMenu;

// Adds a "sideMenu" section to the dump, after whatever the screen's other
// controllers put there.
void addSideMenuToDump(engine::Engine& eng, SideMenu& menu);

}  // namespace menus
