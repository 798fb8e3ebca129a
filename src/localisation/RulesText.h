#pragma once
// The rules of the game as the rules panel shows them: four sections
// (setting up, playing, faults to avoid, winning), paragraphs separated by
// an empty line.
#include <string_view>

namespace localisation {

// The French rules, the text of the "textRules" row of the French table.
std::string_view frenchRulesText();

// The English rules page, with the same four sections.
std::string_view englishRulesPage();

}  // namespace localisation
