#pragma once
// The rules of the game as the rules panel shows them: four sections
// (setting up, playing, faults to avoid, winning), paragraphs separated by
// an empty line.
#include <string>
#include <string_view>
#include <vector>

namespace localisation {

// The French rules, the text of the "textRules" row of the French table.
std::string_view frenchRulesText();

// The English rules page, with the same four sections.
std::string_view englishRulesPage();

// One piece of an illustrated page: a run of paragraphs, or the picture
// that follows them (by its id: "tableParts", "buildOnSlot", "loadOpponent",
// "obligations", "faultCalled").
struct RulesPiece {
    std::string text;     // empty for a picture
    std::string picture;  // empty for text
};

// The page cut after each paragraph that a picture explains, the picture
// placed there. The texts of the pieces, joined by an empty line, give the
// page back unchanged. A picture whose paragraph the page lacks is left out.
std::vector<RulesPiece> illustratedRulesPage(std::string_view page);

// The pictures in page order, as both pages place them.
const std::vector<std::string>& rulesPictureIds();

}  // namespace localisation
