#include "runtime/turn_queue.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::runtime {
namespace {

QCoro::Task<void> waitThenNote(TurnQueue &queue, std::vector<int> &resumed, int number)
{
    co_await queue.nextTurn();
    resumed.push_back(number);
}

// Waiters queued in one go each get a pass of the event loop of their own, in their order.
TEST(TurnQueueTest, WaitersGoOnOneATurnInTheirOrder)
{
    TurnQueue queue;
    std::vector<int> resumed;
    std::vector<QCoro::Task<void>> waiters;
    for (int number = 1; number <= 3; ++number) {
        waiters.push_back(waitThenNote(queue, resumed, number));
    }
    EXPECT_TRUE(resumed.empty());
    EXPECT_EQ(queue.waiting(), 3U);

    const std::vector<std::vector<int>> afterEachTurn{{1}, {1, 2}, {1, 2, 3}, {1, 2, 3}};
    for (const auto &expected : afterEachTurn) {
        QCoreApplication::processEvents();
        EXPECT_EQ(resumed, expected);
    }
    EXPECT_EQ(queue.waiting(), 0U);
}

// A closed queue (a soft restart) holds nobody back.
TEST(TurnQueueTest, ClosingLetsEveryWaiterGoOnAtOnce)
{
    TurnQueue queue;
    std::vector<int> resumed;
    auto first = waitThenNote(queue, resumed, 1);
    auto second = waitThenNote(queue, resumed, 2);
    queue.onClose();
    EXPECT_EQ(resumed, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.waiting(), 0U);
    QCoreApplication::processEvents();
    EXPECT_EQ(resumed.size(), 2U);
}

} // namespace
} // namespace tavrolo::runtime
