#pragma once

#include "common/result.h"
#include "data/storage/file_system_error.h"
#include "data/storage/internal/await_future.h"

#include <QFuture>

#include <functional>

namespace tavrolo::storage::internal {

struct RetryPolicy
{
    int attempts = 3;
    runtime::Milliseconds attemptLimit{5000};
    /// The wait before attempt n + 1 is n times this.
    runtime::Milliseconds backoffStep{250};
};

/// Runs a file operation, retrying time-outs (the platform's code, "timed out" in the message,
/// or an attempt past its time limit) with growing waits. Other failures end it at once.
template<typename T>
QCoro::Task<FileResult<T>> fileOperationWithRetry(std::function<QFuture<FileResult<T>>()> operation,
                                                  QString path,
                                                  std::shared_ptr<runtime::Clock> clock,
                                                  RetryPolicy policy = {})
{
    FileSystemError lastError;
    for (int attempt = 1; attempt <= policy.attempts; ++attempt) {
        if (attempt > 1) {
            co_await clock->sleep(policy.backoffStep * (attempt - 1));
        }
        auto attemptTask = awaitFutureWithin(operation(), clock, policy.attemptLimit);
        auto outcome = co_await std::move(attemptTask);
        if (!outcome) {
            lastError =
                FileSystemError::timedOut(path, static_cast<int>(policy.attemptLimit.count()));
            continue;
        }
        if (outcome->isSuccess() || !isRetryableFileSystemError(outcome->error())) {
            co_return std::move(*outcome);
        }
        lastError = outcome->error();
    }
    co_return common::Failure{lastError};
}

} // namespace tavrolo::storage::internal
