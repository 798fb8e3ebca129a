#pragma once
// The real game binary run headless as a child process, its output read as
// it comes, so a test can kill it at a moment of its choosing. With
// `fedByPipe` its standard input is a pipe the test writes commands into
// (for `--script -`), so the game waits between them exactly where the test
// wants it; otherwise it reads /dev/null.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class GameProcess {
public:
    GameProcess(const std::string& binary, std::vector<std::string> args, bool fedByPipe = false) {
        int out[2], err[2], in[2] = {-1, -1};
        if (pipe(out) != 0 || pipe(err) != 0) return;
        if (fedByPipe && pipe(in) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            int input = fedByPipe ? in[0] : open("/dev/null", O_RDONLY);
            dup2(input, 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {out[0], out[1], err[0], err[1], in[0], in[1], input})
                if (fd >= 0) close(fd);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        if (fedByPipe) close(in[0]);
        outFd_ = out[0];
        errFd_ = err[0];
        inFd_ = in[1];
    }
    ~GameProcess() {
        if (running()) kill9();
        for (int fd : {outFd_, errFd_, inFd_})
            if (fd >= 0) close(fd);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // Writes commands to the game's standard input; false if it is gone.
    bool send(const std::string& text) {
        if (inFd_ < 0) return false;
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t n = write(inFd_, text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool running() const { return pid_ > 0 && !exited_; }

    // Reads until `done` holds (it looks at the lines read so far), the
    // pipes close, or `timeout` passes. Returns whether `done` held.
    bool readUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return done();
        }
        return true;
    }

    // SIGKILL, then everything the child wrote before it died.
    int kill9() {
        kill(pid_, SIGKILL);
        return waitAndDrain();
    }
    // Waits for the child to end by itself; returns its status.
    int waitAndDrain() {
        while (readSome(1000)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return status;
    }

    const std::vector<std::string>& outLines() const { return outLines_; }
    const std::vector<std::string>& errLines() const { return errLines_; }

private:
    // One poll; false once both pipes are closed or nothing came in time.
    bool readSome(int timeoutMs) {
        pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
        int open = (outFd_ >= 0) + (errFd_ >= 0);
        if (open == 0) return false;
        if (poll(fds, 2, timeoutMs) <= 0) return false;
        bool any = false;
        any |= drain(outFd_, fds[0].revents, outPartial_, outLines_);
        any |= drain(errFd_, fds[1].revents, errPartial_, errLines_);
        return any || outFd_ >= 0 || errFd_ >= 0;
    }

    static bool drain(int& fd, short revents, std::string& partial, std::vector<std::string>& lines) {
        if (fd < 0 || !(revents & (POLLIN | POLLHUP | POLLERR))) return false;
        char buf[65536];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) {
            close(fd);
            fd = -1;
            if (!partial.empty()) lines.push_back(partial), partial.clear();
            return false;
        }
        partial.append(buf, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
            lines.push_back(partial.substr(0, nl));
            partial.erase(0, nl + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int outFd_ = -1, errFd_ = -1, inFd_ = -1;
    std::string outPartial_, errPartial_;
    std::vector<std::string> outLines_, errLines_;
};
