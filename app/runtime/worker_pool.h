#pragma once

#include <QDebug>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <type_traits>

namespace tavrolo::runtime {

/// The pool of 4 background workers for CPU work. Only copied values cross threads: pass
/// arguments by value and return values, never pointers into GUI-thread state.
class WorkerPool final
{
public:
    static constexpr int workerCount = 4;

    WorkerPool();
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    /// Runs fn(args...) on a worker and completes with its result. After shutdown(), or when
    /// the pool cannot take the work, it runs inline on the caller's thread with a warning.
    template<typename Fn, typename... Args>
    auto run(Fn fn, Args... args) -> QCoro::Task<std::invoke_result_t<Fn, Args...>>
    {
        if (!isRunning()) {
            warnInline();
            co_return std::invoke(fn, args...);
        }
        co_return co_await QtConcurrent::run(m_pool.get(), std::move(fn), std::move(args)...);
    }

    [[nodiscard]] bool isRunning() const { return m_running; }

    /// Waits for running work and refuses further work (it then runs inline).
    void shutdown();

private:
    static void warnInline();

    std::unique_ptr<QThreadPool> m_pool;
    bool m_running = true;
};

} // namespace tavrolo::runtime
