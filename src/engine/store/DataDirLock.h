#pragma once
// An exclusive lock on the data folder, so that a second copy of the game on
// the same folder can say so and stop. A folder that cannot be written (a
// read-only mount, no permission, a path naming a file) is told apart from
// one that a live copy holds: the game still runs there, keeping nothing.
#include <filesystem>
#include <string>

namespace engine {

class DataDirLock {
public:
    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool acquired() const { return fd_ >= 0; }
    // Another live copy of the game holds the lock.
    bool heldElsewhere() const { return heldElsewhere_; }
    // Why the folder cannot be written, in the system's words; empty when it
    // can. Set even when the lock itself could be taken through an existing
    // lock file on a read-only folder.
    const std::string& notWritable() const { return notWritable_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string notWritable_;
};

}  // namespace engine
