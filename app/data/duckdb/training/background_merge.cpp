/*
 * Runs one merge turn on its own thread and connection and brings the outcome back to the store's
 * thread. The fields are filled before the thread starts, the ended flag is raised as its last
 * step, and finish joins before it reads the error and the log. This order takes the place of a
 * lock.
 */
#include "data/duckdb/training/background_merge.h"

#include "data/duckdb/duckdb_connection.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <utility>

namespace tavrolo::samplestore {

BackgroundMerge::BackgroundMerge(const Database &database)
    : m_connection(std::make_unique<Connection>(database))
{
    m_connection->setLog(&m_log);
}

BackgroundMerge::~BackgroundMerge()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool BackgroundMerge::writes(std::int64_t storeId) const
{
    return started() && std::binary_search(m_storeIds.begin(), m_storeIds.end(), storeId);
}

void BackgroundMerge::start(StagedMergeTurn turn)
{
    m_storeIds.clear();
    for (const StagedRowsFile::Entry &entry : turn.staged) {
        m_storeIds.push_back(entry.storeId);
    }
    // writes() does a binary search, which needs sorted ids.
    std::sort(m_storeIds.begin(), m_storeIds.end());
    m_lastSeq = turn.lastSeq();
    m_error = nullptr;
    m_ended.store(false, std::memory_order_release);
    m_thread = std::thread([this, owned = std::move(turn)]() { run(owned); });
}

void BackgroundMerge::run(const StagedMergeTurn &turn) noexcept
{
    try {
        writeMergeTurn(*m_connection, turn);
    } catch (...) {
        // An exception leaving this noexcept function would terminate the process, so it is kept
        // for finish to log.
        m_error = std::current_exception();
    }
    m_ended.store(true, std::memory_order_release);
}

void BackgroundMerge::finish(Connection &connection)
{
    if (!m_thread.joinable()) {
        return;
    }
    m_thread.join();
    m_storeIds.clear();
    m_log.appendTo(connection.log());
    if (m_error) {
        connection.log().error(
            QStringLiteral("Failed to merge saved training samples into their table"),
            runtime::describeError(std::exchange(m_error, nullptr)).message);
        return;
    }
    // Reached only without an error; after a failure the staged rows must remain for a later
    // merge.
    forgetMergedRows(connection, m_lastSeq);
}

void finishBackgroundMerge(Connection &connection)
{
    if (BackgroundMerge *merge = connection.backgroundMerge()) {
        merge->finish(connection);
    }
}

} // namespace tavrolo::samplestore
