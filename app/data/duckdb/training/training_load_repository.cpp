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
/// instant, in whole days since the epoch. One row per session and day with its effort scores
/// in time order. Only the number of offset changes shapes the text; every value is bound
/// ($1, $2 the bounds, then the segments).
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
    return "SELECT (epoch_us(timestamp) + " + offset
           + ") // 86400000000 AS day, list(effort_score ORDER BY timestamp) AS scores"
             " FROM training_samples"
             " WHERE timestamp >= $1 AND timestamp <= $2 AND effort_score IS NOT NULL"
             " GROUP BY duckdb_session_id, day";
}

/// The cumulative effort score restarts at every lap: a session's effort is the sum of the
/// values where its series drops (a new lap begins) or ends.
double sumOfLapFinals(const ColumnView &scores, duckdb_list_entry entry)
{
    double total = 0;
    const std::size_t end = entry.offset + entry.length;
    for (std::size_t i = entry.offset; i < end; ++i) {
        const double value = scores.numberAt(i);
        if (i + 1 == end || scores.numberAt(i + 1) < value) {
            total += value;
        }
    }
    return total;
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
    std::map<std::int64_t, double> totals;
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const ColumnView days = chunk.column(0);
        const ColumnView lists = chunk.column(1);
        const ColumnView scores = lists.listChild();
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            if (days.isNull(row) || lists.isNull(row)) {
                continue;
            }
            totals[days.int64At(row)] += sumOfLapFinals(scores, lists.listEntryAt(row));
        }
    }
    DailyEfforts efforts;
    for (const auto &[day, total] : totals) {
        efforts.emplace(localMidnight(day), total);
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
