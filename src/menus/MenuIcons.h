#pragma once
// Icons the menus paint themselves, white so that a layout tints them:
// "menus/hamburger", "menus/close", "menus/star".
namespace engine {
class Pictures;
}

namespace menus {

void registerMenuIcons(engine::Pictures& pictures);

}  // namespace menus
