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

// The French texts of the labels the game's screens add beyond that table
// (a subtitle, hints, a statistics row), sorted by keyword.
std::span<const FrenchText> ownLabelFrenchTexts();

// The French text for `keyword` in either of them, or nullptr when neither
// has such a row.
const std::string_view* frenchTextFor(std::string_view keyword);

}  // namespace localisation
