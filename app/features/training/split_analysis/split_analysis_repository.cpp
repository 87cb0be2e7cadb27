#include "features/training/split_analysis/split_analysis_repository.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <set>
#include <string>

namespace tavrolo::split_analysis {

namespace {

using samplestore::Connection;

// The end of both split statements: each session's numbered samples cut into their halves,
// and the first half beside the second.
const std::string halvesAndTheirPairSql = R"(), halves AS (
    SELECT session_id, position <= total / 2.0 AS is_first,
           epoch_us(MAX(timestamp)) - epoch_us(MIN(timestamp)) AS span_us,
           AVG(speed) AS avg_speed
    FROM numbered
    GROUP BY session_id, is_first
)
SELECT f.session_id, f.span_us, s.span_us, f.avg_speed, s.avg_speed
FROM halves f
INNER JOIN halves s ON f.session_id = s.session_id AND f.is_first AND NOT s.is_first
)";

/// Per session: the samples numbered in time order; those up to half the count (real
/// division, so an odd middle sample goes to the second half) form the first half. One row
/// per session that has both halves. The ids are one bound list.
const std::string splitSql = R"(
WITH numbered AS (
    SELECT sm.sqlite_session_id AS session_id, ts.timestamp, ts.speed,
           ROW_NUMBER() OVER (PARTITION BY sm.sqlite_session_id ORDER BY ts.timestamp) AS position,
           COUNT(*) OVER (PARTITION BY sm.sqlite_session_id) AS total
    FROM training_samples ts
    INNER JOIN session_mapping sm ON ts.duckdb_session_id = sm.duckdb_session_id
    WHERE list_contains(?, sm.sqlite_session_id)
)" + halvesAndTheirPairSql;

/// The same halves over the samples stamped within each session's own span: a recording
/// that ran on long after its session ended counts only what the session covers. The three
/// lists (ids, first and last instants) are bound side by side.
const std::string windowedSplitSql = R"(
WITH spans AS (
    SELECT unnest(?) AS session_id, unnest(?) AS span_start, unnest(?) AS span_end
), numbered AS (
    SELECT sm.sqlite_session_id AS session_id, ts.timestamp, ts.speed,
           ROW_NUMBER() OVER (PARTITION BY sm.sqlite_session_id ORDER BY ts.timestamp) AS position,
           COUNT(*) OVER (PARTITION BY sm.sqlite_session_id) AS total
    FROM training_samples ts
    INNER JOIN session_mapping sm ON ts.duckdb_session_id = sm.duckdb_session_id
    INNER JOIN spans sp ON sp.session_id = sm.sqlite_session_id
    WHERE ts.timestamp BETWEEN sp.span_start AND sp.span_end
)" + halvesAndTheirPairSql;

std::optional<double> secondsAt(const samplestore::ColumnView &column, std::size_t row)
{
    if (column.isNull(row)) {
        return std::nullopt;
    }
    return static_cast<double>(column.int64At(row)) / 1'000'000.0;
}

std::optional<double> numberAt(const samplestore::ColumnView &column, std::size_t row)
{
    if (column.isNull(row)) {
        return std::nullopt;
    }
    return column.numberAt(row);
}

std::map<QString, SplitAnalysis> splitsOf(samplestore::QueryResult result)
{
    std::map<QString, SplitAnalysis> splits;
    for (auto chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const auto ids = chunk.column(0);
        const auto firstSpans = chunk.column(1);
        const auto secondSpans = chunk.column(2);
        const auto firstSpeeds = chunk.column(3);
        const auto secondSpeeds = chunk.column(4);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            if (ids.isNull(row)) {
                continue;
            }
            const auto text = ids.textAt(row);
            const QString id = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            const SplitHalves halves{secondsAt(firstSpans, row),
                                     secondsAt(secondSpans, row),
                                     numberAt(firstSpeeds, row),
                                     numberAt(secondSpeeds, row)};
            if (auto split = splitAnalysisFromHalves(id, halves)) {
                splits.insert_or_assign(id, std::move(*split));
            }
        }
    }
    return splits;
}

std::map<QString, SplitAnalysis> querySplits(Connection &connection,
                                             const std::vector<QString> &sessionIds)
{
    samplestore::PreparedStatement statement = connection.prepare(splitSql.c_str());
    statement.bindTextList(1, sessionIds);
    return splitsOf(statement.execute());
}

std::map<QString, SplitAnalysis> queryWindowedSplits(Connection &connection,
                                                     const std::vector<SplitWindow> &windows)
{
    std::vector<QString> ids;
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> ends;
    for (const SplitWindow &window : windows) {
        ids.push_back(window.sessionId);
        starts.push_back(window.startUs);
        ends.push_back(window.endUs);
    }
    samplestore::PreparedStatement statement = connection.prepare(windowedSplitSql.c_str());
    statement.bindTextList(1, ids).bindTimestampList(2, starts).bindTimestampList(3, ends);
    return splitsOf(statement.execute());
}

using SplitsJob = std::function<std::map<QString, SplitAnalysis>(Connection &)>;

SplitsJob splitsJob(std::vector<QString> sessionIds)
{
    return [sessionIds = std::move(sessionIds)](Connection &connection) {
        return querySplits(connection, sessionIds);
    };
}

SplitsJob windowedSplitsJob(std::vector<SplitWindow> windows)
{
    return [windows = std::move(windows)](Connection &connection) {
        return queryWindowedSplits(connection, windows);
    };
}

QString describeCurrentError()
{
    return runtime::describeError(std::current_exception()).message;
}

QString manySessionsFailure()
{
    return QStringLiteral("Failed to get split analysis for sessions");
}

// The items in their order, only the first of each session.
template<typename Item, typename SessionOf>
std::vector<Item> firstPerSession(std::vector<Item> items, SessionOf sessionOf)
{
    std::vector<Item> unique;
    std::set<QString> seen;
    for (auto &item : items) {
        if (seen.insert(sessionOf(item)).second)
            unique.push_back(std::move(item));
    }
    return unique;
}

// The job's splits; none without an open store, and none, logged with `failure`, when the job
// fails. Takes the store by value: the repository may be a temporary of the caller's
// expression.
QCoro::Task<std::map<QString, SplitAnalysis>> readSplits(
    std::shared_ptr<samplestore::AbstractDuckDbService> store, SplitsJob job, QString failure)
{
    if (!store || !store->isInitialized()) {
        co_return std::map<QString, SplitAnalysis>{};
    }
    try {
        co_return co_await store->executeWithConnection(std::move(job));
    } catch (...) {
        logging::getLogger().error(failure, describeCurrentError());
    }
    co_return std::map<QString, SplitAnalysis>{};
}

// The session's split among those read, if one was.
std::optional<SplitAnalysis> splitOf(const std::map<QString, SplitAnalysis> &splits,
                                     const QString &sessionId)
{
    const auto it = splits.find(sessionId);
    if (it == splits.end())
        return std::nullopt;
    return it->second;
}

} // namespace

SplitAnalysisRepository::SplitAnalysisRepository(
    std::shared_ptr<samplestore::AbstractDuckDbService> store)
    : m_store(std::move(store))
{}

QCoro::Task<std::optional<SplitAnalysis>>
SplitAnalysisRepository::getSplitForSession(QString sessionId) const
{
    // A named job: g++ 12 mishandles braced temporaries inside a co_await expression.
    SplitsJob job = splitsJob(std::vector<QString>(1, sessionId));
    const std::map<QString, SplitAnalysis> splits = co_await readSplits(
        m_store,
        std::move(job),
        QStringLiteral("Failed to get split analysis for session ") + sessionId);
    co_return splitOf(splits, sessionId);
}

QCoro::Task<std::map<QString, SplitAnalysis>>
SplitAnalysisRepository::getSplitsForSessions(std::vector<QString> sessionIds) const
{
    if (sessionIds.empty()) {
        co_return std::map<QString, SplitAnalysis>{};
    }
    SplitsJob job = splitsJob(firstPerSession(
        std::move(sessionIds), [](const QString &id) -> const QString & { return id; }));
    co_return co_await readSplits(m_store, std::move(job), manySessionsFailure());
}

QCoro::Task<std::optional<SplitAnalysis>>
SplitAnalysisRepository::getSplitForSessionWithin(SplitWindow window) const
{
    const QString sessionId = window.sessionId;
    // Named first: g++ 12 mishandles braced temporaries inside a co_await expression.
    std::vector<SplitWindow> windows(1, std::move(window));
    std::map<QString, SplitAnalysis> splits =
        co_await getSplitsForSessionsWithin(std::move(windows));
    co_return splitOf(splits, sessionId);
}

QCoro::Task<std::map<QString, SplitAnalysis>>
SplitAnalysisRepository::getSplitsForSessionsWithin(std::vector<SplitWindow> windows) const
{
    if (windows.empty()) {
        co_return std::map<QString, SplitAnalysis>{};
    }
    SplitsJob job = windowedSplitsJob(
        firstPerSession(std::move(windows), [](const SplitWindow &window) -> const QString & {
            return window.sessionId;
        }));
    co_return co_await readSplits(m_store, std::move(job), manySessionsFailure());
}

} // namespace tavrolo::split_analysis
