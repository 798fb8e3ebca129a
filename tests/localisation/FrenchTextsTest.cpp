// The French text table and the two rules pages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/FrenchTexts.h"
#include "localisation/KeysText.h"
#include "localisation/RulesText.h"

namespace {

using localisation::frenchTextFor;

// Counts characters, not bytes, by skipping UTF-8 continuation bytes, those of the form 10xxxxxx.
// For "é", stored as C3 A9, the byte C3 adds 1 and A9 adds 0. The result is meaningful only for
// valid UTF-8, and an empty view gives 0.
std::size_t codePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// The row count is fixed, so adding or dropping a row means changing the number here and in the
// test's name.
TEST(FrenchTexts, SixtyTwoRowsEachFoundByItsOwnKeyword) {
    auto rows = localisation::frenchTexts();
    EXPECT_EQ(rows.size(), 62u);
    std::set<std::string_view> keywords;
    for (const auto& row : rows) {
        // Uniqueness is checked apart from the lookup: two rows with the same keyword and the same
        // text would pass the text comparison below and show up only here.
        EXPECT_TRUE(keywords.insert(row.keyword).second) << "keyword twice: " << row.keyword;
        const std::string_view* found = frenchTextFor(row.keyword);
        // The lookup answers an unknown keyword with a null pointer, so this has to be an ASSERT:
        // the next line dereferences the result.
        ASSERT_NE(found, nullptr) << row.keyword;
        EXPECT_EQ(*found, row.text) << row.keyword;
    }
}

// Rows whose characters are easy to get wrong: accents, apostrophes, a
// line break, upper case, the English row, two keywords with one text.
TEST(FrenchTexts, TextsAreExactCharacterForCharacter) {
    // The comparison is byte for byte, so an accent typed as a letter plus a combining mark would
    // fail even though it looks the same on screen.
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"areYouSure", "Etes-vous sûre?"},
        {"congratulations", "Félicitations"},
        {"letsGo", "C'est parti"},
        {"general", "General"},
        {"menu", "MENU"},
        {"noQuandel", "There's no Quandel.\nYou cannot say Quandel on your next turn."},
        {"passAndPlay", "Jouer à plusieurs"},
        {"game", "Jouer"},
        {"play", "Jouer"},
        {"showUs", "Montrez-nous votre apréciation en notant notre jeu avec 5 étoiles"},
        {"restartText", "Etes-vous sûre de vouloir recommencer?"},
        {"yesImSure", "Oui, je suis sûr"},
        {"won", "a gagné"},
    };
    for (auto [keyword, french] : cases) {
        const std::string_view* found = frenchTextFor(keyword);
        ASSERT_NE(found, nullptr) << keyword;
        EXPECT_EQ(*found, french) << keyword;
    }
}

// Near misses have to give null: another case, a space before or after, a keyword one letter short
// or one too long, and the empty string.
TEST(FrenchTexts, KeywordsMatchExactlyAndWhole) {
    for (std::string_view keyword : {"Play", "PLAY", "play ", " play", "pla", "playy", "", "TextRules", "noquandel"})
        EXPECT_EQ(frenchTextFor(keyword), nullptr) << "'" << keyword << "'";
}

// Each heading opens its section: the text's start or after an empty line,
// and an empty line follows it.
void expectSections(std::string_view text, const std::vector<std::string_view>& headings) {
    // The search for each heading starts where the one before it ended, so a heading that stands
    // too early in the text counts as missing. This is how the order is checked.
    std::size_t from = 0;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        std::size_t at = text.find(headings[i], from);
        // Stops this helper before a failed search is used as a position: for a later heading, at
        // - 2 would lie far past the end and substr would throw. An ASSERT leaves only this
        // function, so the calling test goes on.
        ASSERT_NE(at, std::string_view::npos) << "heading " << i + 1 << " missing or out of order: " << headings[i];
        // The first heading is held to position 0 and has nothing before it to look at; at - 2
        // would wrap round there.
        if (i == 0)
            EXPECT_EQ(at, 0u);
        else
            EXPECT_EQ(text.substr(at - 2, 2), "\n\n") << headings[i];
        // If a heading ended the text, substr would return an empty view, so the check fails
        // without throwing.
        EXPECT_EQ(text.substr(at + headings[i].size(), 2), "\n\n") << headings[i];
        from = at + headings[i].size();
    }
    EXPECT_EQ(text.find("\n\n\n"), std::string_view::npos) << "paragraphs are separated by one empty line";
    EXPECT_NE(text.back(), '\n');
}

TEST(RulesText, FrenchRulesHaveTheFourHeadingsAndAboutTwoThousandNineHundredCharacters) {
    std::string_view rules = localisation::frenchRulesText();
    expectSections(rules, {"Commencer une partie de quandel :", "Comment jouer une partie de quandel :",
                           "Les fautes à éviter lorsque l\u2019on joue à la quandel :",
                           "Comment gagner à la quandel :"});
    EXPECT_NE(rules.find("\n\nPour résumé, les opérations successives sont :\n"), std::string_view::npos);
    // Length is taken in code points because accented letters use two bytes each. The margin lets
    // small rewordings through: 2824 to 3024 pass.
    EXPECT_NEAR(double(codePoints(rules)), 2924.0, 100.0);
    ASSERT_NE(frenchTextFor("textRules"), nullptr);
    // The table's row and the rules function have to give the same text, so an edit to one copy
    // alone fails here.
    EXPECT_EQ(*frenchTextFor("textRules"), rules);
}

TEST(RulesText, TheKeysFollowTheRulesInBothLanguagesNamingEachKey) {
    // The French key names carry a no-break space before the colon, as French spacing has it; an
    // ordinary space in the page would not match.
    struct {
        bool french;
        const char* heading;
        std::vector<std::string_view> keys;
    } pages[] = {{false, "Playing with the keyboard:",
                  {"Tab", "Shift+Tab", "arrow keys", "Enter", "Space", "Escape", "P:", "Q:", "H:", "Ctrl+N:", "F11:"}},
                 {true, "Jouer au clavier :",
                  {"Tab", "Maj+Tab", "flèches", "Entrée", "Espace", "Échap", "P\u00A0:", "Q\u00A0:", "H\u00A0:",
                   "Ctrl+N\u00A0:", "F11\u00A0:"}}};
    for (auto& p : pages) {
        std::string_view keys = localisation::keysText(p.french);
        std::string_view rules = p.french ? localisation::frenchRulesText() : localisation::englishRulesPage();
        // Exact equality fixes the joint as well: one empty line between rules and keys, and
        // nothing added after them.
        EXPECT_EQ(localisation::rulesPageWithKeys(p.french), std::string(rules) + "\n\n" + std::string(keys));
        expectSections(keys, {p.heading});
        for (std::string_view key : p.keys) EXPECT_NE(keys.find(key), std::string_view::npos) << key;
    }
}

TEST(RulesText, EnglishPageHasTheSameFourSections) {
    std::string_view page = localisation::englishRulesPage();
    expectSections(page, {"Starting a game of Quandel:", "How to play a game of Quandel:",
                          "Faults to avoid when playing Quandel:", "How to win at Quandel:"});
}

}  // namespace
