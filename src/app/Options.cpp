/*
 * Reads the command line into an Options value and writes the help text. parseOptions goes through
 * the arguments once from left to right and stops at the first bad one, with a message in error
 * and no result. The small parsers above it accept a text only as a whole, so trailing characters
 * make a value invalid. Conflicts between options are not judged here: run decides which one wins.
 * An option given twice keeps its last value.
 */
#include "app/Options.h"

#include "engine/match/MatchServerAddress.h"

#include <array>
#include <charconv>
#include <string_view>

namespace app {

namespace {

struct OptionHelp {
    // Names without a short form start with four spaces, the width of "-h, ", so that the long
    // names line up.
    const char* names;  // as typed, with the value's placeholder
    const char* what;
};

// In the order a player meets them; parseOptions below accepts exactly these.
constexpr std::array kOptionHelp{
    OptionHelp{"    --lang en|fr", "show texts in English or French, not the system's"},
    OptionHelp{"    --window WxH", "open a W x H pixel window (shrunk to fit the screen)"},
    OptionHelp{"    --data-dir DIR", "keep saved games, statistics and settings in DIR"},
    OptionHelp{"    --offline", "play as if without network: no promoted-apps feed"},
    OptionHelp{"    --feed-url URL", "read the promoted apps' list from URL (http, https)"},
    OptionHelp{"    --icon-base-url URL", "fetch the promoted apps' icons from under URL"},
    OptionHelp{"    --match-server S", "play friends through the server HOST[:PORT][/DOMAIN]"},
    OptionHelp{"    --headless", "run without a window, on a virtual clock"},
    OptionHelp{"    --script FILE", "run driver commands from FILE ('-': standard input)"},
    OptionHelp{"    --seed N", "shuffle with the number N, to replay a deal"},
    OptionHelp{"    --verbose", "also write the developer's trace to standard error"},
    OptionHelp{"-h, --help", "display this help and exit"},
    OptionHelp{"    --version", "output version information and exit"},
};

// Column at which the descriptions start, counted with the two spaces that help() puts before each
// name.
constexpr std::size_t kHelpColumn = 27;

// Digits only: from_chars takes no sign or leading space for an unsigned type, and a number beyond
// 64 bits is an error. The out value may be written even when the result is false ("12a" leaves
// 12), so callers pass a local variable.
bool parseUint(std::string_view s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Splits at the first x: "576x1024" gives 576 and 1024, while "10x20x30" fails because "20x30" is
// no number. w and h are written only on success.
bool parseSize(std::string_view s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    uint64_t a = 0, b = 0;
    if (!parseUint(s.substr(0, x), a) || !parseUint(s.substr(x + 1), b)) return false;
    // The upper bound also keeps the casts to int below from overflowing.
    if (a < 100 || b < 100 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool isHttpUrl(std::string_view s) {
    return (s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0) && s.size() > 8;
}

}  // namespace

std::string help() {
    std::string text =
        "Usage: quandel [OPTION]...\n"
        "Play Quandel, a patience duel with two full decks: solo against the\n"
        "computer, or two people taking turns on one device.\n"
        "\n";
    for (const OptionHelp& o : kOptionHelp) {
        std::string line = std::string("  ") + o.names;
        // "--lang en|fr" with its indents takes 18 characters and gets 9 spaces. A name that
        // reaches the column still gets one, so it never runs into its description.
        line.append(line.size() < kHelpColumn ? kHelpColumn - line.size() : 1, ' ');
        text += line + o.what + "\n";
    }
    text +=
        "\n"
        "Saved games live in SDL's per-user folder for Orvenne/Quandel\n"
        "(~/.local/share/Orvenne/Quandel/) unless --data-dir says otherwise.\n"
        "Exit status: 0 when all went well, 1 when the game cannot start,\n"
        "2 for a bad option or script line, 3 for a damaged screen layout.\n"
        "\n"
        "Full documentation, with the driver's commands: man 6 quandel\n";
    return text;
}

// The error text is meaningful only when the result is empty. Starting at 1 skips the program's
// name.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i past the value, so the loop does not read it as an option. Whatever comes next
        // is taken, even if it starts with dashes: "--script --headless" names a file called
        // "--headless".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            // The comma sets the message first and then returns the empty result; the checks below
            // use the same form.
            if (v.empty()) return error = "--data-dir: empty path", std::nullopt;
            o.dataDir = v;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v != "en" && v != "fr") return error = "--lang: expected en or fr, got '" + std::string(v) + "'", std::nullopt;
            o.lang = std::string(v);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t s = 0;
            if (!parseUint(v, s)) return error = "--seed: expected a non-negative integer, got '" + std::string(v) + "'", std::nullopt;
            // An optional, so that seed 0 differs from no seed at all.
            o.seed = s;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            // Kept as typed; run opens the file and gives "-" its meaning of standard input.
            o.script = std::string(v);
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            if (!parseSize(v, o.windowWidth, o.windowHeight))
                return error = "--window: expected WxH (e.g. 576x1024), got '" + std::string(v) + "'", std::nullopt;
        } else if (a == "--feed-url" || a == "--icon-base-url") {
            if (!value(v)) return std::nullopt;
            if (!isHttpUrl(v)) return error = std::string(a) + ": expected an http(s) address, got '" + std::string(v) + "'", std::nullopt;
            (a == "--feed-url" ? o.feedUrl : o.iconBaseUrl) = std::string(v);
        } else if (a == "--match-server") {
            if (!value(v)) return std::nullopt;
            // The parsed address is used only as a check. The text itself is stored, and run hands
            // it to the match session.
            if (!engine::parseMatchServer(std::string(v)))
                return error = "--match-server: expected HOST[:PORT][/DOMAIN], got '" + std::string(v) + "'", std::nullopt;
            o.matchServer = std::string(v);
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
