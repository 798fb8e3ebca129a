/*
 * Checks that DataDirLock lets one process at a time hold a data folder and tells a live holder
 * from a folder it cannot use. The rival is a child process, and the lock lasts until its object
 * is destroyed or its process ends.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "engine/store/DataDirLock.h"
#include "store/StoreTestSupport.h"

namespace {

using engine::DataDirLock;
using namespace store_test;

// The lock is a temporary, released again before the child returns, so asking does not keep the
// folder.
int acquiredInChild(const fs::path& dir) {
    return runInChild([&] { return DataDirLock(dir).acquired() ? 1 : 0; });
}

TEST(DataDirLock, ASecondProcessIsRefusedUntilTheHolderLetsGo) {
    TempDir tmp;
    // None of these folders exist, so the lock has to create the whole path.
    const fs::path dir = tmp / "not/yet/there";
    {
        LogCapture log;
        DataDirLock lock(dir);
        ASSERT_TRUE(lock.acquired());
        EXPECT_TRUE(fs::exists(dir / "quandel.lock"));
        EXPECT_EQ(acquiredInChild(dir), 0);
    }
    EXPECT_EQ(acquiredInChild(dir), 1);
}

TEST(DataDirLock, AKilledHolderReleasesTheLock) {
    TempDir tmp;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        DataDirLock lock(tmp.path());
        const char held = lock.acquired() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // Holds the lock until the kill, so that no destructor gets to release it.
        pause();
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has tried, so the parent cannot get to the lock first.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    {
        LogCapture log;
        EXPECT_FALSE(DataDirLock(tmp.path()).acquired());
        EXPECT_EQ(log.count("in use by another copy"), 1);
    }
    kill(holder, SIGKILL);
    // The system drops the lock when the process ends, so wait for that before trying again.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(DataDirLock(tmp.path()).acquired());
    close(ready[0]);
    close(ready[1]);
}

// Only a live copy is "another copy"; a folder that cannot be written is
// reported with the system's reason and nobody holding it.
TEST(DataDirLock, AFolderThatCannotBeWrittenIsNotHeldByAnotherCopy) {
    TempDir tmp;
    writeBytes(tmp / "notes.txt", "not a folder");
    LogCapture log;
    DataDirLock lock(tmp / "notes.txt");
    EXPECT_FALSE(lock.acquired());
    EXPECT_FALSE(lock.heldElsewhere());
    EXPECT_EQ(lock.notWritable(), "Not a directory");
    EXPECT_EQ(log.count("another copy"), 0);
    EXPECT_EQ(readBytes(tmp / "notes.txt"), "not a folder");

    DataDirLock holder(tmp.path());
    EXPECT_TRUE(holder.notWritable().empty());
    // The opposite case: a live holder is reported as such, with no reason about writing.
    EXPECT_EQ(runInChild([&] {
                  DataDirLock second(tmp.path());
                  return second.heldElsewhere() && second.notWritable().empty() ? 0 : 1;
              }),
              0);
}

}  // namespace
