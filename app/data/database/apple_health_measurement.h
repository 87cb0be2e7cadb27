#pragma once

#include "common/date_time.h"
#include "data/database/column.h"
#include "data/database/health_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>

namespace tavrolo::database {

/// One timestamped measurement taken from Apple Health. The vitals and the body metrics tables
/// share this shape; `D` ties each row type to its own table.
template<typename D>
struct AppleHealthMeasurement
{
    using Definition = D;

    QString id;
    common::DateTime timestamp;
    /// What was measured, for example "hrv_sdnn" or "Body Mass".
    QString dataType;
    double value = 0;
    QString unit;
    QString sourceDeviceId;
    QString sourceName;
    QString recordingMethod;
    std::optional<std::int64_t> deviceId;
};

/// The nine columns of an Apple Health measurement table, in stored order.
template<typename Row>
constexpr auto appleHealthMeasurementColumns()
{
    return std::tuple{
        column(&Row::id, "id", "id"),
        column(&Row::timestamp, "timestamp", "timestamp"),
        column(&Row::dataType, "data_type", "dataType"),
        column(&Row::value, "value", "value"),
        column(&Row::unit, "unit", "unit"),
        column(&Row::sourceDeviceId, "source_device_id", "sourceDeviceId"),
        column(&Row::sourceName, "source_name", "sourceName"),
        column(&Row::recordingMethod, "recording_method", "recordingMethod"),
        deviceIdColumn<Row>(),
    };
}

/// The part of an Apple Health measurement table's declaration the two tables share: `D`, the
/// table, adds its table and row class names. This system only reads them: there is no
/// companion.
template<typename D>
struct AppleHealthMeasurementTable
{
    using Row = AppleHealthMeasurement<D>;
    static constexpr const char *companionClassName = nullptr;

    static constexpr auto columns = appleHealthMeasurementColumns<Row>();
    static constexpr Key primaryKey{{"id"}};
};

struct AppleHealthVitals;
struct AppleHealthBodyMetrics;

/// A vital sign: heart-rate variability, respiratory rate, blood oxygen and the like.
using AppleHealthVital = AppleHealthMeasurement<AppleHealthVitals>;
/// A body measurement such as body mass; the data type is free text.
using AppleHealthBodyMetric = AppleHealthMeasurement<AppleHealthBodyMetrics>;

/// The `apple_health_vitals` table.
struct AppleHealthVitals : AppleHealthMeasurementTable<AppleHealthVitals>
{
    static constexpr const char *tableName = "apple_health_vitals";
    static constexpr const char *rowClassName = "AppleHealthVital";
};

/// The `apple_health_body_metrics` table.
struct AppleHealthBodyMetrics : AppleHealthMeasurementTable<AppleHealthBodyMetrics>
{
    static constexpr const char *tableName = "apple_health_body_metrics";
    static constexpr const char *rowClassName = "AppleHealthBodyMetric";
};

using AppleHealthVitalsTable = Table<AppleHealthVitals>;
using AppleHealthBodyMetricsTable = Table<AppleHealthBodyMetrics>;

} // namespace tavrolo::database
