#pragma once
// What every fuzz target shares: invariant checks that abort with a message
// (libFuzzer then saves the input), and a log sink that keeps the game's
// diagnostic lines of one input in memory instead of flooding stderr.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace fuzz {

// The game's assets: the tree's, or QUANDEL_ASSETS (as for the game), so a
// long run can read a copy that stays put while the tree changes.
inline std::string assetDir() {
    const char* dir = std::getenv("QUANDEL_ASSETS");
    return dir && *dir ? dir : QUANDEL_ASSET_DIR;
}

[[noreturn]] inline void broken(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

inline void check(bool holds, const std::string& what) {
    if (!holds) broken(what);
}

// Captures the log lines of the current input; with QUANDEL_FUZZ_LOG set
// in the environment they are printed too, to see what an input does.
class LogLines {
public:
    LogLines() {
        const bool echo = std::getenv("QUANDEL_FUZZ_LOG") != nullptr;
        engine::setLogSink([this, echo](const std::string& line) {
            if (echo) std::fprintf(stderr, "%s\n", line.c_str());
            if (lines_.size() < kKept) lines_.push_back(line);
        });
    }
    ~LogLines() { engine::setLogSink(nullptr); }
    void clear() { lines_.clear(); }
    bool any(const std::string& part) const {
        for (const std::string& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    const std::vector<std::string>& lines() const { return lines_; }

    // The engine ends a routine that throws and logs it; in the game's own
    // code that is a fault, whatever the input.
    void expectNoRoutineThrew() const {
        for (const std::string& l : lines_)
            check(l.rfind("routine ended by", 0) != 0, l);
    }

private:
    static constexpr std::size_t kKept = 2000;
    std::vector<std::string> lines_;
};

}  // namespace fuzz
