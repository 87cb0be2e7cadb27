#pragma once

#include "common/date_time.h"
#include "data/database/health_columns.h"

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

} // namespace tavrolo::database
