#include "data/samplestore/training/training_load_repository.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/staged_training_samples.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QDate>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tavrolo::samplestore {

namespace {

using common::DateTime;

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;

/// The local zone's offset over the requested range: offsets[0] from the start, offsets[i + 1]
/// from transitions[i] on. A range rarely holds more than a few daylight-saving changes.
struct OffsetSegments
{
    std::vector<std::int64_t> transitionsUs;
    std::vector<std::int64_t> offsetsUs;
};

std::int64_t offsetUsAt(std::int64_t instantUs)
{
    const auto offset = DateTime::fromMicrosecondsSinceEpoch(instantUs).timeZoneOffset();
    return offset.count() * microsPerSecond;
}

/// The first whole second in (fromUs, toUs] whose offset differs from the one at fromUs.
std::int64_t findTransition(std::int64_t fromUs, std::int64_t toUs)
{
    const std::int64_t before = offsetUsAt(fromUs);
    std::int64_t low = fromUs / microsPerSecond;
    std::int64_t high = toUs / microsPerSecond;
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        if (offsetUsAt(middle * microsPerSecond) == before) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return high * microsPerSecond;
}

OffsetSegments offsetSegments(std::int64_t startUs, std::int64_t endUs)
{
    OffsetSegments segments;
    segments.offsetsUs.push_back(offsetUsAt(startUs));
    for (std::int64_t from = startUs; from < endUs;) {
        const std::int64_t to = std::min(from + microsPerDay, endUs);
        const std::int64_t offset = offsetUsAt(to);
        if (offset != segments.offsetsUs.back()) {
            segments.transitionsUs.push_back(findTransition(from, to));
            segments.offsetsUs.push_back(offset);
        }
        from = to;
    }
    return segments;
}

/// The zone's offset at `column` as SQL: $3 alone, or a CASE over the changes in the range ($3,
/// $4, ... alternate change instants and offsets, the last parameter the final offset).
std::string offsetSql(std::size_t transitions, const char *column)
{
    if (transitions == 0) {
        return "$3";
    }
    std::string offset = "CASE";
    std::size_t parameter = 3;
    for (std::size_t i = 0; i < transitions; ++i) {
        offset += std::string(" WHEN ") + column + " < $" + std::to_string(parameter++);
        offset += " THEN $" + std::to_string(parameter++);
    }
    return offset + " ELSE $" + std::to_string(parameter) + " END";
}

/// Whole days since the epoch of local µs, rounded down: "//" rounds towards zero, which put
/// every instant before 1970 on the day after its own.
std::string localDaySql(const std::string &localMicros)
{
    const std::string value = "(" + localMicros + ")";
    return "((" + value + " - ((" + value + " % 86400000000) + 86400000000) % 86400000000)"
           + " // 86400000000)";
}

/// Each sample counts for its own local day: its instant plus the zone's offset at that
/// instant, in whole days since the epoch. A session's effort score is cumulative within a lap
/// and restarts at the next lap, so each sample adds what the score rose since the session's
/// previous sample (a whole restarted value after a drop): a day gets exactly the effort made
/// on it, and a session's days add up to its total. The previous sample may lie before the
/// range. Only the number of offset changes shapes the text; every value is bound ($1, $2 the
/// bounds, then the segments).
///
/// The writer keeps those rises summed per session and 15 minutes (training_effort_buckets), and
/// a bucket lies within one local day when the zone's offsets and changes are whole quarter
/// hours: then a bucket whose scores all lie within the range counts whole, and only the few
/// buckets a bound cuts through read their samples (seeded with the score before the bucket).
std::string bucketedDailyEffortsSql(std::size_t transitions)
{
    return "WITH edges AS ("
           " SELECT duckdb_session_id AS id, bucket_start AS b, previous_score AS p"
           " FROM training_effort_buckets"
           " WHERE first_at <= $2 AND last_at >= $1 AND (first_at < $1 OR last_at > $2)),"
           " edge_samples AS ("
           " SELECT s.timestamp AS instant, CAST(s.effort_score AS DOUBLE) AS score,"
           " coalesce(lag(CAST(s.effort_score AS DOUBLE)) OVER"
           " (PARTITION BY e.id, e.b ORDER BY s.timestamp), e.p) AS previous"
           " FROM edges e JOIN training_samples s ON s.duckdb_session_id = e.id"
           " AND s.timestamp >= e.b AND s.timestamp < e.b + INTERVAL 15 MINUTE"
           " WHERE s.effort_score IS NOT NULL),"
           " parts AS ("
           " SELECT bucket_start AS instant, effort AS value FROM training_effort_buckets"
           " WHERE first_at >= $1 AND last_at <= $2"
           " UNION ALL"
           " SELECT instant, CASE WHEN previous IS NULL OR score < previous THEN score"
           " ELSE score - previous END FROM edge_samples WHERE instant >= $1 AND instant <= $2)"
           " SELECT "
           + localDaySql("epoch_us(instant) + " + offsetSql(transitions, "instant"))
           + " AS day, sum(value) AS total FROM parts GROUP BY day";
}

/// The same from the samples alone, for a zone whose offsets are not whole quarter hours.
std::string sampleDailyEffortsSql(std::size_t transitions)
{
    return "WITH scored AS ("
           " SELECT timestamp, CAST(effort_score AS DOUBLE) AS score,"
           " lag(CAST(effort_score AS DOUBLE)) OVER"
           " (PARTITION BY duckdb_session_id ORDER BY timestamp) AS previous"
           " FROM training_samples"
           " WHERE effort_score IS NOT NULL AND timestamp <= $2 AND duckdb_session_id IN"
           " (SELECT duckdb_session_id FROM training_samples"
           " WHERE timestamp >= $1 AND timestamp <= $2 AND effort_score IS NOT NULL))"
           " SELECT "
           + localDaySql("epoch_us(timestamp) + " + offsetSql(transitions, "timestamp"))
           + " AS day,"
             " sum(CASE WHEN previous IS NULL OR score < previous THEN score"
             " ELSE score - previous END) AS total"
             " FROM scored WHERE timestamp >= $1 GROUP BY day";
}

bool alignedToBuckets(const OffsetSegments &segments)
{
    const auto aligned = [](std::int64_t micros) { return micros % effortBucketMicros == 0; };
    return std::all_of(segments.offsetsUs.begin(), segments.offsetsUs.end(), aligned)
           && std::all_of(segments.transitionsUs.begin(), segments.transitionsUs.end(), aligned);
}

DateTime localMidnight(std::int64_t daysSinceEpoch)
{
    const QDate date = QDate(1970, 1, 1).addDays(daysSinceEpoch);
    return DateTime::local(date.year(), date.month(), date.day());
}

DailyEfforts queryDailyEfforts(Connection &connection, std::int64_t startUs, std::int64_t endUs)
{
    const OffsetSegments segments = offsetSegments(startUs, endUs);
    const std::size_t transitions = segments.transitionsUs.size();
    const std::string sql = alignedToBuckets(segments) ? bucketedDailyEffortsSql(transitions)
                                                       : sampleDailyEffortsSql(transitions);
    PreparedStatement statement = connection.prepare(sql.c_str());
    statement.bindTimestamp(1, startUs).bindTimestamp(2, endUs);
    std::size_t parameter = 3;
    for (std::size_t i = 0; i < segments.transitionsUs.size(); ++i) {
        statement.bindTimestamp(parameter++, segments.transitionsUs[i]);
        statement.bindInt64(parameter++, segments.offsetsUs[i]);
    }
    statement.bindInt64(parameter, segments.offsetsUs.back());
    QueryResult result = statement.execute();
    DailyEfforts efforts;
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const ColumnView days = chunk.column(0);
        const ColumnView totals = chunk.column(1);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            if (days.isNull(row) || totals.isNull(row)) {
                continue;
            }
            efforts.emplace(localMidnight(days.int64At(row)), totals.numberAt(row));
        }
    }
    return efforts;
}

std::function<DailyEfforts(Connection &)> dailyEffortsJob(std::int64_t startUs, std::int64_t endUs)
{
    return [startUs, endUs](Connection &connection) {
        return queryDailyEfforts(connection, startUs, endUs);
    };
}

} // namespace

QCoro::Task<DailyEfforts> TrainingLoadRepository::getDailyEfforts(DateTime startDate,
                                                                  DateTime endDate) const
{
    // Held here: the repository may be a temporary of the caller's expression.
    const std::shared_ptr<AbstractDuckDbService> service = m_service;
    if (!service || !service->isInitialized()) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
    if (endDate < startDate) {
        co_return DailyEfforts{};
    }
    try {
        co_return co_await service->executeWithConnection(
            dailyEffortsJob(startDate.microsecondsSinceEpoch(), endDate.microsecondsSinceEpoch()));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to get daily efforts from DuckDB"),
                                   runtime::describeError(std::current_exception()).message);
        throw;
    }
}

} // namespace tavrolo::samplestore
