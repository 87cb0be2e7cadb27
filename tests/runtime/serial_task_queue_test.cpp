#include "runtime/serial_task_queue.h"

#include "runtime/clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tavrolo::runtime {
namespace {

struct Log
{
    std::vector<std::string> lines;
};

// A step that takes `delay` of the manual clock and notes its start and end.
QCoro::Task<int> timedStep(std::shared_ptr<ManualClock> clock,
                           std::shared_ptr<Log> log,
                           std::string name,
                           Milliseconds delay,
                           bool fails)
{
    log->lines.push_back(name + " start");
    co_await clock->sleep(delay);
    log->lines.push_back(name + " end");
    if (fails)
        throw std::runtime_error(name + " failed");
    co_return static_cast<int>(delay.count());
}

QCoro::Task<void> enqueueAndNote(SerialTaskQueue &queue,
                                 std::shared_ptr<ManualClock> clock,
                                 std::shared_ptr<Log> log,
                                 std::string name,
                                 Milliseconds delay,
                                 bool fails)
{
    try {
        auto step = [=] { return timedStep(clock, log, name, delay, fails); };
        const int result = co_await queue.enqueue(step);
        log->lines.push_back(name + " gave " + std::to_string(result));
    } catch (const std::runtime_error &error) {
        log->lines.push_back(std::string("caught ") + error.what());
    }
}

void runUntilIdle(ManualClock &clock)
{
    for (int pass = 0; pass < 50; ++pass) {
        QCoreApplication::processEvents();
        clock.advance(Milliseconds{10});
    }
    QCoreApplication::processEvents();
}

// A slow step is not overtaken by a quick one behind it, a failing step passes its failure to
// its own caller only, and the step after a failure still runs.
TEST(SerialTaskQueueTest, StepsRunOneAfterAnotherAlsoPastAFailure)
{
    auto clock = std::make_shared<ManualClock>();
    auto log = std::make_shared<Log>();
    SerialTaskQueue queue;
    std::vector<QCoro::Task<void>> callers;
    callers.push_back(enqueueAndNote(queue, clock, log, "slow", Milliseconds{100}, false));
    callers.push_back(enqueueAndNote(queue, clock, log, "failing", Milliseconds{10}, true));
    callers.push_back(enqueueAndNote(queue, clock, log, "quick", Milliseconds{10}, false));
    EXPECT_TRUE(queue.isBusy());
    EXPECT_EQ(queue.waiting(), 2U);

    runUntilIdle(*clock);

    const std::vector<std::string> expected{"slow start",
                                            "slow end",
                                            "slow gave 100",
                                            "failing start",
                                            "failing end",
                                            "caught failing failed",
                                            "quick start",
                                            "quick end",
                                            "quick gave 10"};
    EXPECT_EQ(log->lines, expected);
    EXPECT_FALSE(queue.isBusy());
    EXPECT_EQ(queue.waiting(), 0U);
}

// A step enqueued while the turn is being handed on waits behind the step that was waiting.
TEST(SerialTaskQueueTest, ALateStepWaitsBehindTheOneAlreadyWaiting)
{
    auto clock = std::make_shared<ManualClock>();
    auto log = std::make_shared<Log>();
    SerialTaskQueue queue;
    std::vector<QCoro::Task<void>> callers;
    callers.push_back(enqueueAndNote(queue, clock, log, "first", Milliseconds{10}, false));
    callers.push_back(enqueueAndNote(queue, clock, log, "second", Milliseconds{10}, false));
    clock->advance(Milliseconds{10}); // first ends; the turn is handed on at the next pass
    callers.push_back(enqueueAndNote(queue, clock, log, "third", Milliseconds{0}, false));

    runUntilIdle(*clock);

    ASSERT_EQ(log->lines.size(), 9U);
    EXPECT_EQ(log->lines[3], "second start");
    EXPECT_EQ(log->lines[6], "third start");
}

} // namespace
} // namespace tavrolo::runtime
