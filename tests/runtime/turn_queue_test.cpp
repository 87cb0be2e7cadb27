#include "runtime/turn_queue.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

// A timer that falls due during a turn (an animation's next frame) fires before the next turn,
// not after it.
TEST(TurnQueueTest, ATimerDueDuringATurnFiresBeforeTheNextTurn)
{
    TurnQueue queue;
    std::vector<int> resumed;
    QTimer frame;
    frame.setSingleShot(true);
    frame.setInterval(0);
    QObject::connect(&frame, &QTimer::timeout, [&resumed] { resumed.push_back(0); });
    const auto startFrameThenNote =
        [](TurnQueue &turns, QTimer &timer, std::vector<int> &notes) -> QCoro::Task<void> {
        co_await turns.nextTurn();
        timer.start();
        notes.push_back(1);
    };
    auto first = startFrameThenNote(queue, frame, resumed);
    auto second = waitThenNote(queue, resumed, 2);
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(resumed, (std::vector<int>{1, 0, 2}));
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

// A queued call waits behind the waiters queued before it and takes a pass of its own; started
// again while it waits it still runs once.
TEST(TurnQueueTest, AQueuedCallTakesATurnOfItsOwnInLine)
{
    const auto queue = std::make_shared<TurnQueue>();
    std::vector<int> resumed;
    QueuedCall call(queue, [&resumed] { resumed.push_back(0); });
    auto first = waitThenNote(*queue, resumed, 1);
    call.start();
    call.start();
    EXPECT_TRUE(call.isActive());
    auto second = waitThenNote(*queue, resumed, 2);

    const std::vector<std::vector<int>> afterEachTurn{{1}, {1, 0}, {1, 0, 2}, {1, 0, 2}};
    for (const auto &expected : afterEachTurn) {
        QCoreApplication::processEvents();
        EXPECT_EQ(resumed, expected);
    }
    EXPECT_FALSE(call.isActive());
    // Started again from its own run, it takes a later turn.
    call.start();
    QCoreApplication::processEvents();
    EXPECT_EQ(resumed, (std::vector<int>{1, 0, 2, 0}));
}

// A call whose owner is gone before its turn does not run; without a queue a call runs on the
// next pass of the loop.
TEST(TurnQueueTest, AQueuedCallRunsOnlyWhileItsOwnerLives)
{
    for (const bool withQueue : {true, false}) {
        SCOPED_TRACE(withQueue ? "with a queue" : "without a queue");
        const auto queue = withQueue ? std::make_shared<TurnQueue>() : nullptr;
        int runs = 0;
        auto gone = std::make_optional<QueuedCall>(queue, [&runs] { ++runs; });
        gone->start();
        gone.reset();
        QueuedCall kept(queue, [&runs] { runs += 10; });
        kept.start();
        EXPECT_EQ(runs, 0);
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        EXPECT_EQ(runs, 10);
    }
}

} // namespace
} // namespace tavrolo::runtime
