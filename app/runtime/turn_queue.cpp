#include "runtime/turn_queue.h"

#include "runtime/tasks.h"

#include <QPointer>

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
    const QPointer<TurnQueue> self(this);
    next.resume();
    // Started again once the turn is over, even when the waiter queued again meanwhile: timers
    // due together fire in the order they were started, and the next turn then comes after the
    // ones that fell due during this turn (an animation's frame, a probe's tick) instead of
    // before them, with the paint of this turn between.
    if (self && !m_waiting.empty()) {
        m_turn.start();
    }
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

QueuedCall::QueuedCall(std::shared_ptr<TurnQueue> queue, std::function<void()> call)
    : m_state(std::make_shared<State>(State{.call = std::move(call)}))
    , m_queue(std::move(queue))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [state = m_state] {
        state->waiting = false;
        const std::function<void()> call = state->call;
        call();
    });
}

QueuedCall::~QueuedCall()
{
    m_state->alive = false;
}

void QueuedCall::start()
{
    if (m_state->waiting)
        return;
    m_state->waiting = true;
    if (!m_queue) {
        m_timer.start();
        return;
    }
    fireAndForget(runOnTurn(m_queue, m_state), QStringLiteral("queued call"));
}

bool QueuedCall::isActive() const
{
    return m_state->waiting;
}

QCoro::Task<void> QueuedCall::runOnTurn(std::shared_ptr<TurnQueue> queue,
                                        std::shared_ptr<State> state)
{
    co_await queue->nextTurn();
    if (!state->alive)
        co_return;
    state->waiting = false;
    // Copied: the call may destroy its owner, and with it the state's call.
    const std::function<void()> call = state->call;
    call();
}

} // namespace tavrolo::runtime
