#pragma once
// The name a player may show to the other: optional, at most 20 characters.
// Only letters, digits, spaces and a little punctuation are kept; controls,
// markup, invisible and direction-changing characters are dropped, runs of
// spaces become one, and bytes that are not UTF-8 are refused.
#include <string>

namespace match {

inline constexpr std::size_t kMostNameChars = 20;

// The filtered name; empty when nothing showable remains.
std::string filterDisplayName(const std::string& typed);

}  // namespace match
