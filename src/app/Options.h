#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;          // empty: the platform's per-user folder
    std::optional<std::string> lang;
    std::optional<uint64_t> seed;
    std::optional<std::string> script;  // file, or "-" for standard input
    int windowWidth = 0, windowHeight = 0;
    std::optional<std::string> feedUrl;
    std::optional<std::string> iconBaseUrl;
    std::optional<std::string> matchServer;  // HOST[:PORT][/DOMAIN] for matches between devices
    bool offline = false;
    bool verbose = false;  // the developer's trace lines on stderr too
    bool version = false;
    bool help = false;
};

// Parses argv. On an unknown option or a bad value, `error` names it.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

// The text of --help: a usage line, one line per option, and where the
// manual page is.
std::string help();

}  // namespace app
