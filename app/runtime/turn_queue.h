#pragma once

#include "runtime/service_registry.h"

#include <QObject>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>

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

} // namespace tavrolo::runtime
