#include "common/local_calendar.h"

#include <QDate>

namespace tavrolo::common {

namespace {
constexpr std::int64_t calendarMicrosPerSecond = 1'000'000;
constexpr std::int64_t calendarMicrosPerHour = 3600 * calendarMicrosPerSecond;
constexpr std::int64_t calendarMicrosPerDay = 24 * calendarMicrosPerHour;
constexpr std::int64_t calendarMicrosPerWeek = 7 * calendarMicrosPerDay;
constexpr std::int64_t julianDayOfUnixEpoch = 2'440'588;

std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t exactZoneOffset(std::int64_t instantMicros)
{
    return DateTime::fromMicrosecondsSinceEpoch(instantMicros).timeZoneOffset().count()
           * calendarMicrosPerSecond;
}
} // namespace

std::int64_t LocalCalendar::offsetMicros(std::int64_t instantMicros)
{
    // No zone changes its offset twice within a week, so equal offsets at both ends of a week
    // hold for all of it; a week with a change falls back to hours.
    const std::int64_t week = floorDivide(instantMicros, calendarMicrosPerWeek);
    const auto weekly = m_offsetByWeek.constFind(week);
    if (weekly != m_offsetByWeek.cend())
        return *weekly;
    if (!m_weeksWithAChange.contains(week)) {
        const std::int64_t atStart = exactZoneOffset(week * calendarMicrosPerWeek);
        if (atStart == exactZoneOffset((week + 1) * calendarMicrosPerWeek - 1)) {
            m_offsetByWeek.insert(week, atStart);
            return atStart;
        }
        m_weeksWithAChange.insert(week);
    }
    const std::int64_t hour = floorDivide(instantMicros, calendarMicrosPerHour);
    const auto cached = m_offsetByHour.constFind(hour);
    if (cached != m_offsetByHour.cend())
        return *cached;
    const std::int64_t atStart = exactZoneOffset(hour * calendarMicrosPerHour);
    const std::int64_t atEnd = exactZoneOffset((hour + 1) * calendarMicrosPerHour - 1);
    if (atStart != atEnd)
        return exactZoneOffset(instantMicros);
    m_offsetByHour.insert(hour, atStart);
    return atStart;
}

std::int64_t LocalCalendar::dayNumber(const DateTime &dateTime)
{
    const std::int64_t micros = dateTime.microsecondsSinceEpoch();
    return floorDivide(micros + (dateTime.isUtc() ? 0 : offsetMicros(micros)),
                       calendarMicrosPerDay);
}

CalendarFields LocalCalendar::fields(const DateTime &dateTime)
{
    const std::int64_t micros = dateTime.microsecondsSinceEpoch();
    const std::int64_t wall = micros + (dateTime.isUtc() ? 0 : offsetMicros(micros));
    const std::int64_t days = floorDivide(wall, calendarMicrosPerDay);
    const std::int64_t secondOfDay = (wall - days * calendarMicrosPerDay) / calendarMicrosPerSecond;
    const QDate date = QDate::fromJulianDay(days + julianDayOfUnixEpoch);
    return {date.year(),
            date.month(),
            date.day(),
            static_cast<int>(secondOfDay / 3600),
            static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60),
            date.dayOfWeek()};
}

std::optional<std::int64_t> LocalCalendar::steadyOffsetAround(std::int64_t wallMicros)
{
    // With one offset for hours around the first guess, exactly one instant shows the wall
    // clock: no gap or repeated hour is near. Otherwise the system zone decides.
    const std::int64_t guess = wallMicros - offsetMicros(wallMicros);
    const std::int64_t before = guess - 3 * calendarMicrosPerHour;
    const std::int64_t after = guess + 3 * calendarMicrosPerHour;
    const std::int64_t offset = offsetMicros(before);
    if (offsetMicros(after) != offset
        || !m_offsetByWeek.contains(floorDivide(before, calendarMicrosPerWeek))
        || !m_offsetByWeek.contains(floorDivide(after, calendarMicrosPerWeek)))
        return std::nullopt;
    return offset;
}

DateTime
LocalCalendar::localDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Keyed by the wall clock written as if it were UTC; normalises rolled-over fields too.
    const std::int64_t wall =
        DateTime::utc(year, month, day, hour, minute, second).microsecondsSinceEpoch();
    const auto cached = m_localByWall.constFind(wall);
    if (cached != m_localByWall.cend())
        return *cached;
    const auto steady = steadyOffsetAround(wall);
    const DateTime local = steady ? DateTime::fromMicrosecondsSinceEpoch(wall - *steady)
                                  : DateTime::local(year, month, day, hour, minute, second);
    m_localByWall.insert(wall, local);
    return local;
}

DateTime LocalCalendar::localMidnight(std::int64_t dayNumber)
{
    const QDate date = QDate::fromJulianDay(dayNumber + julianDayOfUnixEpoch);
    return localDateTime(date.year(), date.month(), date.day());
}

} // namespace tavrolo::common
