#pragma once
// The French text of every fixed label, by keyword. Keywords match exactly
// (case-sensitive, whole string). A "\n" inside a text is a line break.
#include <span>
#include <string_view>

namespace localisation {

struct FrenchText {
    std::string_view keyword;
    std::string_view text;
};

// Every row, sorted by keyword.
std::span<const FrenchText> frenchTexts();

// The French text for `keyword`, or nullptr when the table has no such row.
const std::string_view* frenchTextFor(std::string_view keyword);

}  // namespace localisation
