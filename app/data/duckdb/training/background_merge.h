#pragma once

#include "data/duckdb/job_log.h"
#include "data/duckdb/training/staged_training_samples.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace tavrolo::samplestore {

class Connection;
class Database;

/// A merge of one turn of staged rows (see staged_training_samples.h) on a thread and a DuckDB
/// connection of its own, so that the saves that only stage rows go on while it writes. Started,
/// asked and finished on the store's thread, which alone uses the side file: the turn is read
/// from it before the merge starts and its rows are deleted from it when the merge is finished.
/// Until then they stay staged, so a job that needs them finishes the merge first.
class BackgroundMerge final
{
public:
    explicit BackgroundMerge(const Database &database);
    /// Waits for a running merge and drops its outcome: the store's mark tells the next opening
    /// whether its rows were merged.
    ~BackgroundMerge();
    BackgroundMerge(const BackgroundMerge &) = delete;
    BackgroundMerge &operator=(const BackgroundMerge &) = delete;

    /// Whether a merge was started and is not finished yet.
    [[nodiscard]] bool started() const { return m_thread.joinable(); }

    /// Whether the merge started has ended, so that finishing it does not wait.
    [[nodiscard]] bool ended() const { return m_ended.load(std::memory_order_acquire); }

    /// Whether the merge started writes the rows of the session.
    [[nodiscard]] bool writes(std::int64_t storeId) const;

    /// Starts merging the turn; a merge started before must be finished.
    void start(StagedMergeTurn turn);
    /// Waits for the merge started, if any. Merged, its rows are deleted from the side file of
    /// `connection`; failed, they stay staged and the failure is logged. Its log lines go to
    /// the connection's job.
    void finish(Connection &connection);

private:
    void run(const StagedMergeTurn &turn) noexcept;

    std::unique_ptr<Connection> m_connection;
    std::thread m_thread;
    std::atomic<bool> m_ended = false;
    // Set before the thread starts and read after it is joined.
    std::vector<std::int64_t> m_storeIds;
    std::int64_t m_lastSeq = 0;
    std::exception_ptr m_error;
    JobLog m_log;
};

/// Finishes the merge running beside the jobs of the connection, if any (BackgroundMerge).
void finishBackgroundMerge(Connection &connection);

} // namespace tavrolo::samplestore
