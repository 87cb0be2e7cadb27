#pragma once

#include "common/date_time.h"

#include <QString>

#include <vector>

namespace tavrolo::common {

/// A span of time from start to end.
struct DateTimeRange
{
    DateTime start;
    DateTime end;

    bool operator==(const DateTimeRange &) const = default;
};

/// Positions of a time of day, read in the value's own zone.
struct MidnightOffsets
{
    int hour = 0;
    int minuteOfDay = 0;
    int secondOfDay = 0;

    bool operator==(const MidnightOffsets &) const = default;
};

/// Local 00:00 of the value's own year, month and day (a UTC value's UTC date).
[[nodiscard]] DateTime dateOnly(const DateTime &value);

/// Same year, month and day, each value read in its own zone.
[[nodiscard]] bool isSameDate(const DateTime &a, const DateTime &b);

[[nodiscard]] MidnightOffsets midnightOffsets(const DateTime &value);

/// The full weekday name ("EEEE") in the default formatting language.
[[nodiscard]] QString getWeekDayString(const DateTime &value);

/// Whole 24-hour periods from start to end (remainder dropped), plus one.
[[nodiscard]] int countOfDaysInRange(const DateTimeRange &range);

/// The start, then start + 24 h, + 48 h, … (countOfDaysInRange entries). The steps are exact
/// 24 hours, so across a daylight-saving change later entries show another hour of day.
[[nodiscard]] std::vector<DateTime> daysInRange(const DateTimeRange &range);

} // namespace tavrolo::common
