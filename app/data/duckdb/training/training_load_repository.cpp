#include "data/duckdb/training/training_load_repository.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/sample_store_error.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QDate>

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

/// Each sample counts for its own local day: its instant plus the zone's offset at that
/// instant, in whole days since the epoch. A session's effort score is cumulative within a lap
/// and restarts at the next lap, so each sample adds what the score rose since the session's
/// previous sample (a whole restarted value after a drop): a day gets exactly the effort made
/// on it, and a session's days add up to its total. The previous sample may lie before the
/// range. Only the number of offset changes shapes the text; every value is bound ($1, $2 the
/// bounds, then the segments).
std::string dailyEffortsSql(std::size_t transitions)
{
    std::string offset = "$3";
    if (transitions > 0) {
        offset = "CASE";
        std::size_t parameter = 3;
        for (std::size_t i = 0; i < transitions; ++i) {
            offset += " WHEN timestamp < $" + std::to_string(parameter++);
            offset += " THEN $" + std::to_string(parameter++);
        }
        offset += " ELSE $" + std::to_string(parameter) + " END";
    }
    return "WITH scored AS ("
           " SELECT timestamp, CAST(effort_score AS DOUBLE) AS score,"
           " lag(CAST(effort_score AS DOUBLE)) OVER"
           " (PARTITION BY duckdb_session_id ORDER BY timestamp) AS previous"
           " FROM training_samples"
           " WHERE effort_score IS NOT NULL AND timestamp <= $2 AND duckdb_session_id IN"
           " (SELECT duckdb_session_id FROM training_samples"
           " WHERE timestamp >= $1 AND timestamp <= $2 AND effort_score IS NOT NULL))"
           " SELECT (epoch_us(timestamp) + "
           + offset
           + ") // 86400000000 AS day,"
             " sum(CASE WHEN previous IS NULL OR score < previous THEN score"
             " ELSE score - previous END) AS total"
             " FROM scored WHERE timestamp >= $1 GROUP BY day";
}

DateTime localMidnight(std::int64_t daysSinceEpoch)
{
    const QDate date = QDate(1970, 1, 1).addDays(daysSinceEpoch);
    return DateTime::local(date.year(), date.month(), date.day());
}

DailyEfforts queryDailyEfforts(Connection &connection, std::int64_t startUs, std::int64_t endUs)
{
    const OffsetSegments segments = offsetSegments(startUs, endUs);
    const std::string sql = dailyEffortsSql(segments.transitionsUs.size());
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
