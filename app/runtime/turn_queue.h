#pragma once

#include "runtime/service_registry.h"

#include <QObject>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

namespace tavrolo::runtime {

/// Lets the window's thread go on with one waiter per turn of its event loop. Work that
/// arrives for many owners at once (the tiles of a dashboard whose reads end together) then
/// runs over as many passes of the loop, with paints and input in between, instead of in one.
/// GUI thread only.
class TurnQueue final : public QObject, public Lifecycle
{
    Q_OBJECT

public:
    explicit TurnQueue(QObject *parent = nullptr);
    ~TurnQueue() override;

    /// Completes on a later turn, after every waiter queued before it. Closing the queue lets
    /// every waiter go on at once.
    QCoro::Task<void> nextTurn();

    [[nodiscard]] std::size_t waiting() const { return m_waiting.size(); }

    void onClose() override { releaseAll(); }

private:
    struct Turn
    {
        TurnQueue *queue;

        [[nodiscard]] bool await_ready() const noexcept { return false; }

        void await_suspend(std::coroutine_handle<> waiter) const;

        void await_resume() const noexcept {}
    };

    void takeTurn();
    void releaseAll();

    std::deque<std::coroutine_handle<>> m_waiting;
    QTimer m_turn;
};

/// A call run on a later turn of a TurnQueue once started: it waits behind every waiter queued
/// before it, so that it shares no pass of the loop with them (a slice of a dashboard's build
/// and a tile's rows each get a frame). Starting it again while it waits changes nothing.
/// Without a queue it runs on a zero-interval timer. GUI thread only.
class QueuedCall final
{
public:
    QueuedCall(std::shared_ptr<TurnQueue> queue, std::function<void()> call);
    /// A waiting call is not run once this is gone.
    ~QueuedCall();
    QueuedCall(const QueuedCall &) = delete;
    QueuedCall &operator=(const QueuedCall &) = delete;

    void start();
    /// Whether it was started and has not run yet.
    [[nodiscard]] bool isActive() const;

private:
    struct State
    {
        std::function<void()> call;
        bool waiting = false;
        bool alive = true;
    };

    static QCoro::Task<void> runOnTurn(std::shared_ptr<TurnQueue> queue,
                                       std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    std::shared_ptr<TurnQueue> m_queue;
    QTimer m_timer;
};

} // namespace tavrolo::runtime
