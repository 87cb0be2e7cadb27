#include "runtime/turn_queue.h"

#include <utility>

namespace tavrolo::runtime {

TurnQueue::TurnQueue(QObject *parent)
    : QObject(parent)
{
    // A zero-interval timer rather than queued calls: posted events all run in one pass of the
    // loop, where a timer started again from its own timeout waits for the next pass.
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &TurnQueue::takeTurn);
}

TurnQueue::~TurnQueue()
{
    releaseAll();
}

void TurnQueue::Turn::await_suspend(std::coroutine_handle<> waiter) const
{
    queue->m_waiting.push_back(waiter);
    if (!queue->m_turn.isActive()) {
        queue->m_turn.start();
    }
}

QCoro::Task<void> TurnQueue::nextTurn()
{
    co_await Turn{this};
}

void TurnQueue::takeTurn()
{
    if (m_waiting.empty()) {
        return;
    }
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    // Started first: the waiter may close the queue or queue again.
    if (!m_waiting.empty()) {
        m_turn.start();
    }
    next.resume();
}

void TurnQueue::releaseAll()
{
    m_turn.stop();
    // Each waiter goes on; a resumed one may queue again, on a queue that then holds it.
    std::deque<std::coroutine_handle<>> waiting = std::exchange(m_waiting, {});
    for (const std::coroutine_handle<> waiter : waiting) {
        waiter.resume();
    }
}

} // namespace tavrolo::runtime
