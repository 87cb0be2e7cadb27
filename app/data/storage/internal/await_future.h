#pragma once

#include "runtime/clock.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::storage::internal {

/// Waits for a future at most `limit` on the clock. Nothing when the limit passed first; the
/// future itself is left running and its late result is ignored.
template<typename T>
QCoro::Task<std::optional<T>> awaitFutureWithin(QFuture<T> future,
                                                std::shared_ptr<runtime::Clock> clock,
                                                runtime::Milliseconds limit)
{
    if (!future.isFinished()) {
        // One gate settled by whichever comes first: the future or the clock's timer.
        auto gate = std::make_shared<QPromise<void>>();
        gate->start();
        const auto settle = [gate] {
            if (!gate->future().isFinished()) {
                gate->finish();
            }
        };
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher, settle);
        watcher.setFuture(future);
        const int timer = clock->startTimer(limit, settle);
        co_await gate->future();
        clock->cancelTimer(timer);
    }
    if (!future.isFinished()) {
        co_return std::nullopt;
    }
    co_return future.result();
}

} // namespace tavrolo::storage::internal
