#pragma once

#include "data/database/column.h"

#include <cstdint>
#include <optional>
#include <tuple>

namespace tavrolo::database {

// Column declarations that several health tables share word for word. Each is a template
// over the row type, so a table splices it into its `columns` with std::tuple_cat.

/// A column whose JSON key is its SQL name, as in the JSON form of the sleep rows.
template<typename Row, typename F>
constexpr Column<Row, F> sqlKeyedColumn(F Row::*member, const char *sqlName, const char *fieldName)
{
    return column(member, sqlName, fieldName, {.jsonKey = sqlName});
}

/// `device_id`: the nullable link to the `devices` row of the recording device.
template<typename Row>
constexpr auto deviceIdColumn()
{
    return column(
        &Row::deviceId, "device_id", "deviceId", {.constraints = "REFERENCES devices (id)"});
}

/// The day's average, highest and lowest heart rate of the daily activity tables.
template<typename Row>
constexpr auto dailyHeartRateColumns()
{
    return std::tuple{
        column(&Row::averageHeartRate, "average_heart_rate", "averageHeartRate"),
        column(&Row::maxHeartRate, "max_heart_rate", "maxHeartRate"),
        column(&Row::minHeartRate, "min_heart_rate", "minHeartRate"),
    };
}

} // namespace tavrolo::database
