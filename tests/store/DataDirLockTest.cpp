#include <gtest/gtest.h>
#include <signal.h>

#include "engine/store/KeyValueStore.h"
#include "store/StoreTestSupport.h"

namespace {

using engine::DataDirLock;
using namespace store_test;

int acquiredInChild(const fs::path& dir) {
    return runInChild([&] { return DataDirLock(dir).acquired() ? 1 : 0; });
}

TEST(DataDirLock, ASecondProcessIsRefusedUntilTheHolderLetsGo) {
    TempDir tmp;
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
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    {
        LogCapture log;
        EXPECT_FALSE(DataDirLock(tmp.path()).acquired());
        EXPECT_EQ(log.count("in use by another copy"), 1);
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(DataDirLock(tmp.path()).acquired());
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
