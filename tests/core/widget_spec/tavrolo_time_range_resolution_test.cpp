#include "core/widget_spec/tavrolo_time_range.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <array>

namespace tavrolo::widget_spec {
namespace {

using common::DateTime;
using Selection = TavroloTimeRangeQuickSelection;
using testing::ScopedNow;
using testing::ScopedTimeZone;

// Local wall-clock text to the minute, "Z" marking a UTC value.
std::string wall(const DateTime &date)
{
    const QString text =
        date.toString().left(16) + (date.isUtc() ? QStringLiteral("Z") : QString());
    return text.toStdString();
}

struct Expected
{
    const char *start = nullptr;
    const char *end = nullptr;
};

struct ZoneCase
{
    const char *zone = nullptr;
    std::array<int, 5> now{}; // local year, month, day, hour, minute
    std::chrono::hours expectedOffset;
    std::array<Expected, enumCount<Selection>> expected; // by quick selection
};

// Each "now" lies a few days after a daylight-saving change, so every rolling span and most
// calendar spans reach across it: Helsinki moved to summer time on 31 March 2024, New York back
// to standard time on 3 November 2024. Calendar kinds keep midnight and the clock time; rolling
// kinds count elapsed hours, so their clock time shifts by the change.
const ZoneCase zoneCases[] = {
    {"Europe/Helsinki",
     {2024, 4, 3, 10, 30},
     std::chrono::hours(3),
     {{
         {"2024-04-01 00:00", "2024-04-03 10:30"}, // currentCalendarWeek
         {"2024-03-27 10:30", "2024-04-02 10:30"}, // previousCalendarWeek
         {"2023-04-03 00:00", "2023-04-09 00:00"}, // previousYearCurrentCalendarWeek
         {"2024-03-27 09:30", "2024-04-03 10:30"}, // pastRolling7Days
         {"2024-04-01 00:00", "2024-04-03 10:30"}, // currentCalendarMonth
         {"2024-03-01 00:00", "2024-03-31 00:00"}, // previousCalendarMonth
         {"2023-04-01 00:00", "2023-04-30 00:00"}, // previousYearCurrentCalendarMonth
         {"2024-03-06 09:30", "2024-04-03 10:30"}, // pastRolling28Days
         {"2023-10-06 10:30", "2024-04-03 10:30"}, // pastRolling6Months
         {"2022-10-05 00:00", "2023-04-03 00:00"}, // previousYearPastRolling6Months
         {"2024-01-01 00:00", "2024-12-31 00:00"}, // currentCalendarYear
         {"2024-01-01 00:00", "2024-04-03 10:30"}, // currentCalendarYearToDate
         {"2023-01-01 00:00", "2023-12-31 00:00"}, // previousCalendarYear
         {"2023-04-04 10:30", "2024-04-03 10:30"}, // pastRolling365Days
         {"2004-04-08 10:30", "2024-04-03 10:30"}, // allTime
         {"2024-03-04 09:30", "2024-04-03 10:30"}, // customDynamicFromCurrentDate
         {"2024-03-04 09:30", "2024-04-03 10:30"}, // custom
     }}},
    {"America/New_York",
     {2024, 11, 6, 10, 30},
     std::chrono::hours(-5),
     {{
         {"2024-11-04 00:00", "2024-11-06 10:30"}, // currentCalendarWeek
         {"2024-10-30 10:30", "2024-11-05 10:30"}, // previousCalendarWeek
         {"2023-11-06 00:00", "2023-11-12 00:00"}, // previousYearCurrentCalendarWeek
         {"2024-10-30 11:30", "2024-11-06 10:30"}, // pastRolling7Days
         {"2024-11-01 00:00", "2024-11-06 10:30"}, // currentCalendarMonth
         {"2024-10-01 00:00", "2024-10-31 00:00"}, // previousCalendarMonth
         {"2023-11-01 00:00", "2023-11-30 00:00"}, // previousYearCurrentCalendarMonth
         {"2024-10-09 11:30", "2024-11-06 10:30"}, // pastRolling28Days
         {"2024-05-10 11:30", "2024-11-06 10:30"}, // pastRolling6Months
         {"2023-05-10 00:00", "2023-11-06 00:00"}, // previousYearPastRolling6Months
         {"2024-01-01 00:00", "2024-12-31 00:00"}, // currentCalendarYear
         {"2024-01-01 00:00", "2024-11-06 10:30"}, // currentCalendarYearToDate
         {"2023-01-01 00:00", "2023-12-31 00:00"}, // previousCalendarYear
         {"2023-11-07 10:30", "2024-11-06 10:30"}, // pastRolling365Days
         {"2004-11-11 10:30", "2024-11-06 10:30"}, // allTime
         {"2024-10-07 11:30", "2024-11-06 10:30"}, // customDynamicFromCurrentDate
         {"2024-10-07 11:30", "2024-11-06 10:30"}, // custom
     }}},
};

void PrintTo(const ZoneCase &c, std::ostream *os) // NOLINT(readability-identifier-naming)
{
    *os << c.zone;
}

class QuickSelectionAtDaylightSavingChange : public ::testing::TestWithParam<ZoneCase>
{};

TEST_P(QuickSelectionAtDaylightSavingChange, ResolvesEveryQuickSelection)
{
    const ZoneCase &c = GetParam();
    ScopedTimeZone zone(c.zone);
    const auto [year, month, day, hour, minute] = c.now;
    const DateTime now = DateTime::local(year, month, day, hour, minute);
    ASSERT_EQ(now.timeZoneOffset(), c.expectedOffset) << "the zone is in effect";
    ScopedNow clock(now);
    for (const Selection selection : enumValues<Selection>()) {
        SCOPED_TRACE(enumTextForm(selection).toStdString());
        const DateTimeRange range = TavroloTimeRange{.type = selection}.toDateTimeRange();
        const Expected &expected = c.expected[std::size_t(selection)];
        EXPECT_EQ(wall(range.start), expected.start);
        EXPECT_EQ(wall(range.end), expected.end);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoZones,
                         QuickSelectionAtDaylightSavingChange,
                         ::testing::ValuesIn(zoneCases),
                         [](const auto &info) {
                             return std::string(info.param.zone[0] == 'E' ? "Helsinki" : "NewYork");
                         });

TEST(TavroloTimeRangeResolutionTest, TheZoneIsRestoredAfterAScopedChange)
{
    {
        ScopedTimeZone zone("America/New_York");
    }
    EXPECT_EQ(DateTime::local(2024, 7, 1).timeZoneOffset(), std::chrono::hours(3));
}

TEST(TavroloTimeRangeResolutionTest, PreviousMonthAcrossTheSpringChangeEndsOnItsLastDay)
{
    // Berlin moved to summer time on 31 March 2024: 24 hours before 1 April 00:00 is still
    // 30 March, a calendar day before is 31 March.
    ScopedTimeZone zone("Europe/Berlin");
    ScopedNow clock(DateTime::local(2024, 4, 10, 12));
    const DateTimeRange range =
        TavroloTimeRange{.type = Selection::PreviousCalendarMonth}.toDateTimeRange();
    EXPECT_EQ(wall(range.start), "2024-03-01 00:00");
    EXPECT_EQ(wall(range.end), "2024-03-31 00:00");
}

TEST(TavroloTimeRangeResolutionTest, CalendarEdgeDates)
{
    struct Case
    {
        std::array<int, 4> now{}; // local year, month, day, hour
        Selection selection{};
        Expected expected;
    };

    const Case cases[] = {
        // A Monday morning: the week so far is not empty.
        {{2024, 4, 1, 8}, Selection::CurrentCalendarWeek, {"2024-04-01 00:00", "2024-04-01 08:00"}},
        {{2024, 4, 7, 23},
         Selection::CurrentCalendarWeek,
         {"2024-04-01 00:00", "2024-04-07 23:00"}},
        // 29 February anchors on 1 March of the previous year, a Wednesday.
        {{2024, 2, 29, 12},
         Selection::PreviousYearCurrentCalendarWeek,
         {"2023-02-27 00:00", "2023-03-05 00:00"}},
        {{2024, 1, 15, 12},
         Selection::PreviousCalendarMonth,
         {"2023-12-01 00:00", "2023-12-31 00:00"}},
        {{2024, 12, 10, 12},
         Selection::PreviousYearCurrentCalendarMonth,
         {"2023-12-01 00:00", "2023-12-31 00:00"}},
        {{2024, 3, 15, 12},
         Selection::PreviousCalendarMonth,
         {"2024-02-01 00:00", "2024-02-29 00:00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(enumTextForm(c.selection).toStdString() + " at " + std::to_string(c.now[1])
                     + "/" + std::to_string(c.now[2]));
        ScopedNow clock(DateTime::local(c.now[0], c.now[1], c.now[2], c.now[3]));
        const DateTimeRange range = TavroloTimeRange{.type = c.selection}.toDateTimeRange();
        EXPECT_EQ(wall(range.start), c.expected.start);
        EXPECT_EQ(wall(range.end), c.expected.end);
    }
}

TEST(TavroloTimeRangeResolutionTest, CustomRangesUseTheirDatesInOrder)
{
    const DateTime now = DateTime::local(2024, 5, 15, 12);
    ScopedNow clock(now);
    const DateTime early = DateTime::local(2024, 1, 1);
    const DateTime late = DateTime::local(2024, 2, 1);

    struct Case
    {
        TavroloTimeRange range;
        bool isDynamic = false;
        DateTimeRange expected;
    };

    const Case cases[] = {
        {{late, early, Selection::Custom}, false, {early, late}},
        {{early, early, Selection::Custom}, false, {early, early}},
        {{early, std::nullopt, Selection::CustomDynamicFromCurrentDate}, false, {early, now}},
        {{early, late, std::nullopt}, false, {early, late}},
        {{early, late, Selection::PastRolling7Days}, true, {early, late}},
        {{early, late, Selection::PastRolling7Days},
         false,
         {now.subtract(std::chrono::hours(24 * 7)), now}},
        {{std::nullopt, std::nullopt, Selection::AllTime},
         true,
         {now.subtract(std::chrono::hours(24 * 30)), now}},
        // "All Time" given the first stored day runs from it, however long ago.
        {{DateTime::local(1999, 3, 1), std::nullopt, Selection::AllTime},
         false,
         {DateTime::local(1999, 3, 1), now}},
        {{early, late, Selection::AllTime}, false, {early, now}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range.toString().toStdString());
        EXPECT_EQ(c.range.toDateTimeRange(c.isDynamic), c.expected);
    }
}

} // namespace
} // namespace tavrolo::widget_spec
