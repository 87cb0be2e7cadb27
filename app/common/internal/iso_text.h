#pragma once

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

} // namespace tavrolo::common::internal
