/*
 * Converts between instants and calendar fields while asking the system time zone as rarely as
 * possible. Time is cut into seven-day weeks counted from the Unix epoch, and each week's offsets
 * and possible change are found once and cached. Reading fields or day numbers goes through
 * offsetMicros to that cache; the way back, localFromWall, uses it too and leaves wall clocks near
 * a change to DateTime::local. Lookups fill the caches, so even reading calls modify the object,
 * and the cached offsets hold only while the system zone stays the same.
 */
#include "common/local_calendar.h"

#include "common/internal/iso_text.h"

#include <QDate>

#include <limits>

namespace tavrolo::common {

namespace {
constexpr std::int64_t calendarMicrosPerMilli = 1'000;
constexpr std::int64_t calendarMicrosPerSecond = 1'000'000;
constexpr std::int64_t calendarMicrosPerHour = 3600 * calendarMicrosPerSecond;
constexpr std::int64_t calendarMicrosPerDay = 24 * calendarMicrosPerHour;
constexpr std::int64_t calendarMicrosPerWeek = 7 * calendarMicrosPerDay;
constexpr std::int64_t calendarMillisPerHour = calendarMicrosPerHour / calendarMicrosPerMilli;
constexpr std::int64_t julianDayOfUnixEpoch = 2'440'588;
// Later than any real instant, so offsetMicros picks `before` in a week without a change and needs
// no extra test.
constexpr std::int64_t noChange = std::numeric_limits<std::int64_t>::max();

// C++ division truncates toward zero, which would put instants just before 1970 into day or week
// 0. Rounding down puts them where they belong: -1 divided by 7 gives -1, not 0.
std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The zone answers per millisecond.
std::int64_t exactZoneOffsetAtMilli(std::int64_t millis)
{
    return DateTime::fromMillisecondsSinceEpoch(millis).timeZoneOffset().count()
           * calendarMicrosPerSecond;
}

// The first millisecond in (lo, hi] whose offset is not `before`, given one change between them.
// Changes mostly fall on whole hours, so the hour is found first and the millisecond only when
// the change is not at its end.
std::int64_t firstMilliAfterChange(std::int64_t lo, std::int64_t hi, std::int64_t before)
{
    // Both searches keep the lower mark on the old offset and the upper mark past the change, so
    // the caller must make sure the offsets at lo and hi differ. A week has 168 hours, which takes
    // at most 8 probes.
    std::int64_t low = 0;
    std::int64_t high = (hi - lo + calendarMillisPerHour - 1) / calendarMillisPerHour;
    const auto hourMark = [&](std::int64_t index) {
        return std::min(lo + index * calendarMillisPerHour, hi);
    };
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (exactZoneOffsetAtMilli(hourMark(middle)) == before ? low : high) = middle;
    }
    std::int64_t from = hourMark(low);
    std::int64_t to = hourMark(high);
    // If the millisecond before the hour mark still has the old offset, the change falls exactly
    // on the mark. Otherwise that millisecond is already past the change and becomes the upper end
    // of the finer search.
    if (exactZoneOffsetAtMilli(to - 1) == before)
        return to;
    to -= 1;
    while (to - from > 1) {
        const std::int64_t middle = from + (to - from) / 2;
        (exactZoneOffsetAtMilli(middle) == before ? from : to) = middle;
    }
    return to;
}
} // namespace

// Cached apart from the weeks because each start is also the end of the week before, so stepping
// to a neighbouring week asks the zone for just one new offset.
std::int64_t LocalCalendar::offsetAtWeekStart(std::int64_t week)
{
    const auto cached = m_offsetAtWeekStart.constFind(week);
    if (cached != m_offsetAtWeekStart.cend())
        return *cached;
    const std::int64_t offset =
        exactZoneOffsetAtMilli(week * (calendarMicrosPerWeek / calendarMicrosPerMilli));
    m_offsetAtWeekStart.insert(week, offset);
    return offset;
}

LocalCalendar::WeekOffsets LocalCalendar::weekOffsets(std::int64_t week)
{
    // Values often come in time order, and a repeat of the last week skips the hash lookup.
    if (m_lastWeek == week)
        return m_lastWeekOffsets;
    auto cached = m_weeks.constFind(week);
    if (cached == m_weeks.cend()) {
        // Equal offsets at the starts of this week and the next hold for all of this week.
        const std::int64_t before = offsetAtWeekStart(week);
        const std::int64_t after = offsetAtWeekStart(week + 1);
        std::int64_t changeAt = noChange;
        if (before != after) {
            const std::int64_t millisPerWeek = calendarMicrosPerWeek / calendarMicrosPerMilli;
            changeAt =
                firstMilliAfterChange(week * millisPerWeek, (week + 1) * millisPerWeek, before)
                * calendarMicrosPerMilli;
        }
        cached = m_weeks.insert(week, WeekOffsets{before, changeAt, after});
    }
    m_lastWeek = week;
    m_lastWeekOffsets = *cached;
    return m_lastWeekOffsets;
}

std::int64_t LocalCalendar::offsetMicros(std::int64_t instantMicros)
{
    const WeekOffsets week = weekOffsets(floorDivide(instantMicros, calendarMicrosPerWeek));
    // The instant of the change itself already has the new offset.
    return instantMicros < week.changeAt ? week.before : week.after;
}

bool LocalCalendar::changesWithin(std::int64_t fromMicros, std::int64_t toMicros)
{
    const std::int64_t firstWeek = floorDivide(fromMicros, calendarMicrosPerWeek);
    const std::int64_t lastWeek = floorDivide(toMicros, calendarMicrosPerWeek);
    for (std::int64_t week = firstWeek; week <= lastWeek; ++week) {
        const WeekOffsets offsets = weekOffsets(week);
        // A change exactly at fromMicros does not count, because its offset already applies there;
        // one exactly at toMicros does.
        if (offsets.changeAt != noChange && offsets.changeAt > fromMicros
            && offsets.changeAt <= toMicros)
            return true;
    }
    return false;
}

// Days since 1970-01-01 on the value's own calendar. At UTC+2, the instant 1970-01-01 23:00 UTC is
// 25 hours in wall time and gives day 1; for a UTC value it is day 0.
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
    // Never negative, because days was rounded down: one second before the epoch is day -1 and
    // second 86399, read as 23:59:59.
    const std::int64_t secondOfDay = (wall - days * calendarMicrosPerDay) / calendarMicrosPerSecond;
    const QDate date = QDate::fromJulianDay(days + julianDayOfUnixEpoch);
    CalendarFields fields{};
    date.getDate(&fields.year, &fields.month, &fields.day);
    fields.hour = static_cast<int>(secondOfDay / 3600);
    fields.minute = static_cast<int>(secondOfDay / 60 % 60);
    fields.second = static_cast<int>(secondOfDay % 60);
    // QDate counts from 1 for Monday to 7 for Sunday.
    fields.weekday = date.dayOfWeek();
    return fields;
}

QString LocalCalendar::iso8601String(const DateTime &dateTime)
{
    // Offsets are whole seconds, so the fraction of a second can come straight from the value.
    return internal::iso8601Text(fields(dateTime), dateTime);
}

DateTime LocalCalendar::localFromWall(
    std::int64_t wall, int year, int month, int day, int hour, int minute, int second)
{
    // With no change for hours around the first guess, exactly one instant shows the wall
    // clock: no gap or repeated hour is near. Otherwise the system zone decides.
    const std::int64_t guess = wall - offsetMicros(wall);
    // The guess may use an offset from the wrong side of a change, since it looks up the wall
    // clock as if it were UTC. Say +12 becomes +13 at instant C, and the true instant is C - 5 h:
    // the lookup at C + 7 h finds +13 and guesses C - 6 h. The window from C - 9 h to C - 3 h has
    // no change, so the offset at its start, +12, gives the right instant.
    const std::int64_t before = guess - 3 * calendarMicrosPerHour;
    const std::int64_t after = guess + 3 * calendarMicrosPerHour;
    if (!changesWithin(before, after))
        return DateTime::fromMicrosecondsSinceEpoch(wall - offsetMicros(before));
    // Keyed by the wall clock alone, so the separate fields must describe the same moment as wall.
    const auto cached = m_localNearChanges.constFind(wall);
    if (cached != m_localNearChanges.cend())
        return *cached;
    const DateTime local = DateTime::local(year, month, day, hour, minute, second);
    m_localNearChanges.insert(wall, local);
    return local;
}

DateTime
LocalCalendar::localDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The wall clock written as if it were UTC; normalises rolled-over fields too.
    const std::int64_t wall =
        DateTime::utc(year, month, day, hour, minute, second).microsecondsSinceEpoch();
    return localFromWall(wall, year, month, day, hour, minute, second);
}

// The inverse of dayNumber for local values. The calendar fields matter only near a change, where
// localFromWall hands them to DateTime::local.
DateTime LocalCalendar::localMidnight(std::int64_t dayNumber)
{
    const QDate date = QDate::fromJulianDay(dayNumber + julianDayOfUnixEpoch);
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    return localFromWall(dayNumber * calendarMicrosPerDay, year, month, day, 0, 0, 0);
}

} // namespace tavrolo::common
