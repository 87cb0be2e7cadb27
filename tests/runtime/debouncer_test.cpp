/*
 * Drives a debouncer with a manual clock, so delays pass only when a test calls advance() and
 * nothing really waits. Actions append numbers to a shared list, which shows both which ones ran
 * and in what order.
 */
#include "runtime/debouncer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace tavrolo::runtime {
namespace {

using std::chrono::milliseconds;

class DebouncerTest : public ::testing::Test
{
protected:
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    std::vector<int> m_ran;
};

TEST_F(DebouncerTest, RunsOnlyTheLastActionOnceTheDelayPassedWithoutANewerOne)
{
    Debouncer debouncer(milliseconds(150), m_clock);
    debouncer.run([this] { m_ran.push_back(1); });
    m_clock->advance(milliseconds(100));
    // Restarts the full delay at 100 ms: the first action would have run at 150 ms, the second is
    // due at 250 ms, and the next advance stops at 249 ms.
    debouncer.run([this] { m_ran.push_back(2); });
    m_clock->advance(milliseconds(149));
    EXPECT_TRUE(m_ran.empty());
    EXPECT_TRUE(debouncer.isPending());
    m_clock->advance(milliseconds(1));
    EXPECT_EQ(m_ran, std::vector<int>{2});
    EXPECT_FALSE(debouncer.isPending());
    m_clock->advance(milliseconds(1000));
    EXPECT_EQ(m_ran, std::vector<int>{2});
}

TEST_F(DebouncerTest, CancelAndDestructionDropThePendingAction)
{
    {
        Debouncer debouncer(milliseconds(150), m_clock);
        debouncer.run([this] { m_ran.push_back(1); });
        debouncer.cancel();
        EXPECT_FALSE(debouncer.isPending());
        debouncer.run([this] { m_ran.push_back(2); });
    }
    // The destructor must take its timer off the clock, since the clock lives on in the fixture.
    EXPECT_EQ(m_clock->pendingTimers(), 0);
    m_clock->advance(milliseconds(500));
    EXPECT_TRUE(m_ran.empty());
}

TEST_F(DebouncerTest, CanBeRestartedFromItsOwnAction)
{
    Debouncer debouncer(milliseconds(10), m_clock);
    debouncer.run([&] {
        m_ran.push_back(1);
        // The new run has to survive the end of the action that made it: clearing the pending
        // state after the action instead of before would lose it.
        debouncer.run([this] { m_ran.push_back(2); });
    });
    m_clock->advance(milliseconds(10));
    EXPECT_TRUE(debouncer.isPending());
    m_clock->advance(milliseconds(10));
    EXPECT_EQ(m_ran, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace tavrolo::runtime
