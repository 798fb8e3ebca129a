/*
 * Prepares store files on disk and inspects what the code under test leaves behind. A test takes
 * its paths from a TempDir, builds a file with writeBytes or execSql, runs the store on it,
 * directly or through runInChild, then reads the outcome with readBytes, damagedCopies or a
 * LogCapture. The file helpers share no state and work by path, while LogCapture swaps the
 * process-wide log sink.
 */
#pragma once
// Shared helpers for the store tests: a temporary directory, a log capture,
// running a function in a forked child, and raw SQLite access to build files.
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace store_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and `pattern` holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "quandel-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would terminate the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Collects log lines (from any thread) while alive.
class LogCapture {
public:
    LogCapture()
        : previous_(engine::setLogSink([this](const std::string& line) {
              std::lock_guard lock(mutex_);
              lines_.push_back(line);
          })) {}
    // Puts back the sink that was active before, so nested captures must end in reverse order of
    // their creation.
    ~LogCapture() { engine::setLogSink(std::move(previous_)); }

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int count(const std::string& part) const {
        int n = 0;
        // Counts lines, not occurrences: a line holding `part` twice adds one. lines() takes the
        // mutex itself, so it must not be held here.
        for (const std::string& line : lines()) n += line.find(part) != std::string::npos;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    // Must stay the last member: its initializer installs the sink, which may be called at once
    // and needs mutex_ and lines_ already constructed.
    engine::LogSink previous_;
};

// Runs `body` in a forked child and returns its exit code, or 128 + signal.
inline int runInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // _exit skips the atexit handlers and static destructors the child inherited from the test
    // process.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 137. Only the low eight bits of an exit code survive, so a
    // body returning 256 reads as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline void execSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Thrown last, so the message is freed and the handle closed on failure too.
    if (rc != SQLITE_OK) throw std::runtime_error("sql failed: " + message);
}

// Files in `dir` named "<name>.damaged-..." other than the -wal/-shm companions.
inline std::vector<fs::path> damagedCopies(const fs::path& dir, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        const bool companion = file.ends_with("-wal") || file.ends_with("-shm");
        // For "a.db", "a.db.damaged-1" is kept and "a.db.damaged-1-wal" is not. The order of the
        // result is unspecified, as directory iteration has none.
        if (file.starts_with(name + ".damaged-") && !companion) found.push_back(entry.path());
    }
    return found;
}

}  // namespace store_test
