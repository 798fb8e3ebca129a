#pragma once
// The keyboard's keys, as the rules page lists them after the rules.
#include <string>
#include <string_view>

namespace localisation {

std::string_view keysText(bool french);

// The rules page of a language with the keys after it, one empty line between.
std::string rulesPageWithKeys(bool french);

}  // namespace localisation
