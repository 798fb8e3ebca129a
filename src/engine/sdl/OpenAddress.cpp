#include "engine/sdl/OpenAddress.h"

#include <cstdlib>
#include <sstream>

#include "engine/Log.h"

#ifdef __linux__
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <SDL.h>
#endif

namespace engine {

std::string findOnPath(const std::string& program) {
#ifdef __linux__
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
#endif
    return "";
}

#ifdef __linux__

namespace {

// In the forked child only async-signal-safe calls are allowed.
[[noreturn]] void execQuietly(const char* file, char* const argv[]) {
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    execv(file, argv);
    _exit(127);
}

}  // namespace

bool launchAddressOpener(const std::string& url) {
    std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        logWarning("cannot open address: xdg-open is not installed");
        return false;
    }
    std::string arg0 = "xdg-open", arg1 = url;
    char* const argv[] = {arg0.data(), arg1.data(), nullptr};
    // Fork twice: the middle child exits at once and is reaped here, so the
    // opener is adopted by init and never lingers as our zombie.
    pid_t middle = fork();
    if (middle < 0) {
        logWarning("cannot open address: fork failed");
        return false;
    }
    if (middle == 0) {
        setsid();
        if (fork() == 0) execQuietly(opener.c_str(), argv);
        _exit(0);
    }
    int status = 0;
    waitpid(middle, &status, 0);
    return true;
}

#else

bool launchAddressOpener(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    logWarning(std::string("cannot open address: ") + SDL_GetError());
    return false;
}

#endif

}  // namespace engine
