#pragma once

#include "features/integrations/integration_services.h"
#include "features/integrations/running_syncs.h"
#include "support/await_task.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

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

} // namespace detail

/// Restarts as the application does: cancels every run and waits for their end. True when the
/// run that sets `ended` had ended by then (the caller keeps `ended` until this ends).
inline QCoro::Task<bool> restartSawTheEnd(std::shared_ptr<RunningSyncs> running, const bool *ended)
{
    auto stopped = running->cancelAllAndWait();
    co_await std::move(stopped);
    co_return *ended;
}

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
    seen.syncEndedFirst = tavrolo::testing::awaitTask(restartSawTheEnd(running, &ended));
    tavrolo::testing::awaitTask(std::move(syncing));
    return seen;
}

/// The sync was running at the wait, and the restart stopped it: it ended, as a failure,
/// before the restart's wait completed, and no run is left. Call under ASSERT_NO_FATAL_FAILURE.
inline void expectTheRestartFailedTheSync(const RestartDuringSync &seen,
                                          const RunningSyncs &running)
{
    ASSERT_TRUE(seen.reachedTheWait);
    EXPECT_EQ(seen.runningWhileSyncing, 1);

    EXPECT_TRUE(seen.syncEndedFirst);
    EXPECT_EQ(running.runningCount(), 0);
    ASSERT_TRUE(seen.outcome);
    EXPECT_TRUE(seen.outcome->failed);
}

} // namespace tavrolo::integrations::testing
