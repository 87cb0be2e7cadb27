/*
 * Checks the Monday of an ISO week, the Monday of a given date's week and date formatting.
 * Expected Mondays are local midnights, so the week tests pick dates where a clock change or a
 * turn of the year could shift the result.
 */
#include "ui_kit/kit_core/date_utils.h"

#include "support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::kit_core {
namespace {

using common::DateTime;
using tavrolo::testing::ScopedTimeZone;

struct IsoWeekCase
{
    const char *zone;
    int week;
    int year;
    // May fall in the year before the ISO year: week 1 of 2026 starts on 29 December 2025.
    QDate monday;
};

// A daylight-saving change between 4 January and the week's Monday must not move the Monday
// off midnight: Berlin springs forward on 31 March 2024, Sydney falls back on 7 April 2024.
TEST(DateUtilsTest, AnIsoWeekStartsAtMidnightOfItsMonday)
{
    const IsoWeekCase cases[] = {
        {"Europe/Berlin", 14, 2024, QDate(2024, 4, 1)},
        {"Australia/Sydney", 15, 2024, QDate(2024, 4, 8)},
        {"Europe/Berlin", 1, 2024, QDate(2024, 1, 1)},
        {"Europe/Berlin", 1, 2021, QDate(2021, 1, 4)},
        {"Europe/Berlin", 1, 2026, QDate(2025, 12, 29)},
        {"Europe/Helsinki", 53, 2020, QDate(2020, 12, 28)},
        {"America/New_York", 45, 2024, QDate(2024, 11, 4)},
    };
    for (const IsoWeekCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.zone << " week " << c.week << "/" << c.year);
        // Set before either side is computed, since both the result and the expected midnight are
        // built in the current local zone.
        const ScopedTimeZone zone(c.zone);
        const DateTime monday = getMondayOfIsoWeek(c.week, c.year);
        EXPECT_EQ(monday, DateTime::local(c.monday.year(), c.monday.month(), c.monday.day()));
        EXPECT_EQ(monday.hour(), 0);
        EXPECT_EQ(monday.weekday(), 1);
    }
}

TEST(DateUtilsTest, WeekOnlyIsTheMondayOfTheWeekAtLocalMidnight)
{
    // The turn of the year is crossed where needed: 1 January 2021 is a Friday, so its week starts
    // on 28 December 2020.
    const std::pair<DateTime, DateTime> cases[] = {
        {DateTime::local(2024, 3, 3, 18, 30), DateTime::local(2024, 2, 26)},
        {DateTime::local(2024, 3, 4, 0, 0), DateTime::local(2024, 3, 4)},
        {DateTime::local(2024, 1, 2, 9), DateTime::local(2024, 1, 1)},
        {DateTime::local(2021, 1, 1, 12), DateTime::local(2020, 12, 28)},
        // A UTC value's own date: 23:30 UTC on Sunday is still Sunday.
        {DateTime::utc(2024, 3, 3, 23, 30), DateTime::local(2024, 2, 26)},
    };
    for (const auto &[date, monday] : cases) {
        SCOPED_TRACE(date.toString().toStdString());
        EXPECT_EQ(weekOnly(date), monday);
    }
}

TEST(DateUtilsTest, FormatDateUsesTheGivenPattern)
{
    const DateTime date = DateTime::local(2024, 4, 1, 7, 5);
    // Day and month are padded to two digits.
    EXPECT_EQ(formatDate(date, u"dd.MM.yyyy"), QStringLiteral("01.04.2024"));
    EXPECT_EQ(formatDate(date, u"yyyy-MM-dd HH:mm"), QStringLiteral("2024-04-01 07:05"));
}

} // namespace
} // namespace tavrolo::kit_core
