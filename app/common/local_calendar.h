#pragma once

#include "common/date_time.h"

#include <QHash>
#include <QSet>

#include <cstdint>
#include <optional>

namespace tavrolo::common {

/// Calendar fields of a date-time as the value holds them (local or UTC).
struct CalendarFields
{
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    /// 1 = Monday ... 7 = Sunday.
    int weekday;
};

/// Local calendar arithmetic for many rows at once. Asking the system zone is slow, and rows
/// come in runs of the same week, day and hour, so zone offsets are kept per week, or per hour
/// in a week with a DST change (only where the offset is the same at both ends, so changes stay
/// exact), and local date-times are kept per wall-clock value. One instance per pass; not
/// shared across threads.
class LocalCalendar final
{
public:
    [[nodiscard]] CalendarFields fields(const DateTime &dateTime);
    /// The calendar day of a date-time as the value holds it, as days since 1970-01-01.
    [[nodiscard]] std::int64_t dayNumber(const DateTime &dateTime);
    /// The local date-time showing the given wall-clock fields (overflowing fields roll over).
    [[nodiscard]] DateTime
    localDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Local midnight of a day counted as in dayNumber.
    [[nodiscard]] DateTime localMidnight(std::int64_t dayNumber);

private:
    [[nodiscard]] std::int64_t offsetMicros(std::int64_t instantMicros);
    [[nodiscard]] std::optional<std::int64_t> steadyOffsetAround(std::int64_t wallMicros);

    QHash<std::int64_t, std::int64_t> m_offsetByWeek;
    QSet<std::int64_t> m_weeksWithAChange;
    QHash<std::int64_t, std::int64_t> m_offsetByHour;
    QHash<std::int64_t, DateTime> m_localByWall;
};

} // namespace tavrolo::common
