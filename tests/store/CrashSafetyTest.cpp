/*
 * Puts KeyValueStore through a kill in mid-write, a disk that refuses writes and a file that
 * disappears, and checks what is left in memory, in the log and on disk. The kill test forks a
 * writer, learns through a pipe which frame is surely on disk, kills it and opens the file itself.
 * The disk tests run in a child process, because they ignore a signal and lower a limit for the
 * whole process. In these tests endFrame closes a set of changes and flush waits for it, so
 * results are checked after a flush or after reopening.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using namespace store_test;

// Shared by the writer and the check: the parent expects exactly this many keys, all from one
// frame.
constexpr int kKeys = 664;

std::string keyName(int i) { return "record.entry." + std::to_string(i); }

// Child side: every frame sets all keys to the frame number. After frame
// `flushedFrame` it waits for the disk and tells the parent, then keeps
// going until killed.
[[noreturn]] void writeFramesUntilKilled(const fs::path& file, int reportFd, int flushedFrame) {
    // SIGALRM ends the process by default, and the parent would then see a different signal from
    // the SIGKILL it asks for.
    alarm(60);  // never outlive a parent that failed to kill us
    KeyValueStore store(file);
    for (int frame = 1;; ++frame) {
        for (int i = 0; i < kKeys; ++i) store.setInt(keyName(i), frame);
        store.endFrame();
        if (frame == flushedFrame) {
            // Must come before the report: once the parent reads the number, that frame has to be
            // on disk already.
            store.flush();
            (void)!write(reportFd, &frame, sizeof frame);
        }
    }
}

TEST(CrashSafety, KillDuringABurstLeavesOneWholeFrame) {
    // A fixed seed repeats the same draws on each run; the trace adds the trial number to a
    // failure.
    const unsigned seed = 7321;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    std::uniform_int_distribution<int> flushAt(1, 6);

    for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial));
        TempDir dir;
        const fs::path file = dir / "kv.db";
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // Drawn before the fork, so the child receives the number with its copy of the memory.
        const int flushedFrame = flushAt(rng);

        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            writeFramesUntilKilled(file, pipeFds[1], flushedFrame);
        }
        // With the parent's own write end closed, a child that dies before reporting makes the
        // read end at once with 0 bytes instead of blocking.
        close(pipeFds[1]);
        int reported = 0;
        ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        close(pipeFds[0]);
        // Up to 40 ms, so that the kill lands at different points of a frame from trial to trial.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is opened here, or two processes would have it
        // open.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture log;
        KeyValueStore store(file);
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        ASSERT_EQ(store.all().size(), static_cast<size_t>(kKeys));
        // The first key's frame stands for the whole file. If frame 3 was reported, the file may
        // hold 3 or a later frame, but not 2 and not a mixture; -1 would mean a missing key.
        const int frame = store.getInt(keyName(0), -1);
        EXPECT_GE(frame, reported);
        int mismatched = 0;
        for (int i = 0; i < kKeys; ++i) mismatched += store.getInt(keyName(i), -1) != frame;
        EXPECT_EQ(mismatched, 0) << "frame " << frame << " is torn";
    }
}

// A full disk is stood in for by a file size limit of one byte: every write
// to the file or its WAL fails as it would with no space left.
TEST(CrashSafety, FailingWritesLogOnceKeepValuesAndCatchUpLater) {
    TempDir dir;
    const fs::path file = dir / "kv.db";
    // The child's return value says which check failed, 0 meaning none. In the returns below the
    // comma drops the result of fprintf and keeps the number.
    const int result = runInChild([&] {
        // Going over the file size limit raises SIGXFSZ, which ends the process by default;
        // ignored, it lets the write fail with an error instead.
        signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        rlimit normal{};
        getrlimit(RLIMIT_FSIZE, &normal);
        {
            KeyValueStore store(file);
            store.setString("before", "saved");
            store.endFrame();
            store.flush();

            rlimit full = normal;
            // Only the soft limit is lowered. The hard limit stays, which is what allows the
            // process to raise the soft one again later.
            full.rlim_cur = 1;
            setrlimit(RLIMIT_FSIZE, &full);
            for (int frame = 0; frame < 5; ++frame) {
                store.setInt("counter", frame);
                // Each failing frame adds a key of its own, so text0 to text4 later show whether a
                // frame was lost, which the counter alone could not.
                store.setString("text" + std::to_string(frame), std::string(2000, 'x'));
                store.endFrame();
                // Waiting in each round makes the store meet the failure frame by frame, and still
                // only one line may be logged.
                store.flush();
            }
            if (log.count("cannot write") != 1) return std::fprintf(stderr, "expected one failure line\n"), 1;
            if (store.getInt("counter") != 4) return std::fprintf(stderr, "memory lost a value\n"), 2;

            setrlimit(RLIMIT_FSIZE, &normal);
            store.setString("after", "space again");
            store.endFrame();
            // This frame sets only "after", yet the file must also receive the counter and the
            // texts left over from the failed frames.
            store.flush();
            if (log.count("works again") != 1) return std::fprintf(stderr, "no recovery line\n"), 3;
        }
        // The first store is closed by now, so these values can only come from the file.
        KeyValueStore reopened(file);
        const bool complete = reopened.getInt("counter", -1) == 4 && reopened.hasKey("text0") &&
                              reopened.hasKey("text4") && reopened.getString("after") == "space again";
        if (!complete) return std::fprintf(stderr, "changes made while failing were not caught up\n"), 4;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

// Opening on a full disk: SQLite cannot grow the -shm file, which once made
// a healthy file look damaged and be moved aside. The file stays, its
// values are read, the store says it is retrying, and when space returns
// the changes made meanwhile reach the file.
TEST(CrashSafety, AFullDiskAtOpenKeepsTheFileAndItsValues) {
    TempDir dir;
    const fs::path file = dir / "kv.db";
    {
        KeyValueStore store(file);
        store.setString("saved", "game");
        store.setInt("PlayedGames", 7);
    }
    const int result = runInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        rlimit normal{};
        getrlimit(RLIMIT_FSIZE, &normal);
        rlimit full = normal;
        full.rlim_cur = 1;
        {
            // Lowered before the store is built, so that opening the file already meets the full
            // disk.
            setrlimit(RLIMIT_FSIZE, &full);
            KeyValueStore store(file);
            if (store.getString("saved") != "game" || store.getInt("PlayedGames") != 7)
                return std::fprintf(stderr, "the values were not read\n"), 1;
            if (!damagedCopies(dir.path(), "kv.db").empty()) return std::fprintf(stderr, "the file was set aside\n"), 2;
            if (store.health().kind != engine::StoreHealth::Retrying || store.health().reason.empty())
                return std::fprintf(stderr, "the trouble is not reported\n"), 3;
            store.setInt("PlayedGames", 8);
            store.endFrame();
            store.flush();
            // Covers the opening and the failed flush together: the same trouble must not be
            // logged a second time.
            if (log.count("store: ") != 1) return std::fprintf(stderr, "expected one log line\n"), 4;

            setrlimit(RLIMIT_FSIZE, &normal);
            store.setInt("WonGames", 1);
            store.endFrame();
            store.flush();
            // The flush has to come first, since the store can only know that writing works again
            // after it has tried.
            if (store.health().kind != engine::StoreHealth::Kept) return std::fprintf(stderr, "still failing\n"), 5;
        }
        KeyValueStore reopened(file);
        if (reopened.getInt("PlayedGames") != 8 || reopened.getInt("WonGames") != 1 || !reopened.hasKey("saved"))
            return std::fprintf(stderr, "the changes made while full were not caught up\n"), 6;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST(CrashSafety, DeletedFileIsLoggedOnceAndMemoryKeepsWorking) {
    TempDir dir;
    const fs::path file = dir / "kv.db";
    LogCapture log;
    KeyValueStore store(file);
    store.setInt("a", 1);
    store.endFrame();
    store.flush();
    // The database and the two files SQLite keeps beside it in WAL mode. Removing one that does
    // not exist is no error. On POSIX systems the store's open handle outlives the name, so
    // writing may go on without an error while nothing is left at the path.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);

    for (int frame = 2; frame < 6; ++frame) {
        store.setInt("a", frame);
        store.endFrame();
        store.flush();
    }
    // Four frames follow the deletion, and together they may log one line.
    EXPECT_EQ(log.count("deleted or moved"), 1);
    EXPECT_EQ(store.getInt("a"), 5);
}

}  // namespace
