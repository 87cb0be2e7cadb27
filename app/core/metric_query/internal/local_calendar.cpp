/*
 * Converts instants to day numbers and calendar fields, and wall-clock fields back to local
 * date-times, remembering zone lookups so that later calls can reuse them. dayNumber() and
 * fields() shift the instant by its offset and then divide with floorDiv(), while localDateTime()
 * keeps a separate cache of finished results. Both caches grow during calls without a lock, so one
 * calendar must not be used by several threads at once.
 */
#include "core/metric_query/internal/local_calendar.h"

#include <QDate>

namespace tavrolo::metric_query::internal {

namespace {
constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t microsPerHour = 3600 * microsPerSecond;
constexpr std::int64_t microsPerDay = 24 * microsPerHour;
constexpr std::int64_t julianDayOfEpoch = 2'440'588;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // C++ division truncates toward zero, which would put instants just before the epoch on day 0.
    // With a = -1 and b = 24 the quotient is 0 and the remainder -1, so the result is lowered to
    // -1.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t exactOffset(std::int64_t instantMicros)
{
    return common::DateTime::fromMicrosecondsSinceEpoch(instantMicros).timeZoneOffset().count()
           * microsPerSecond;
}
} // namespace

std::int64_t LocalCalendar::offsetMicros(std::int64_t instantMicros)
{
    const std::int64_t hour = floorDiv(instantMicros, microsPerHour);
    const auto cached = m_offsetByHour.constFind(hour);
    if (cached != m_offsetByHour.cend())
        return *cached;
    // An hour is cached only if its first and last microsecond have the same offset. When a change
    // falls inside the hour, each call asks for the exact offset instead.
    const std::int64_t atStart = exactOffset(hour * microsPerHour);
    const std::int64_t atEnd = exactOffset((hour + 1) * microsPerHour - 1);
    if (atStart != atEnd)
        return exactOffset(instantMicros);
    m_offsetByHour.insert(hour, atStart);
    return atStart;
}

std::int64_t LocalCalendar::dayNumber(const common::DateTime &dateTime)
{
    const std::int64_t micros = dateTime.microsecondsSinceEpoch();
    return floorDiv(micros + (dateTime.isUtc() ? 0 : offsetMicros(micros)), microsPerDay);
}

CalendarFields LocalCalendar::fields(const common::DateTime &dateTime)
{
    const std::int64_t micros = dateTime.microsecondsSinceEpoch();
    const std::int64_t wall = micros + (dateTime.isUtc() ? 0 : offsetMicros(micros));
    const std::int64_t days = floorDiv(wall, microsPerDay);
    // The floored day keeps this within 0 to 86399 even before the epoch: a wall of -1 gives day
    // -1 and second 86399, which is 23:59:59.
    const std::int64_t secondOfDay = (wall - days * microsPerDay) / microsPerSecond;
    const QDate date = QDate::fromJulianDay(days + julianDayOfEpoch);
    return {date.year(),
            date.month(),
            date.day(),
            static_cast<int>(secondOfDay / 3600),
            static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60),
            date.dayOfWeek()};
}

common::DateTime
LocalCalendar::localDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Keyed by the wall clock written as if it were UTC; normalises rolled-over fields too.
    const std::int64_t wall =
        common::DateTime::utc(year, month, day, hour, minute, second).microsecondsSinceEpoch();
    const auto cached = m_localByWall.constFind(wall);
    if (cached != m_localByWall.cend())
        return *cached;
    const common::DateTime local = common::DateTime::local(year, month, day, hour, minute, second);
    m_localByWall.insert(wall, local);
    return local;
}

} // namespace tavrolo::metric_query::internal
