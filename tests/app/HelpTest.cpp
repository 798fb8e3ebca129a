// --help: one line per option, GNU style, every accepted option described.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Splits at line feeds. Blank lines stay as empty strings, while a line feed at the very end adds
// no extra entry.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The option lines: those that start, after the indent, with a dash.
std::vector<std::string> optionLines() {
    std::vector<std::string> out;
    // A blank line has no first non-space character, so that is checked before the position is
    // used as an index.
    for (const std::string& line : lines(app::help()))
        if (line.find_first_not_of(' ') != std::string::npos && line[line.find_first_not_of(' ')] == '-')
            out.push_back(line);
    return out;
}

// The arguments are taken by value because the parser wants writable char pointers: they point
// into this copy, which lives until the call is over. The program name goes first, as in a real
// argv.
bool parses(std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("quandel")};
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    return app::parseOptions(int(argv.size()), argv.data(), error).has_value();
}

TEST(Help, EveryAcceptedOptionHasOneLineWithAWordOfExplanation) {
    const std::vector<std::vector<std::string>> accepted = {
        {"--headless"}, {"--offline"}, {"--verbose"}, {"--version"}, {"--help"}, {"-h"},
        {"--data-dir", "/tmp/x"}, {"--lang", "fr"}, {"--seed", "5"}, {"--script", "-"},
        {"--window", "576x1024"}, {"--feed-url", "http://127.0.0.1/f"}, {"--icon-base-url", "http://127.0.0.1/i/"},
        {"--match-server", "127.0.0.1:5222/localhost"},
    };
    const auto options = optionLines();
    for (const auto& args : accepted) {
        ASSERT_TRUE(parses(args)) << args[0];
        int described = 0;
        for (const std::string& line : options) {
            // A hit counts only when the option ends there, at a space, a comma or the end of the
            // line. Looking for -h in a --headless line finds the second dash and the h, but an e
            // follows, so it is not counted; in "-h, --help" the comma makes it whole.
            std::size_t at = line.find(args[0]);
            bool whole = at != std::string::npos && (at + args[0].size() == line.size() || line[at + args[0].size()] == ' ' ||
                                                     line[at + args[0].size()] == ',');
            if (whole) ++described;
        }
        EXPECT_EQ(described, 1) << args[0] << " should be on exactly one line of --help";
    }
    // With 14 entries above, 13 option lines are expected. An option added to the help but not to
    // the list fails here, so both have to grow together.
    EXPECT_EQ(options.size(), accepted.size() - 1) << "-h and --help share a line";
}

TEST(Help, FitsATerminalAlignsTheTextAndNamesTheManualPage) {
    const auto all = lines(app::help());
    ASSERT_FALSE(all.empty());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(all.front().rfind("Usage: quandel ", 0), 0u);
    for (const std::string& line : all) EXPECT_LE(line.size(), 80u) << line;
    // npos stands for "no column yet": the first option line sets the column and the later ones
    // must match it.
    std::size_t column = std::string::npos;
    for (const std::string& line : optionLines()) {
        // The search starts at the dash because the indent may itself be two spaces. In "  --seed
        // N  text" the dash is at 2, the gap at 10 and the text at 12; the single space before N
        // does not end the option.
        std::size_t gap = line.find("  ", line.find('-'));
        ASSERT_NE(gap, std::string::npos) << "no two spaces between option and text: " << line;
        std::size_t text = line.find_first_not_of(' ', gap);
        if (column == std::string::npos) column = text;
        EXPECT_EQ(text, column) << line;
    }
    EXPECT_NE(app::help().find("man 6 quandel"), std::string::npos);
}

}  // namespace
