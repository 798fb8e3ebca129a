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

// The face of a card of player `owner` (1 or 2), with its owner's mark by
// both indices, and that player's back: "card/<owner>/<suit>/<value>",
// "card/back<owner>". Any other owner gets the unmarked face and plain back.
std::string cardPictureId(int suit, int value, int owner);
std::string cardBackPictureId(int owner);

// The owner's mark alone, as the foundations' column labels show it.
std::string ownerMarkPictureId(int owner);

// Registers the faces (unmarked and marked for each player) and the backs.
void registerCardArt(engine::Pictures& pictures);

}  // namespace table
