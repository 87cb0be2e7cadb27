#include "runtime/thread_priority.h"

#include "runtime/worker_pool.h"
#include "support/await_task.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace tavrolo::runtime {
namespace {

int backgroundNice()
{
    return std::min(currentThreadNice() + backgroundNiceStep, 19);
}

// A background thread sits one step below the main thread, however often it asks and however
// deep the threads that start it: a thread started by a lowered one (which inherits its
// priority) is not lowered further. The main thread keeps its own.
TEST(ThreadPriorityTest, ABackgroundThreadSitsOneStepBelowTheMainThreadOnce)
{
    const int mainNice = currentThreadNice();
    if (mainNice >= 19)
        GTEST_SKIP() << "the test runs at the lowest priority already";
    std::vector<int> seen;
    std::thread outer([&seen] {
        seen.push_back(currentThreadNice());
        runAsBackgroundThread();
        seen.push_back(currentThreadNice());
        runAsBackgroundThread();
        seen.push_back(currentThreadNice());
        std::thread inner([&seen] {
            runAsBackgroundThread();
            seen.push_back(currentThreadNice());
        });
        inner.join();
    });
    outer.join();
    const int lowered = backgroundNice();
    EXPECT_EQ(seen, (std::vector<int>{mainNice, lowered, lowered, lowered}));

    runAsBackgroundThread();
    EXPECT_EQ(currentThreadNice(), mainNice) << "the main thread was lowered";
}

// The pool's work gives way to the window's thread: it runs at a background thread's priority,
// and work run inline on the main thread (the pool shut down) leaves the main thread's alone.
TEST(ThreadPriorityTest, WorkerPoolWorkRunsAtABackgroundPriority)
{
    const int mainNice = currentThreadNice();
    if (mainNice >= 19)
        GTEST_SKIP() << "the test runs at the lowest priority already";
    WorkerPool pool;
    const auto niceOfWorker = [] { return currentThreadNice(); };
    for (int i = 0; i < 2 * WorkerPool::workerCount; ++i)
        EXPECT_EQ(tavrolo::testing::awaitTask(pool.run(niceOfWorker)), backgroundNice());
    pool.shutdown();
    EXPECT_EQ(tavrolo::testing::awaitTask(pool.run(niceOfWorker)), mainNice);
    EXPECT_EQ(currentThreadNice(), mainNice);
}

} // namespace
} // namespace tavrolo::runtime
