// The opener gets the address as one argument, with no shell in between.
#include "engine/sdl/OpenAddress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Swaps PATH for the length of a scope. The old value is copied before setenv replaces it; a PATH
// that was unset comes back as an empty one.
class PathScope {
public:
    explicit PathScope(const std::string& path) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", path.c_str(), 1);
    }
    ~PathScope() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

// Polls for up to two seconds (200 waits of 10 ms). The shell creates the file before printf fills
// it, hence the short extra wait before reading. A file that does not appear gives an empty
// string.
std::string waitForFile(const fs::path& file) {
    for (int i = 0; i < 200 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(OpenAddress, OpenerReceivesTheAddressVerbatimAndMissingOpenerIsFalse) {
    fs::path dir = fs::path(::testing::TempDir()) / ("fake-opener-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path record = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // Records the argument count, a bar and the first argument, so an address split into
        // several would not start with "1|".
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << record.string() << "\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);

    // A shell would cut this at & and ; and would run the touch, leaving a file x in the working
    // directory.
    const std::string url = "https://example.org/a?b=1&c=$(touch x);d";
    {
        PathScope path(dir.string());
        EXPECT_TRUE(launchAddressOpener(url));
    }
    EXPECT_EQ(waitForFile(record), "1|" + url);
    EXPECT_FALSE(fs::exists("x"));

    fs::remove(dir / "xdg-open");
    std::vector<std::string> lines;
    auto previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    {
        PathScope path(dir.string());
        EXPECT_FALSE(launchAddressOpener(url));
    }
    setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
