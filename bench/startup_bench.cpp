// Start-up as a player sees it: from exec to the first frame presented in a
// real window, for the game and for a bare SDL2 program that only clears its
// window, started in turn (pairs), so both meet the same machine. Each
// prints "first frame presented" on stderr when it has; the time is taken
// here, when that line arrives, so the loading of every library counts.
//
// Needs a display: `make bench` starts one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kPairs = 15;
constexpr const char* kWindow = "576x1024";
constexpr int kGiveUpMs = 10000;

// Milliseconds from spawning `argv` to its first-frame line; -1 on failure.
double msToFirstFrame(std::vector<std::string> argv, bool stopAfter) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double ms = -1;
    std::string seen;
    for (pollfd p{fds[0], POLLIN, 0}; spawned == 0 && poll(&p, 1, kGiveUpMs) > 0;) {
        char buf[512];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, std::size_t(n));
        if (seen.find("first frame presented") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    close(fds[0]);
    if (spawned == 0) {
        if (stopAfter || ms < 0) kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run -a");
    setenv("QUANDEL_TIMING", "1", 1);
    const std::string data = (std::filesystem::temp_directory_path() / ("quandel-start-" + std::to_string(getpid()))).string();
    std::vector<double> game, bare, ratio;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            double g = msToFirstFrame({QUANDEL_GAME, "--window", kWindow, "--offline", "--data-dir", data}, true);
            double b = msToFirstFrame({QUANDEL_BARE, kWindow, "software"}, false);
            if (g < 0 || b < 0) return state.SkipWithError("a program did not show its first frame");
            game.push_back(g), bare.push_back(b), ratio.push_back(g / b);
        }
    }
    std::filesystem::remove_all(data);
    state.counters["game_median_ms"] = median(game);
    state.counters["bare_median_ms"] = median(bare);
    state.counters["ratio_median"] = median(ratio);
    state.counters["pairs"] = double(ratio.size());
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
