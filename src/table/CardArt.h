#pragma once
// The card faces and the back, painted in code so they stay crisp at every
// window size. Each picture is drawn in 100 x 140 picture units.
#include <string>

namespace engine {
class Pictures;
}

namespace table {

inline constexpr float kCardArtWidth = 100;
inline constexpr float kCardArtHeight = 140;

// "card/<suit>/<value>": suit 0 diamonds, 1 hearts, 2 clubs, 3 spades;
// value 0 (ace) .. 12 (king). Out-of-range input is logged and names the back.
std::string cardPictureId(int suit, int value);
inline const char* kCardBackPicture = "card/back";

// Registers the 52 faces and the back.
void registerCardArt(engine::Pictures& pictures);

}  // namespace table
