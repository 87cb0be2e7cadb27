/*
 * Covers a value that can be set once and awaited by several coroutines. Whichever comes first, a
 * set() or the clock's time-out, settles the shot; that drops the timer, runs the clean-ups once
 * and wakes the waiters from the event loop, so the tests must turn the loop before they look at
 * results.
 */
#include "runtime/one_shot.h"

#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/event_turns.h"

#include <gtest/gtest.h>

namespace tavrolo::runtime {
namespace {

using Shot = OneShot<QString>;

// Takes the shot by value so that the suspended coroutine keeps it alive; the list is a bare
// pointer and must outlive the task.
QCoro::Task<void> awaitInto(std::shared_ptr<Shot> shot, std::vector<QString> *seen)
{
    seen->push_back(co_await Shot::wait(std::move(shot)));
}

TEST(OneShotTest, TheFirstCompletionWinsAndWaitersResumeOnALaterTurn)
{
    auto shot = std::make_shared<Shot>();
    std::vector<QString> seen;
    auto first = awaitInto(shot, &seen);
    auto second = awaitInto(shot, &seen);
    EXPECT_TRUE(shot->set(QStringLiteral("signal")));
    EXPECT_FALSE(shot->set(QStringLiteral("cancel")));
    EXPECT_TRUE(seen.empty()) << "no waiter runs inside set()";
    testing::settleEvents();
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("signal"), QStringLiteral("signal")}));
    // A late waiter gets the value at once.
    EXPECT_EQ(testing::awaitTask([](std::shared_ptr<Shot> s) -> QCoro::Task<QString> {
                  // The shot comes in as a parameter because a coroutine's frame keeps its
                  // parameters but not its lambda's captures.
                  co_return co_await Shot::wait(std::move(s));
              }(shot)),
              QStringLiteral("signal"));
}

TEST(OneShotTest, TheClockTimesOutAnUnsetShotAndSettlingDropsTimerAndCleanUps)
{
    auto clock = std::make_shared<ManualClock>();
    auto timedOut = std::make_shared<Shot>();
    Shot::timeOutAfter(timedOut, clock, Milliseconds(300'000), QStringLiteral("timeout"));
    int cleanUps = 0;
    timedOut->onSettled([&cleanUps] { ++cleanUps; });
    clock->advance(Milliseconds(299'999));
    EXPECT_FALSE(timedOut->isSet());
    clock->advance(Milliseconds(1));
    ASSERT_TRUE(timedOut->isSet());
    EXPECT_EQ(cleanUps, 1);
    EXPECT_FALSE(timedOut->set(QStringLiteral("late signal")));
    EXPECT_EQ(cleanUps, 1);

    // Settled first: the timer is gone and firing nothing later.
    auto answered = std::make_shared<Shot>();
    Shot::timeOutAfter(answered, clock, Milliseconds(1000), QStringLiteral("timeout"));
    // One, not two: the timer of the first shot has already fired and left the clock.
    EXPECT_EQ(clock->pendingTimers(), 1);
    answered->set(QStringLiteral("signal"));
    EXPECT_EQ(clock->pendingTimers(), 0);

    // A shot dropped unset still runs its clean-ups, so no connection outlives it.
    int dropped = 0;
    {
        Shot unset;
        unset.onSettled([&dropped] { ++dropped; });
    }
    EXPECT_EQ(dropped, 1);
}

} // namespace
} // namespace tavrolo::runtime
