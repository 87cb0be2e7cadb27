#pragma once

#include "common/result.h"
#include "core/metric_query/rollup_type.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

namespace tavrolo::metric_query {

/// How a metric may be aggregated.
enum class MetricKind { Dimension, Measure, Sample, Composite };

enum class MetricUnit {
    Seconds,
    Minutes,
    Meters,
    Kilometers,
    BeatsPerMinute,
    Kcal,
    Kilograms,
    Percent,
    Score,
    Count,
    Watts,
    None
};

/// The data domain of a result row.
enum class DomainType { Training, Sleep, Activity, Sensing, Stress, Body };

/// The store a table lives in: the relational database or the columnar sample store.
enum class DatabaseType { Sqlite, Duckdb };

[[nodiscard]] QString metricKindName(MetricKind kind);
[[nodiscard]] QString metricUnitName(MetricUnit unit);
[[nodiscard]] QString domainTypeName(DomainType domain);
[[nodiscard]] QString databaseTypeName(DatabaseType database);
/// "s", "min", "bpm", ...; empty for score, count and none.
[[nodiscard]] QString metricUnitSymbol(MetricUnit unit);

/// Why a map could not be read as a queryable metric.
struct QuerableMetricMapError
{
    QString message;
};

/// One entry of the catalogue of values the metric query can answer.
struct TavroloQuerableMetric
{
    QString variable;
    QString description;
    bool isIntraDay = false;
    MetricKind kind = MetricKind::Measure;
    /// Ordered set of integration codes ("garmin", "polar", ..., "tavrolo").
    QStringList supportedIntegrations;
    QStringList childMetrics;
    bool producedByTavrolo = false;
    MetricUnit unit = MetricUnit::None;

    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] static common::Result<TavroloQuerableMetric, QuerableMetricMapError>
    fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] QString toString() const;

    /// The rollups this kind of metric allows, in their offered order.
    [[nodiscard]] std::vector<RollupType> validRollupTypes() const;

    /// Integrations compare as sets; child metrics in order.
    bool operator==(const TavroloQuerableMetric &other) const;
};

std::size_t qHash(const TavroloQuerableMetric &metric, std::size_t seed = 0);

/// The display unit of a metric: a few fixed entries, otherwise inferred from the name.
[[nodiscard]] MetricUnit metricUnitFor(const QString &variable, MetricKind kind);
/// The unit that the metric's name suggests ("_minutes", "heart_rate", "distance", ...).
[[nodiscard]] MetricUnit inferMetricUnit(const QString &variable, MetricKind kind);

} // namespace tavrolo::metric_query
