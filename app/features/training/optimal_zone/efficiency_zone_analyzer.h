#pragma once

#include "common/date_time.h"
#include "core/metric_query_engine/metric_domain_source.h"
#include "data/database/database_fwd.h"
#include "data/database/sql_value.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::optimal_zone {

/// The 10-bpm heart-rate bucket in which the athlete is most efficient in a sport.
struct OptimalZoneResult
{
    int zoneMinBpm = 0;
    int zoneMaxBpm = 0;
    int dataPointCount = 0;
    /// dataPointCount / 30, limited to 0 … 1.
    double confidence = 0;

    /// "140–150 bpm".
    [[nodiscard]] QString zoneLabel() const;
    bool operator==(const OptimalZoneResult &) const = default;
};

/// One bucket of the distribution.
struct ZoneDataPoint
{
    int zoneMinBpm = 0;
    int zoneMaxBpm = 0;
    std::optional<double> avgPaceFactor{};
    std::optional<double> avgPowerFactor{};
    int dataPointCount = 0;
    bool isOptimal = false;
};

struct ZoneComparisonResult
{
    std::optional<OptimalZoneResult> allTime{};
    std::optional<OptimalZoneResult> recent{};
};

/// Groups a sport's stored sessions into 10-bpm buckets of their average heart rate (at least
/// 5 sessions each) and compares their HR-pace and HR-power factors. Reads only; database
/// errors reach the caller.
class EfficiencyZoneAnalyzer final
{
public:
    explicit EfficiencyZoneAnalyzer(database::TavroloDatabase &database);

    /// A lower pace factor wins first; among buckets without one, the higher power factor.
    QCoro::Task<std::optional<OptimalZoneResult>>
    getOptimalZone(QString sportType,
                   std::optional<common::DateTime> start = std::nullopt,
                   std::optional<common::DateTime> end = std::nullopt);
    /// Every bucket of all time, lowest first.
    QCoro::Task<std::vector<ZoneDataPoint>> getZoneDistribution(std::optional<int> optimalZoneMin,
                                                                QString sportType);
    /// All time against the last 90 days.
    QCoro::Task<ZoneComparisonResult> compareRecentVsAllTime(QString sportType);

    /// "AND start_time >= ? AND start_time <= ?" for the bounds given, or "".
    [[nodiscard]] static QString buildDateFilter(const std::optional<common::DateTime> &start,
                                                 const std::optional<common::DateTime> &end);
    /// The sport pattern (its LIKE wildcards escaped), then the bounds given.
    [[nodiscard]] static std::vector<database::SqlValue>
    buildSqlVariables(const QString &sportType,
                      const std::optional<common::DateTime> &start,
                      const std::optional<common::DateTime> &end);

private:
    database::TavroloDatabase &m_database;
};

/// The optimal zone of a sport over the range as one metric query row, or no rows.
class OptimalHrZoneMetricSource final : public metric_query_engine::OptimalHrZoneSource
{
public:
    explicit OptimalHrZoneMetricSource(database::TavroloDatabase &database);
    QCoro::Task<std::vector<metric_query::Row>>
    getOptimalHrZoneForSport(QString sport, common::DateTime start, common::DateTime end) override;

private:
    database::TavroloDatabase &m_database;
};

} // namespace tavrolo::optimal_zone
