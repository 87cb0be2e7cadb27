#pragma once

#include "common/date_time.h"

#include <QHash>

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
/// come in runs of the same week, so the zone is asked at the start of each week touched; a week
/// whose offset differs at its two ends is searched once for the instant of its change (no zone
/// changes its offset twice within a week). Local date-times near a change are asked of the
/// zone and kept per wall-clock value. One instance per pass; not shared across threads.
class LocalCalendar final
{
public:
    [[nodiscard]] CalendarFields fields(const DateTime &dateTime);
    /// The same text as dateTime.toIso8601String().
    [[nodiscard]] QString iso8601String(const DateTime &dateTime);
    /// The calendar day of a date-time as the value holds it, as days since 1970-01-01.
    [[nodiscard]] std::int64_t dayNumber(const DateTime &dateTime);
    /// The local date-time showing the given wall-clock fields (overflowing fields roll over).
    [[nodiscard]] DateTime
    localDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Local midnight of a day counted as in dayNumber.
    [[nodiscard]] DateTime localMidnight(std::int64_t dayNumber);

private:
    /// The offsets of one week: `before` up to the instant `changeAt`, `after` from it on.
    struct WeekOffsets
    {
        std::int64_t before;
        std::int64_t changeAt;
        std::int64_t after;
    };

    [[nodiscard]] std::int64_t offsetMicros(std::int64_t instantMicros);
    [[nodiscard]] WeekOffsets weekOffsets(std::int64_t week);
    [[nodiscard]] std::int64_t offsetAtWeekStart(std::int64_t week);
    [[nodiscard]] bool changesWithin(std::int64_t fromMicros, std::int64_t toMicros);
    [[nodiscard]] DateTime localFromWall(
        std::int64_t wallMicros, int year, int month, int day, int hour, int minute, int second);

    QHash<std::int64_t, WeekOffsets> m_weeks;
    QHash<std::int64_t, std::int64_t> m_offsetAtWeekStart;
    /// The week asked last, as rows mostly come in order.
    std::optional<std::int64_t> m_lastWeek;
    WeekOffsets m_lastWeekOffsets{};
    QHash<std::int64_t, DateTime> m_localNearChanges;
};

} // namespace tavrolo::common
