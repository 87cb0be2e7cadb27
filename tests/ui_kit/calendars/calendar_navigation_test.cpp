/*
 * Checks the calendar's date arithmetic and its titles as plain functions, without widgets. Steps
 * are tried in zones whose clocks change, because a local day can last 23 or 25 hours and adding
 * multiples of 24 hours would then miss the wanted time. Such cases set the time zone before they
 * build a local DateTime and hold it until the comparison is done.
 */
#include "ui_kit/calendars/calendar_navigation.h"

#include "support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::calendars {
namespace {

using common::DateTime;

TEST(CalendarNavigationTest, TitlesAreEnglishWithTheStartsYear)
{
    EXPECT_EQ(monthTitle(QDate(2025, 1, 15)), QStringLiteral("January 2025"));
    // Within one month the end shows only its day number; the month is repeated once the week
    // crosses into another.
    EXPECT_EQ(weekTitle(QDate(2025, 3, 3)), QStringLiteral("March 3 - 9, 2025"));
    // This week ends on 4 January 2026, but the title carries the year of its first day.
    EXPECT_EQ(weekTitle(QDate(2025, 12, 29)), QStringLiteral("December 29 - January 4, 2025"));
    EXPECT_EQ(weekTitle(QDate(2025, 4, 28)), QStringLiteral("April 28 - May 4, 2025"));
    EXPECT_EQ(dayTitle(QDate(2025, 3, 3)), QStringLiteral("Monday, March 3, 2025"));
}

TEST(CalendarNavigationTest, MonthStepsCarryIntoNeighbouringYears)
{
    // Each step lands on the first of the target month, so 31 January minus one month gives 1
    // December and never has to fit a day 31 into a shorter month.
    const struct
    {
        QDate from;
        int months;
        QDate expected;
    } cases[] = {
        {QDate(2025, 12, 14), 1, QDate(2026, 1, 1)},
        {QDate(2025, 1, 31), -1, QDate(2024, 12, 1)},
        {QDate(2025, 3, 1), 1, QDate(2025, 4, 1)},
    };

    for (const char *zone : {"Europe/Berlin", "Australia/Sydney"}) {
        const testing::ScopedTimeZone scoped(zone);
        for (const auto &c : cases) {
            // Starting at 23:00 shows that the time of day is dropped: the result must be local
            // midnight.
            const DateTime from = DateTime::local(c.from.year(), c.from.month(), c.from.day(), 23);
            EXPECT_EQ(firstOfMonthAfter(from, c.months), localMidnight(c.expected)) << zone;
        }
    }
}

TEST(CalendarNavigationTest, DayAndWeekStepsKeepTheLocalTimeAcrossDaylightSavingChanges)
{
    const struct
    {
        const char *zone;
        QDate from;
        int hour;
        int days;
        QDate expectedDay;
    } cases[] = {
        // Daylight saving ends on these days: 25 hours long.
        {"Europe/Berlin", QDate(2025, 10, 26), 0, 1, QDate(2025, 10, 27)},
        {"Europe/Berlin", QDate(2025, 10, 26), 23, 1, QDate(2025, 10, 27)},
        {"Europe/Berlin", QDate(2025, 10, 27), 0, -1, QDate(2025, 10, 26)},
        {"Europe/Berlin", QDate(2025, 10, 23), 0, 7, QDate(2025, 10, 30)},
        {"Australia/Sydney", QDate(2025, 4, 6), 0, 1, QDate(2025, 4, 7)},
        // Daylight saving starts: 23 hours long.
        {"Europe/Berlin", QDate(2025, 3, 30), 0, 1, QDate(2025, 3, 31)},
        {"Europe/Berlin", QDate(2025, 3, 31), 0, -1, QDate(2025, 3, 30)},
        {"Australia/Sydney", QDate(2025, 10, 1), 0, 7, QDate(2025, 10, 8)},
    };

    for (const auto &c : cases) {
        // The zone has to be in force before the local times below are built, and it ends with
        // each pass so that the next case starts clean.
        const testing::ScopedTimeZone scoped(c.zone);
        const DateTime from = DateTime::local(c.from.year(), c.from.month(), c.from.day(), c.hour);
        const DateTime moved = addCalendarDays(from, c.days);
        // Day and hour are both checked. From 26 October 00:00 in Berlin, 24 hours later is 23:00
        // on the same day; from 30 March 00:00 it is 01:00 on the next.
        EXPECT_EQ(localDay(moved), c.expectedDay) << c.zone;
        EXPECT_EQ(moved.hour(), c.hour) << c.zone;
        EXPECT_EQ(moved.minute(), 0) << c.zone;
    }
}

TEST(CalendarNavigationTest, AFocusedAfternoonFindsItsDaysMidnightKey)
{
    const testing::ScopedTimeZone scoped("Australia/Sydney");
    EXPECT_EQ(localDay(DateTime::local(2025, 3, 7, 14, 30)), QDate(2025, 3, 7));
    // The same instant held in UTC must still give the local day, as lookups use that day as their
    // key.
    EXPECT_EQ(localDay(DateTime::local(2025, 3, 7, 14, 30).toUtc()), QDate(2025, 3, 7));
    EXPECT_EQ(localMidnight(QDate(2025, 3, 7)), DateTime::local(2025, 3, 7));
}

TEST(CalendarNavigationTest, WeekStartsOnMondayOrSunday)
{
    // 9 March 2025 is a Sunday.
    EXPECT_EQ(weekStartOf(QDate(2025, 3, 9), false), QDate(2025, 3, 9));
    // With Monday as the first day a Sunday closes its week, so the start lies six days back.
    EXPECT_EQ(weekStartOf(QDate(2025, 3, 9), true), QDate(2025, 3, 3));
    EXPECT_EQ(weekStartOf(QDate(2025, 3, 12), false), QDate(2025, 3, 9));
    EXPECT_EQ(weekStartOf(QDate(2025, 3, 12), true), QDate(2025, 3, 10));
}

} // namespace
} // namespace tavrolo::calendars
