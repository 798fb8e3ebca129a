#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / "quandel.lock";
    // Close-on-exec, so a program the game starts does not keep the lock alive.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("store: cannot open lock file " + file.string() + ": " + std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            logError("store: data directory " + dir.string() + " is in use by another copy of the game");
        else
            logError("store: cannot lock " + file.string() + ": " + std::strerror(error));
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
