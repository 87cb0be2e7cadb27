/*
 * Checks the coroutine helpers, the worker pool and the clocks that asynchronous work relies on. A
 * QCoro task starts running when it is called and goes on to its first suspension, so tests create
 * tasks first and collect their results or exceptions with awaitTask. An error of a task that
 * nobody awaits reaches the installed handler instead. Tests on SystemClock wait in real time,
 * with gaps between the delays to fix the order; those on ManualClock move time only through
 * advance.
 */
#include "runtime/tasks.h"

#include "runtime/clock.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"

#include <QThread>
#include <QUnhandledException>

#include <gtest/gtest.h>

namespace tavrolo::runtime {
namespace {

// The sleep comes first, so the error is thrown after the caller has already got its task back.
QCoro::Task<int> throwAfterSleep(Clock &clock)
{
    co_await clock.sleep(Milliseconds(5));
    throw std::runtime_error("boom");
}

TEST(TasksTest, FireAndForgetReportsAThrownErrorWithItsTypeAndText)
{
    SystemClock clock;
    std::vector<ErrorDescription> reported;
    // The handler is global and holds a reference to the local vector, so it is cleared before the
    // ASSERT below, which could leave the test early.
    setUncaughtErrorHandler(
        [&](const ErrorDescription &error, const QString &) { reported.push_back(error); });
    fireAndForget(throwAfterSleep(clock), QStringLiteral("test"));
    EXPECT_TRUE(reported.empty()) << "the task is still sleeping";
    // Waits 50 ms against the task's 5 ms, so the error has been reported by the time this
    // returns.
    tavrolo::testing::awaitTask(clock.sleep(Milliseconds(50)));
    setUncaughtErrorHandler({});
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].type, QStringLiteral("std::runtime_error"));
    EXPECT_EQ(reported[0].message, QStringLiteral("boom"));
}

QCoro::Task<int> valueAfter(Clock &clock, int milliseconds, int value)
{
    co_await clock.sleep(Milliseconds(milliseconds));
    co_return value;
}

QCoro::Task<int> failAfter(Clock &clock, int milliseconds, const char *text, bool &ended)
{
    co_await clock.sleep(Milliseconds(milliseconds));
    // Set just before the throw, so the flag tells that the task ran to its end even when its
    // error is dropped. The flag must outlive the task, which holds a reference to it.
    ended = true;
    throw std::runtime_error(text);
}

TEST(TasksTest, AwaitEveryGivesTheResultsInTheTasksOrderWhateverOrderTheyEndIn)
{
    SystemClock clock;
    std::vector<QCoro::Task<int>> tasks;
    // The three sleeps overlap because each task starts as it is created. They end after about 1,
    // 15 and 30 ms, as 2, 3, 1, yet the results must come back as 1, 2, 3.
    tasks.push_back(valueAfter(clock, 30, 1));
    tasks.push_back(valueAfter(clock, 1, 2));
    tasks.push_back(valueAfter(clock, 15, 3));
    EXPECT_EQ(tavrolo::testing::awaitTask(awaitEvery(std::move(tasks))),
              (std::vector<int>{1, 2, 3}));
}

TEST(TasksTest, AwaitEveryPassesOnTheFirstFailureOnlyOnceEveryTaskHasEnded)
{
    SystemClock clock;
    bool firstEnded = false;
    bool laterEnded = false;
    std::vector<QCoro::Task<int>> tasks;
    tasks.push_back(failAfter(clock, 1, "first", firstEnded));
    tasks.push_back(valueAfter(clock, 5, 2));
    // Fails long after the first task, so handing on the first error at once would leave
    // laterEnded false.
    tasks.push_back(failAfter(clock, 40, "later", laterEnded));
    try {
        tavrolo::testing::awaitTask(awaitEvery(std::move(tasks)));
        // Without this line the test would pass if nothing were thrown, since the checks on the
        // error sit in the catch block.
        ADD_FAILURE() << "a failed task must fail the whole";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "first");
    }
    EXPECT_TRUE(firstEnded);
    EXPECT_TRUE(laterEnded) << "the last task was left running when the failure was passed on";
}

TEST(TasksTest, WorkerPoolRunsOffTheGuiThreadAndFallsBackInline)
{
    WorkerPool pool;
    // Returns the thread it ran on along with the result, so one call shows both where the work
    // ran and that its argument arrived.
    auto threadOf = [](int x) { return std::make_pair(QThread::currentThread(), x * 2); };
    auto [worker, doubled] = tavrolo::testing::awaitTask(pool.run(threadOf, 21));
    EXPECT_NE(worker, QThread::currentThread());
    EXPECT_EQ(doubled, 42);

    // After shutdown the pool still accepts work, but runs it on the calling thread.
    pool.shutdown();
    auto [inlineThread, again] = tavrolo::testing::awaitTask(pool.run(threadOf, 1));
    EXPECT_EQ(inlineThread, QThread::currentThread());
    EXPECT_EQ(again, 2);
}

/// An error of the reader's own kind, as the export parsers throw them.
struct ShapeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

int refuse(int kind)
{
    if (kind == 0)
        throw ShapeError("a training session file is not a JSON object");
    // Not derived from std::exception, so a handler for that type alone would miss it.
    if (kind == 1)
        throw QString(QStringLiteral("a thrown text"));
    return kind;
}

void refuseVoid(int)
{
    throw std::invalid_argument("nothing to read");
}

// What a worker throws reaches the awaiting caller as it was thrown, also for work without a
// value: its type, so that a caller may catch it as such, and its text, for the user and the log.
TEST(TasksTest, WorkerPoolHandsBackWhatTheWorkThrewAsItWasThrown)
{
    WorkerPool pool;
    try {
        tavrolo::testing::awaitTask(pool.run(&refuse, 0));
        ADD_FAILURE() << "the worker's error was lost";
    } catch (const ShapeError &error) {
        EXPECT_STREQ(error.what(), "a training session file is not a JSON object");
    }
    try {
        tavrolo::testing::awaitTask(pool.run(&refuse, 1));
        ADD_FAILURE() << "the worker's error was lost";
    } catch (...) {
        // Takes no argument, so it has to run inside the catch block, where the thrown text is the
        // current exception.
        EXPECT_EQ(errorMessage(), QStringLiteral("a thrown text"));
    }
    try {
        tavrolo::testing::awaitTask(pool.run(&refuseVoid, 0));
        ADD_FAILURE() << "the worker's error was lost";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "nothing to read");
    }
    // The same pool still gives a value after three failures.
    EXPECT_EQ(tavrolo::testing::awaitTask(pool.run(&refuse, 7)), 7);
}

// QtConcurrent run directly wraps what it did not know; its description is the original's.
TEST(TasksTest, TheDescriptionOfAWrappedWorkerErrorIsTheOriginals)
{
    const std::exception_ptr wrapped = std::make_exception_ptr(
        QUnhandledException(std::make_exception_ptr(ShapeError("not a JSON object"))));
    const ErrorDescription description = describeError(wrapped);
    EXPECT_EQ(description.message, QStringLiteral("not a JSON object"));
    // Only a part of the name is compared, as ShapeError sits in an unnamed namespace, which
    // compilers spell differently.
    EXPECT_TRUE(description.type.contains(QStringLiteral("ShapeError")))
        << description.type.toStdString();
}

TEST(ClockTest, ManualClockFiresDueTimersInTimeOrder)
{
    ManualClock clock;
    std::vector<int> fired;
    clock.startTimer(Milliseconds(30), [&] { fired.push_back(30); });
    const int cancelled = clock.startTimer(Milliseconds(20), [&] { fired.push_back(20); });
    // The inner timer is set at 10 and falls due at 15, inside the same advance to 25. This works
    // only if the clock stands at 10 while the callback runs; if it jumped to 25 first, the inner
    // timer would be due at 30.
    clock.startTimer(Milliseconds(10), [&] {
        fired.push_back(10);
        clock.startTimer(Milliseconds(5), [&] { fired.push_back(15); });
    });
    clock.cancelTimer(cancelled);
    const QDateTime start = clock.now();
    clock.advance(Milliseconds(25));
    EXPECT_EQ(fired, (std::vector<int>{10, 15}));
    // Brings the clock to exactly 30, so a timer due at that very moment counts as due.
    clock.advance(Milliseconds(5));
    EXPECT_EQ(fired, (std::vector<int>{10, 15, 30}));
    EXPECT_EQ(start.msecsTo(clock.now()), 30);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ClockTest, SleepOnManualClockCompletesWhenAdvanced)
{
    ManualClock clock;
    bool done = false;
    // The clock and the flag come in as parameters, whose references the coroutine frame keeps;
    // captures would live in the lambda object instead.
    auto sleeper = [](ManualClock &c, bool &flag) -> QCoro::Task<void> {
        co_await c.sleep(Milliseconds(1000));
        flag = true;
    };
    auto task = sleeper(clock, done);
    clock.advance(Milliseconds(999));
    EXPECT_FALSE(done);
    // No event loop runs here, so the sleeper must resume inside advance itself.
    clock.advance(Milliseconds(1));
    EXPECT_TRUE(done);
}

} // namespace
} // namespace tavrolo::runtime
