#include "engine/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/Log.h"

namespace engine {

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / "quandel.lock";
    // Close-on-exec, so a program the game starts does not keep the lock alive.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        notWritable_ = std::strerror(errno);
        // On a read-only folder an existing lock file still shows whether a
        // live copy is there: flock works on a descriptor opened for reading.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            heldElsewhere_ = true;
            logError("store: data directory " + dir.string() + " is in use by another copy of the game");
        } else if (notWritable_.empty()) {
            notWritable_ = std::strerror(error);
        }
        return;
    }
    fd_ = fd;
}

// Closing the descriptor releases the lock; the file stays, as removing it
// would let a third copy lock a new file while the second holds the old one.
DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
