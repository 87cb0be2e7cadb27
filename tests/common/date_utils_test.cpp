/*
 * Checks the helpers that reduce a DateTime to its day and those that count or list the days of a
 * range. The single-value helpers read a value's own fields, UTC or local, without converting
 * first. The range helpers work on elapsed time instead, so a 23-hour day at the spring clock
 * change affects their results.
 */
#include "common/date_utils.h"

#include <gtest/gtest.h>

namespace tavrolo::common {
namespace {

// TZ=Europe/Helsinki: summer time began 2025-03-30 03:00 local.

TEST(DateUtilsTest, DateOnlyIsLocalMidnightOfTheValuesOwnDate)
{
    EXPECT_EQ(dateOnly(DateTime::local(2025, 3, 5, 17, 45, 12)), DateTime::local(2025, 3, 5));
    // 23:30 UTC is already the next day locally; the value's own (UTC) date counts.
    EXPECT_EQ(dateOnly(DateTime::utc(2025, 3, 5, 23, 30)), DateTime::local(2025, 3, 5));
}

TEST(DateUtilsTest, SameDateReadsEachValueInItsOwnZone)
{
    EXPECT_TRUE(isSameDate(DateTime::local(2025, 3, 5, 0, 0), DateTime::local(2025, 3, 5, 23, 59)));
    EXPECT_FALSE(isSameDate(DateTime::local(2025, 3, 5, 23, 59), DateTime::local(2025, 3, 6)));
    // This instant is 01:30 on 6 March in Helsinki, so converting it to local time changes the
    // answer from true to false.
    const DateTime utcLate = DateTime::utc(2025, 3, 5, 23, 30);
    EXPECT_TRUE(isSameDate(utcLate, DateTime::local(2025, 3, 5, 8)));
    EXPECT_FALSE(isSameDate(utcLate.toLocal(), DateTime::local(2025, 3, 5, 8)));
}

// Each field is a running total, not a remainder: 7:05:03 gives 7 hours, 7 * 60 + 5 = 425 minutes
// and 425 * 60 + 3 = 25503 seconds.
TEST(DateUtilsTest, MidnightOffsetsCountFromTheStartOfTheDay)
{
    EXPECT_EQ(midnightOffsets(DateTime::local(2025, 3, 5, 7, 5, 3)),
              (MidnightOffsets{7, 425, 25503}));
    EXPECT_EQ(midnightOffsets(DateTime::utc(2025, 3, 5, 23, 59, 59)),
              (MidnightOffsets{23, 1439, 86399}));
}

TEST(DateUtilsTest, WeekDayStringIsTheFullName)
{
    EXPECT_EQ(getWeekDayString(DateTime::local(2025, 3, 3)), QStringLiteral("Monday"));
}

// The count is the number of full 24-hour spans plus one. Monday 00:00 to 23:59 gives 0 + 1, and
// ending at the next midnight gives 1 + 1. A range reversed by one day gives -1 + 1 = 0.
TEST(DateUtilsTest, CountsWholeDaysOfARangePlusOne)
{
    struct Case
    {
        DateTimeRange range;
        int expected{};
    };

    const DateTime monday = DateTime::local(2025, 3, 3);
    const Case cases[] = {
        {{monday, DateTime::local(2025, 3, 3, 23, 59)}, 1},
        {{monday, DateTime::local(2025, 3, 4)}, 2},
        {{monday, monday}, 1},
        {{monday, DateTime::local(2025, 3, 9, 23, 59)}, 7},
        // 23 hours across the spring change are less than a whole day.
        {{DateTime::local(2025, 3, 30), DateTime::local(2025, 3, 31)}, 1},
        {{DateTime::local(2025, 3, 4), monday}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range.end.toString().toStdString());
        EXPECT_EQ(countOfDaysInRange(c.range), c.expected);
    }
}

TEST(DateUtilsTest, DaysStepExactly24HoursEvenAcrossTheClockChange)
{
    const DateTime start = DateTime::local(2025, 3, 29);
    const auto days = daysInRange({start, DateTime::local(2025, 3, 31, 12)});
    // An ASSERT, since the indexing below would read past the end of a shorter list.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0], start);
    EXPECT_EQ(days[1], DateTime::local(2025, 3, 30));
    // The 30th has only 23 hours, so 24 hours after its midnight is 01:00 on the 31st, still
    // before the range's end at noon. addCalendarDays would keep the wall clock instead.
    EXPECT_EQ(days[2], DateTime::local(2025, 3, 31, 1)) << "summer time moves the hour";
    EXPECT_TRUE(daysInRange({DateTime::local(2025, 3, 4), DateTime::local(2025, 3, 2)}).empty());
}

} // namespace
} // namespace tavrolo::common
