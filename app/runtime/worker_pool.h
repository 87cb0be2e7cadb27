#pragma once

#include "runtime/thread_priority.h"

#include <QDebug>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace tavrolo::runtime {

namespace worker_detail {

/// What a worker's call gave: its value, or what it threw.
template<typename R>
struct Outcome
{
    std::optional<R> value;
    std::exception_ptr error;
};

template<>
struct Outcome<void>
{
    std::exception_ptr error;
};

/// Calls fn(args...) and keeps what it throws. QtConcurrent hands anything but a QException
/// back as a QUnhandledException, whose text ("std::exception") says nothing of the reason.
template<typename Fn, typename... Args>
auto callKeepingError(Fn &fn, Args &...args) -> Outcome<std::invoke_result_t<Fn, Args...>>
{
    using R = std::invoke_result_t<Fn, Args...>;
    Outcome<R> outcome;
    try {
        if constexpr (std::is_void_v<R>)
            std::invoke(fn, args...);
        else
            outcome.value.emplace(std::invoke(fn, args...));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

/// The value of an outcome, or its error thrown again as it was thrown.
template<typename R>
R valueOf(Outcome<R> outcome)
{
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<R>)
        return std::move(*outcome.value);
}

} // namespace worker_detail

/// The pool of 4 background workers for CPU work, each at a background thread's priority (see
/// runAsBackgroundThread). Only copied values cross threads: pass arguments by value and
/// return values, never pointers into GUI-thread state.
class WorkerPool final
{
public:
    static constexpr int workerCount = 4;

    WorkerPool();
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    /// Runs fn(args...) on a worker and completes with its result; what fn throws is thrown
    /// here as it was thrown there. After shutdown(), or when the pool cannot take the work, it
    /// runs inline on the caller's thread with a warning.
    template<typename Fn, typename... Args>
    auto run(Fn fn, Args... args) -> QCoro::Task<std::invoke_result_t<Fn, Args...>>
    {
        using R = std::invoke_result_t<Fn, Args...>;
        if (!isRunning()) {
            warnInline();
            co_return std::invoke(fn, args...);
        }
        auto work = [fn = std::move(fn)](Args... moved) mutable {
            // Workers give way to the window's thread when both wait for a processor.
            runAsBackgroundThread();
            return worker_detail::callKeepingError(fn, moved...);
        };
        auto running = QtConcurrent::run(m_pool.get(), std::move(work), std::move(args)...);
        worker_detail::Outcome<R> outcome = co_await std::move(running);
        co_return worker_detail::valueOf(std::move(outcome));
    }

    [[nodiscard]] bool isRunning() const { return m_running; }

    /// Waits for running work and refuses further work (it then runs inline).
    void shutdown();

private:
    static void warnInline();

    std::unique_ptr<QThreadPool> m_pool;
    bool m_running = true;
};

/// fn(args...) on the pool, or on the caller's thread without one.
template<typename Fn, typename... Args>
auto runOnPool(std::shared_ptr<WorkerPool> pool, Fn fn, Args... args)
    -> QCoro::Task<std::invoke_result_t<Fn, Args...>>
{
    if (!pool)
        co_return std::invoke(fn, std::move(args)...);
    co_return co_await pool->run(std::move(fn), std::move(args)...);
}

/// fn(item) for every item, in up to workerCount slices side by side on the pool, or one after
/// the other on the caller's thread without a running pool; the results in the items' order.
/// fn is copied into each slice and must be safe to call from any thread.
template<typename T, typename Fn>
auto mapInSlices(std::shared_ptr<WorkerPool> pool, std::vector<T> items, Fn fn)
    -> QCoro::Task<std::vector<std::invoke_result_t<Fn &, const T &>>>
{
    using Result = std::invoke_result_t<Fn &, const T &>;
    const std::size_t count = items.size();
    const std::size_t slices =
        pool && pool->isRunning() ? std::min<std::size_t>(count, WorkerPool::workerCount) : 1;
    std::vector<Result> results;
    results.reserve(count);
    if (slices <= 1) {
        for (const T &item : items)
            results.push_back(fn(item));
        co_return results;
    }
    const auto shared = std::make_shared<const std::vector<T>>(std::move(items));
    std::vector<QCoro::Task<std::vector<Result>>> tasks;
    for (std::size_t slice = 0; slice < slices; ++slice) {
        const std::size_t begin = count * slice / slices;
        const std::size_t end = count * (slice + 1) / slices;
        tasks.push_back(pool->run([shared, fn, begin, end]() mutable {
            std::vector<Result> part;
            part.reserve(end - begin);
            for (std::size_t i = begin; i < end; ++i)
                part.push_back(fn((*shared)[i]));
            return part;
        }));
    }
    for (auto &task : tasks) {
        std::vector<Result> part = co_await std::move(task);
        std::move(part.begin(), part.end(), std::back_inserter(results));
    }
    co_return results;
}

} // namespace tavrolo::runtime
