#pragma once

#include "features/integrations/integration_services.h"
#include "features/integrations/running_syncs.h"
#include "support/await_task.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tavrolo::integrations::testing {

/// What a restart in the middle of a sync saw.
struct RestartDuringSync
{
    /// The sync reached the point the test waited for.
    bool reachedTheWait = false;
    int runningWhileSyncing = 0;
    /// The run had ended when the restart's wait completed.
    bool syncEndedFirst = false;
    std::optional<SyncOutcome> outcome;
};

namespace detail {

inline QCoro::Task<void> syncToItsEnd(std::function<QCoro::Task<SyncOutcome>()> startSync,
                                      RestartDuringSync *seen,
                                      bool *ended)
{
    auto syncing = startSync();
    seen->outcome = co_await std::move(syncing);
    *ended = true;
}

inline QCoro::Task<void>
restartAfterSync(std::shared_ptr<RunningSyncs> running, const bool *ended, RestartDuringSync *seen)
{
    auto stopped = running->cancelAllAndWait();
    co_await std::move(stopped);
    seen->syncEndedFirst = *ended;
}

} // namespace detail

/// Starts the sync, waits until `reached` holds (the sync stands at a stalled answer), then
/// restarts as the application does: cancels every run and waits for their end.
inline RestartDuringSync restartDuringSync(const std::shared_ptr<RunningSyncs> &running,
                                           std::function<QCoro::Task<SyncOutcome>()> startSync,
                                           const std::function<bool()> &reached)
{
    RestartDuringSync seen;
    bool ended = false;
    auto syncing = detail::syncToItsEnd(std::move(startSync), &seen, &ended);
    seen.reachedTheWait = reached();
    seen.runningWhileSyncing = running->runningCount();
    tavrolo::testing::awaitTask(detail::restartAfterSync(running, &ended, &seen));
    tavrolo::testing::awaitTask(std::move(syncing));
    return seen;
}

} // namespace tavrolo::integrations::testing
