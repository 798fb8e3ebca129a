#pragma once
// The three apps the carousel offers before a feed has been read: their store
// identifiers (left, centre, right) and the painted icons the layout shows.
#include <array>

namespace engine {
class Pictures;
}

namespace promotion {

inline constexpr std::array<const char*, 3> kDefaultStoreIds = {
    "com.orvenne.klondike",
    "com.orvenne.spider",
    "com.orvenne.freecell",
};

// Picture ids "promotion/klondike", "promotion/spider", "promotion/freecell".
void addDefaultIcons(engine::Pictures& pictures);

}  // namespace promotion
