#pragma once

#include <QEventLoop>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace tavrolo::bench {

namespace detail {
template<typename T>
QCoro::Task<void> finish(QCoro::Task<T> task, std::optional<T> &result, QEventLoop &loop)
{
    result.emplace(co_await std::move(task));
    loop.quit();
}

inline QCoro::Task<void> finish(QCoro::Task<void> task, bool &done, QEventLoop &loop)
{
    co_await std::move(task);
    done = true;
    loop.quit();
}
} // namespace detail

/// Runs the task to its end, waiting in the event loop without spinning, so that a measured
/// time is the task's own.
template<typename T>
T blockingWait(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> result;
    auto runner = detail::finish(std::move(task), result, loop);
    if (!result)
        loop.exec();
    return std::move(*result);
}

inline void blockingWait(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    auto runner = detail::finish(std::move(task), done, loop);
    if (!done)
        loop.exec();
}

} // namespace tavrolo::bench
