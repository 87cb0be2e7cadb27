/*
 * Lets SQL group sessions into heart-rate buckets and average their factors, then turns the rows
 * into ZoneDataPoint values. getOptimalZone and getZoneDistribution share the select and group
 * texts and differ in filter and ordering. Placeholders are matched by position, so
 * buildDateFilter and buildSqlVariables have to treat the same bounds in the same order. The
 * recent comparison and the metric source both build on getOptimalZone.
 */
#include "features/training/optimal_zone/efficiency_zone_analyzer.h"

#include "data/database/tavrolo_database.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>

namespace tavrolo::optimal_zone {

using database::ResultRow;
using database::SqlValue;

namespace {

constexpr int minimumSessions = 5;
constexpr double fullConfidenceSessions = 30.0;
constexpr std::int64_t recentSeconds = 7'776'000; // 90 days

// The bucket width 10 and the minimum count 5 are fixed parts of the text; everything else is
// bound.
const QString bucketSelect = QStringLiteral(
    "SELECT CAST(hr_average / 10 AS INTEGER) * 10 AS zone_min_bpm, "
    "CAST(hr_average / 10 AS INTEGER) * 10 + 10 AS zone_max_bpm, "
    "AVG(hr_pace_factor) AS avg_pace_factor, AVG(hr_power_factor) AS avg_power_factor, "
    "COUNT(*) AS data_point_count FROM training_sessions "
    "WHERE LOWER(type) LIKE LOWER(?) ESCAPE '\\' AND hr_average IS NOT NULL "
    "AND (hr_pace_factor IS NOT NULL OR hr_power_factor IS NOT NULL) ");
// Separate from the select because the date filter continues the WHERE clause and must come
// between them. An average of 147 falls in the bucket 140 to 150.
const QString bucketGroup = QStringLiteral(" GROUP BY zone_min_bpm HAVING COUNT(*) >= 5");

std::int64_t storedSeconds(const common::DateTime &dateTime)
{
    // Integer division drops the fraction: 10,900,000 microseconds give 10.
    return dateTime.microsecondsSinceEpoch() / 1'000'000;
}

// Accepts both numeric alternatives, since SQL averages arrive as reals and counts as integers.
// Anything else gives no value, so a bucket without a factor is not mistaken for one whose factor
// is 0.
std::optional<double> realOf(const SqlValue &value)
{
    if (const auto *real = std::get_if<double>(&value))
        return *real;
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    return std::nullopt;
}

int intOf(const SqlValue &value)
{
    // A value that is not numeric becomes 0 here, unlike in realOf.
    return static_cast<int>(realOf(value).value_or(0));
}

ZoneDataPoint bucketOf(const ResultRow &row)
{
    return ZoneDataPoint{.zoneMinBpm = intOf(row.value(QStringLiteral("zone_min_bpm"))),
                         .zoneMaxBpm = intOf(row.value(QStringLiteral("zone_max_bpm"))),
                         .avgPaceFactor = realOf(row.value(QStringLiteral("avg_pace_factor"))),
                         .avgPowerFactor = realOf(row.value(QStringLiteral("avg_power_factor"))),
                         .dataPointCount = intOf(row.value(QStringLiteral("data_point_count"))),
                         .isOptimal = false};
}

QString escapeLike(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // The backslash is the ESCAPE character of the query, so it needs escaping as well as the
        // two wildcards: a_b becomes a\_b and matches only a literal underscore.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

QString OptimalZoneResult::zoneLabel() const
{
    return QString::number(zoneMinBpm) + QChar(0x2013) + QString::number(zoneMaxBpm)
           + QStringLiteral(" bpm");
}

EfficiencyZoneAnalyzer::EfficiencyZoneAnalyzer(database::TavroloDatabase &database)
    : m_database(database)
{}

QString EfficiencyZoneAnalyzer::buildDateFilter(const std::optional<common::DateTime> &start,
                                                const std::optional<common::DateTime> &end)
{
    QStringList conditions;
    if (start)
        conditions << QStringLiteral("start_time >= ?");
    if (end)
        conditions << QStringLiteral("start_time <= ?");
    // Starts with AND because the select already has WHERE conditions; without bounds the empty
    // text leaves the query valid.
    return conditions.isEmpty() ? QString()
                                : QStringLiteral("AND ") + conditions.join(QStringLiteral(" AND "));
}

std::vector<SqlValue>
EfficiencyZoneAnalyzer::buildSqlVariables(const QString &sportType,
                                          const std::optional<common::DateTime> &start,
                                          const std::optional<common::DateTime> &end)
{
    std::vector<SqlValue> variables;
    // Comes first because the type placeholder precedes the date ones. "Run" becomes %Run%, so it
    // also matches longer type names that contain it.
    variables.emplace_back(u'%' + escapeLike(sportType) + u'%');
    if (start)
        variables.emplace_back(storedSeconds(*start));
    if (end)
        variables.emplace_back(storedSeconds(*end));
    return variables;
}

QCoro::Task<std::optional<OptimalZoneResult>> EfficiencyZoneAnalyzer::getOptimalZone(
    QString sportType, std::optional<common::DateTime> start, std::optional<common::DateTime> end)
{
    // IS NULL yields 0 or 1, which puts buckets with a pace factor ahead of those without. Among
    // pace factors 1.4, 1.2 and null, 1.2 wins; the power factor decides only when pace factors
    // tie or are all null.
    const QString sql = bucketSelect + buildDateFilter(start, end) + bucketGroup
                        + QStringLiteral(" ORDER BY avg_pace_factor IS NULL, avg_pace_factor ASC, "
                                         "avg_power_factor IS NULL, avg_power_factor DESC LIMIT 1");
    std::vector<SqlValue> variables = buildSqlVariables(sportType, start, end);
    const auto rows = co_await m_database.customSelect(sql, std::move(variables));
    // No row means that no bucket reached five matching sessions.
    if (rows.empty())
        co_return std::nullopt;
    const ZoneDataPoint bucket = bucketOf(rows.front());
    // The divisor is a double, so 15 sessions give 0.5 rather than an integer 0; 45 would give 1.5
    // and are clamped to 1.
    co_return OptimalZoneResult{
        .zoneMinBpm = bucket.zoneMinBpm,
        .zoneMaxBpm = bucket.zoneMaxBpm,
        .dataPointCount = bucket.dataPointCount,
        .confidence = std::clamp(bucket.dataPointCount / fullConfidenceSessions, 0.0, 1.0)};
}

QCoro::Task<std::vector<ZoneDataPoint>>
EfficiencyZoneAnalyzer::getZoneDistribution(std::optional<int> optimalZoneMin, QString sportType)
{
    const QString sql = bucketSelect + bucketGroup + QStringLiteral(" ORDER BY zone_min_bpm ASC");
    // The text has no date filter here, so both bounds stay empty and the pattern is the only
    // variable.
    std::vector<SqlValue> variables = buildSqlVariables(sportType, std::nullopt, std::nullopt);
    const auto rows = co_await m_database.customSelect(sql, std::move(variables));
    std::vector<ZoneDataPoint> buckets;
    buckets.reserve(rows.size());
    for (const ResultRow &row : rows) {
        ZoneDataPoint bucket = bucketOf(row);
        // The lower bound alone identifies a bucket because the width is fixed. Without an optimal
        // zone, no bucket is marked.
        bucket.isOptimal = optimalZoneMin && *optimalZoneMin == bucket.zoneMinBpm;
        buckets.push_back(bucket);
    }
    co_return buckets;
}

QCoro::Task<ZoneComparisonResult> EfficiencyZoneAnalyzer::compareRecentVsAllTime(QString sportType)
{
    ZoneComparisonResult comparison;
    // The two lookups are independent: an athlete with enough older sessions but few recent ones
    // gets allTime set and recent empty.
    comparison.allTime = co_await getOptimalZone(sportType);
    const common::DateTime now = common::DateTime::now().toLocal();
    // Derived from the same now that serves as the upper bound, so the window spans exactly the
    // set length.
    const common::DateTime recentStart = now.subtract(std::chrono::seconds(recentSeconds));
    comparison.recent = co_await getOptimalZone(sportType, recentStart, now);
    co_return comparison;
}

OptimalHrZoneMetricSource::OptimalHrZoneMetricSource(database::TavroloDatabase &database)
    : m_database(database)
{}

QCoro::Task<std::vector<metric_query::Row>> OptimalHrZoneMetricSource::getOptimalHrZoneForSport(
    QString sport, common::DateTime start, common::DateTime end)
{
    // Lives in the coroutine frame, so it outlasts the wait below.
    EfficiencyZoneAnalyzer analyzer(m_database);
    const auto zone = co_await analyzer.getOptimalZone(sport, start, end);
    std::vector<metric_query::Row> rows;
    if (!zone)
        co_return rows;
    metric_query::Row row;
    // The zone summarises a whole range, so the row is dated by the range's start. Session count
    // and confidence are not passed on.
    row.append(QStringLiteral("date"), start);
    row.append(QStringLiteral("type"), sport);
    row.append(QStringLiteral("training.tavrolo_optimal_hr_zone_min"), zone->zoneMinBpm);
    row.append(QStringLiteral("training.tavrolo_optimal_hr_zone_max"), zone->zoneMaxBpm);
    row.append(QStringLiteral("domainType"), QStringLiteral("training"));
    rows.push_back(std::move(row));
    co_return rows;
}

} // namespace tavrolo::optimal_zone
