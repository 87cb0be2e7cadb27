#include "data/duckdb/training/training_load_repository.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/sample_store_error.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <functional>
#include <vector>

namespace tavrolo::samplestore {

namespace {

// Each sample is assigned to the local day whose midnight (as a UTC instant, one per day and
// DST-correct) last precedes it. Within one session and day, the effort score restarts at
// every lap, so the session's effort is the sum of the values where the series ends or drops.
constexpr const char *dailyEffortsSql = R"sql(
WITH days AS (SELECT unnest(?::TIMESTAMP[]) AS day_start),
scores AS (
    SELECT d.day_start,
           ts.effort_score,
           lead(ts.effort_score) OVER (
               PARTITION BY ts.duckdb_session_id, d.day_start ORDER BY ts.timestamp
           ) AS next_score
    FROM training_samples ts
    ASOF JOIN days d ON ts.timestamp >= d.day_start
    WHERE ts.timestamp >= ? AND ts.timestamp <= ? AND ts.effort_score IS NOT NULL
)
SELECT day_start, sum(effort_score) AS total_effort
FROM scores
WHERE next_score IS NULL OR next_score < effort_score
GROUP BY day_start
ORDER BY day_start
)sql";

/// The UTC instants of the local midnights from the start's day to the end's day.
std::vector<std::int64_t> localMidnights(const common::DateTime &start, const common::DateTime &end)
{
    std::vector<std::int64_t> midnights;
    const common::DateTime first = start.toLocal().startOfDay();
    for (int day = 0;; ++day) {
        const common::DateTime midnight = first.addCalendarDays(day);
        if (midnight > end)
            break;
        midnights.push_back(midnight.microsecondsSinceEpoch());
    }
    return midnights;
}

DailyEfforts queryDailyEfforts(Connection &connection,
                               const std::vector<std::int64_t> &midnights,
                               std::int64_t startUs,
                               std::int64_t endUs)
{
    PreparedStatement statement = connection.prepare(dailyEffortsSql);
    statement.bindTimestampList(1, midnights).bindTimestamp(2, startUs).bindTimestamp(3, endUs);
    QueryResult result = statement.execute();
    DailyEfforts efforts;
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const ColumnView days = chunk.column(0);
        const ColumnView totals = chunk.column(1);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            if (days.isNull(row) || totals.isNull(row))
                continue;
            const auto day = common::DateTime::fromMicrosecondsSinceEpoch(days.timestampAt(row));
            efforts[day] = totals.numberAt(row);
        }
    }
    return efforts;
}

std::function<DailyEfforts(Connection &)>
dailyEffortsJob(std::vector<std::int64_t> midnights, std::int64_t startUs, std::int64_t endUs)
{
    return [midnights = std::move(midnights), startUs, endUs](Connection &connection) {
        return queryDailyEfforts(connection, midnights, startUs, endUs);
    };
}

} // namespace

QCoro::Task<DailyEfforts> TrainingLoadRepository::getDailyEfforts(common::DateTime startDate,
                                                                  common::DateTime endDate) const
{
    // Held here: the repository may be a temporary of the caller's expression.
    const std::shared_ptr<AbstractDuckDbService> service = m_service;
    if (!service || !service->isInitialized())
        throw SampleStoreStateError("DuckDB is not initialized");
    if (endDate < startDate)
        co_return DailyEfforts{};
    const std::vector<std::int64_t> midnights = localMidnights(startDate, endDate);
    const std::int64_t startUs = startDate.microsecondsSinceEpoch();
    const std::int64_t endUs = endDate.microsecondsSinceEpoch();
    try {
        co_return co_await service->executeWithConnection(
            dailyEffortsJob(midnights, startUs, endUs));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to get daily efforts from DuckDB"),
                                   runtime::describeError(std::current_exception()).message);
        throw;
    }
}

} // namespace tavrolo::samplestore
