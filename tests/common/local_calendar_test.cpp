/*
 * Compares LocalCalendar, which keeps offsets between calls, with the answers DateTime gives for
 * the same instants. The first test walks three weeks in several zones, then goes minute by minute
 * through the half hours in which the offset changes, and finally checks local midnights. The
 * second compares ISO 8601 texts. A ScopedTimeZone is set before the calendar is made, because
 * local conversions depend on the zone in force.
 */
#include "common/local_calendar.h"

#include "support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::common {
namespace {

// Every hour and every half hour of three weeks around a daylight-saving change: the cached
// offsets and local date-times must match asking the zone each time.
TEST(LocalCalendarTest, CachedOffsetsMatchTheZoneAcrossDaylightSavingChanges)
{
    struct Case
    {
        const char *zone;
        int year;
        int month;
        int day;
    };

    // The start days are UTC dates placed so that the following 21 days take in the zone's change.
    const Case cases[] = {
        {"Europe/Berlin", 2024, 3, 20},
        {"Europe/Berlin", 2024, 10, 20},
        {"Australia/Sydney", 2024, 4, 1},
        {"America/New_York", 2024, 11, 1},
        {"Europe/Helsinki", 2024, 3, 20},
        {"Europe/Helsinki", 2024, 10, 20},
        // Changes that fall on half hours in UTC.
        {"Australia/Lord_Howe", 2024, 3, 28},
        {"America/St_Johns", 2024, 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        const tavrolo::testing::ScopedTimeZone zone(c.zone);
        // A new calendar for each zone keeps offsets learned in the previous zone out of this run.
        LocalCalendar calendar;
        const DateTime start = DateTime::utc(c.year, c.month, c.day);
        // 21 days of 48 half hours give 1008 instants, visited in ascending order with the same
        // calendar.
        for (int halfHour = 0; halfHour < 21 * 48; ++halfHour) {
            const DateTime instant = start.add(std::chrono::minutes(30) * halfHour).toLocal();
            const CalendarFields fields = calendar.fields(instant);
            ASSERT_EQ(fields.day, instant.day()) << instant.toIso8601String().toStdString();
            ASSERT_EQ(fields.hour, instant.hour()) << instant.toIso8601String().toStdString();
            // This goes the opposite way, from local fields back to a date-time. An hour that
            // occurs twice or not at all must resolve just as DateTime::local resolves it.
            ASSERT_EQ(calendar.localDateTime(fields.year, fields.month, fields.day, fields.hour),
                      DateTime::local(fields.year, fields.month, fields.day, fields.hour));
        }
        // Around each change, every minute and the millisecond before it.
        for (int halfHour = 1; halfHour < 21 * 48; ++halfHour) {
            const DateTime slotEnd = start.add(std::chrono::minutes(30) * halfHour).toLocal();
            // Slots with the same offset at both ends are skipped, so the costly minute loop runs
            // only where a change lies within the half hour or at its end.
            if (slotEnd.timeZoneOffset()
                == slotEnd.subtract(std::chrono::minutes(30)).timeZoneOffset())
                continue;
            // Counting from 0 to 30 covers both ends of the slot. Taking a further millisecond off
            // each mark catches an offset that is switched one step too early or too late.
            for (int minute = 0; minute <= 30; ++minute) {
                const DateTime mark = slotEnd.subtract(std::chrono::minutes(minute));
                for (const DateTime &instant :
                     {mark, mark.subtract(std::chrono::milliseconds(1))}) {
                    const CalendarFields fields = calendar.fields(instant);
                    ASSERT_EQ(fields.hour, instant.hour())
                        << instant.toIso8601String().toStdString();
                    ASSERT_EQ(fields.minute, instant.minute())
                        << instant.toIso8601String().toStdString();
                }
            }
        }
        for (int day = 0; day < 21; ++day) {
            // The day may run past the end of the month: 20 + 20 gives March 40, which
            // DateTime::local has to carry over to April 9.
            const DateTime midnight = DateTime::local(c.year, c.month, c.day + day);
            EXPECT_EQ(calendar.localMidnight(calendar.dayNumber(midnight)), midnight);
        }
    }
}

// The calendar's text is the date-time's own, across a daylight-saving change and for UTC
// values, fractions and years of other widths.
TEST(LocalCalendarTest, IsoTextsAreTheDateTimesOwn)
{
    const tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    // In Helsinki 00:59:59 UTC reads 02:59:59, and one second later the clock shows 04:00:00. UTC
    // texts end in "Z" and local ones carry no suffix. Microseconds appear only when they are not
    // zero, so 12 ms and 34 µs give ".012034".
    const std::pair<DateTime, const char *> cases[] = {
        {DateTime::utc(2024, 3, 31, 0, 59, 59, 999), "2024-03-31T00:59:59.999Z"},
        {DateTime::utc(2024, 3, 31, 0, 59, 59).toLocal(), "2024-03-31T02:59:59.000"},
        {DateTime::utc(2024, 3, 31, 1, 0, 0).toLocal(), "2024-03-31T04:00:00.000"},
        {DateTime::local(2025, 1, 6, 8, 5, 9, 12, 34), "2025-01-06T08:05:09.012034"},
        {DateTime::utc(999, 12, 31, 23, 59, 59), "0999-12-31T23:59:59.000Z"},
        {DateTime::utc(10000, 1, 1), "10000-01-01T00:00:00.000Z"},
    };
    // One calendar serves all the cases, so what it keeps from one date must not leak into the
    // next.
    LocalCalendar calendar;
    for (const auto &[dateTime, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(dateTime.toIso8601String().toStdString(), text);
        EXPECT_EQ(calendar.iso8601String(dateTime).toStdString(), text);
    }
}

} // namespace
} // namespace tavrolo::common
