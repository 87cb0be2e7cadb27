/*
 * Pairs a row struct for daily step counts with the compile-time description of its table, from
 * which the generic Table and Companion types are instantiated. The day and sync columns come from
 * helpers shared with other wellness tables.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"
#include "data/database/wellness_columns.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

// Declared early because the row names its table as `Definition` while the table names the row as
// `Row`.
struct IntervalsActivityMetrics;

/// The step count of one Intervals wellness record (one day).
struct IntervalsActivityMetricsEntity
{
    using Definition = IntervalsActivityMetrics;

    QString id;
    common::DateTime date;
    // Empty means no count is stored, which differs from a stored 0.
    std::optional<std::int64_t> steps;
    common::DateTime syncedAt;
};

/// The `intervals_activity_metrics` table, keyed by the wellness record's id.
struct IntervalsActivityMetrics
{
    using Row = IntervalsActivityMetricsEntity;
    static constexpr const char *tableName = "intervals_activity_metrics";
    static constexpr const char *rowClassName = "IntervalsActivityMetricsEntity";
    static constexpr const char *companionClassName = "IntervalsActivityMetricsCompanion";

    // std::tuple_cat joins tuples only, so even the single own column is wrapped in one.
    static constexpr auto columns =
        std::tuple_cat(wellnessDayColumns<IntervalsActivityMetricsEntity>(),
                       std::tuple{
                           column(&IntervalsActivityMetricsEntity::steps, "steps", "steps"),
                       },
                       syncedAtColumns<IntervalsActivityMetricsEntity>());
    static constexpr Key primaryKey{{"id"}};
};

using IntervalsActivityMetricsTable = Table<IntervalsActivityMetrics>;
using IntervalsActivityMetricsCompanion = Companion<IntervalsActivityMetrics>;

} // namespace tavrolo::database
