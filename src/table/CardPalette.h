#pragma once
// The colours of a printed card face, shared by everything that draws cards.
#include "engine/Math.h"

namespace table::palette {

inline constexpr engine::Color kIvory = engine::Color::rgb(252, 250, 243);
inline constexpr engine::Color kRed = engine::Color::rgb(200, 16, 46);
inline constexpr engine::Color kBlack = engine::Color::rgb(26, 26, 26);
// Whose card: player 1 blue, player 2 red, as their backs.
inline constexpr engine::Color kOwnerBlue = engine::Color::rgb(30, 80, 200);
inline constexpr engine::Color kOwnerRed = engine::Color::rgb(176, 24, 40);

}  // namespace table::palette
