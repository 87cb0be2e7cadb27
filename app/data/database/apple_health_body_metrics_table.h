#pragma once

#include "data/database/apple_health_measurement.h"
#include "data/database/table.h"

namespace tavrolo::database {

struct AppleHealthBodyMetrics;

/// A body measurement such as body mass; the data type is free text.
using AppleHealthBodyMetric = AppleHealthMeasurement<AppleHealthBodyMetrics>;

/// The `apple_health_body_metrics` table. This system only reads it: there is no companion.
struct AppleHealthBodyMetrics
{
    using Row = AppleHealthBodyMetric;
    static constexpr const char *tableName = "apple_health_body_metrics";
    static constexpr const char *rowClassName = "AppleHealthBodyMetric";
    static constexpr const char *companionClassName = nullptr;

    static constexpr auto columns = appleHealthMeasurementColumns<AppleHealthBodyMetric>();
    static constexpr Key primaryKey{{"id"}};
};

using AppleHealthBodyMetricsTable = Table<AppleHealthBodyMetrics>;

} // namespace tavrolo::database
