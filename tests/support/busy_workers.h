#pragma once

#include "runtime/worker_pool.h"
#include "support/await_task.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::testing {

/// Holds every worker of the pool until released, at the latest when it goes: work handed to
/// the pool meanwhile waits behind it.
class BusyWorkers
{
public:
    explicit BusyWorkers(runtime::WorkerPool &pool)
    {
        for (int i = 0; i < runtime::WorkerPool::workerCount; ++i) {
            m_work.push_back(pool.run([released = m_released] {
                released.wait();
                return 0;
            }));
        }
    }

    ~BusyWorkers() { release(); }

    BusyWorkers(const BusyWorkers &) = delete;
    BusyWorkers &operator=(const BusyWorkers &) = delete;

    void release()
    {
        if (m_work.empty()) {
            return;
        }
        m_release.set_value();
        for (auto &work : m_work) {
            tavrolo::testing::awaitTask(std::move(work));
        }
        m_work.clear();
    }

private:
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    std::vector<QCoro::Task<int>> m_work;
};

/// What a task gave that was started while every worker was busy.
template<typename T>
struct RunOnBusyWorkers
{
    /// It ended within half a second while the workers were still held.
    bool endedWhileBusy = false;
    std::optional<T> result;
    std::exception_ptr error;
};

/// Starts the task while the workers are busy, gives it half a second to end, then releases
/// them and waits for its end.
template<typename T>
RunOnBusyWorkers<T> runOnBusyWorkers(BusyWorkers &busy, QCoro::Task<T> task)
{
    RunOnBusyWorkers<T> run;
    bool done = false;
    auto running = detail::capture(std::move(task), run.result, run.error, done);
    try {
        detail::spinUntil(done, std::chrono::milliseconds(500));
        run.endedWhileBusy = true;
    } catch (const TaskTimeout &) {
    }
    busy.release();
    detail::spinUntil(done, std::chrono::seconds(30));
    return run;
}

} // namespace tavrolo::testing
