#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tavrolo::testing {

class TaskTimeout final : public std::runtime_error
{
public:
    TaskTimeout()
        : std::runtime_error("task did not finish in time")
    {}
};

namespace detail {
template<typename T>
QCoro::Task<void>
capture(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error, bool &done)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline QCoro::Task<void> capture(QCoro::Task<void> task, std::exception_ptr &error, bool &done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

/// Sleeps in the event loop until `done`: polling it instead would take a core from the worker
/// threads the task waits on. The ticker bounds each sleep, so the timeout is still noticed when
/// the task never posts an event.
inline void spinUntil(const bool &done, std::chrono::milliseconds timeout)
{
    QTimer ticker;
    ticker.start(std::chrono::milliseconds(20));
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done) {
        if (elapsed.elapsed() > timeout.count())
            throw TaskTimeout();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}
} // namespace detail

/// Sleeps in the event loop until `done`, calling `between` after each wake while it is not
/// (a test moves its manual clock on there); a 5 ms ticker wakes the loop, which would otherwise
/// sleep until the task posts an event. Throws TaskTimeout after `timeout`.
inline void spinUntilCalling(const bool &done,
                             const std::function<void()> &between,
                             std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    QTimer ticker;
    ticker.start(std::chrono::milliseconds(5));
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done) {
        if (elapsed.elapsed() > timeout.count())
            throw TaskTimeout();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!done)
            between();
    }
}

/// Runs the event loop until the task finishes (tests only); rethrows what the task threw.
template<typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = detail::capture(std::move(task), result, error, done);
    detail::spinUntil(done, timeout);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<void> task,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    std::exception_ptr error;
    bool done = false;
    auto runner = detail::capture(std::move(task), error, done);
    detail::spinUntil(done, timeout);
    if (error)
        std::rethrow_exception(error);
}

} // namespace tavrolo::testing
