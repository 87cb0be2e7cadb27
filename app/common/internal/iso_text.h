#pragma once

#include "common/date_time.h"

#include <QString>

namespace tavrolo::common::internal {

/// The fields an ISO-8601 text shows, as the value holds them (local or UTC).
struct IsoTextFields
{
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
    int microsecond;
    bool isUtc;
};

/// "2025-03-01T07:05:09.123", six fractional digits when the microseconds are not zero, "Z"
/// for UTC. The one writer behind DateTime::toIso8601String and LocalCalendar::iso8601String.
[[nodiscard]] QString iso8601Text(const IsoTextFields &fields);

/// The same for a date-time whose calendar fields, year to second, are `wall`.
template<typename WallFields>
[[nodiscard]] QString iso8601Text(const WallFields &wall, const DateTime &dateTime)
{
    return iso8601Text({.year = wall.year,
                        .month = wall.month,
                        .day = wall.day,
                        .hour = wall.hour,
                        .minute = wall.minute,
                        .second = wall.second,
                        .millisecond = dateTime.millisecond(),
                        .microsecond = dateTime.microsecond(),
                        .isUtc = dateTime.isUtc()});
}

} // namespace tavrolo::common::internal
