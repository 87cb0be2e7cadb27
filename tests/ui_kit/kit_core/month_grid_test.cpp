/*
 * Checks the days that a calendar month view shows. monthGrid fills the month up with neighbouring
 * days to whole weeks, and the first test checks both ends, the length and the run of days in
 * between. The others cover membership in the month, invalid month numbers and stepping between
 * months.
 */
#include "ui_kit/kit_core/month_grid.h"

#include <gtest/gtest.h>

namespace tavrolo::kit_core {
namespace {

struct MonthGridCase
{
    int year;
    int month;
    Qt::DayOfWeek firstDayOfWeek;
    QDate firstShown;
    QDate lastShown;
    int weeks;
};

TEST(MonthGridTest, WholeWeeksAroundTheMonth)
{
    // The second row traced: 1 March 2024 is a Friday, so a Sunday week starts on 25 February. 31
    // March is a Sunday and opens another week, which ends on 6 April. That makes 5 + 31 + 6 = 42
    // days, or 6 weeks.
    const MonthGridCase cases[] = {
        // March 2024 starts on a Friday and ends on a Sunday.
        {2024, 3, Qt::Monday, QDate(2024, 2, 26), QDate(2024, 3, 31), 5},
        {2024, 3, Qt::Sunday, QDate(2024, 2, 25), QDate(2024, 4, 6), 6},
        // February 2021 fills exactly four Monday weeks.
        {2021, 2, Qt::Monday, QDate(2021, 2, 1), QDate(2021, 2, 28), 4},
        // September 2024 starts on a Sunday: six rows from Monday.
        {2024, 9, Qt::Monday, QDate(2024, 8, 26), QDate(2024, 10, 6), 6},
        {2024, 12, Qt::Monday, QDate(2024, 11, 25), QDate(2025, 1, 5), 6},
    };
    for (const MonthGridCase &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.year << "-" << c.month << " from " << c.firstDayOfWeek);
        const MonthGrid grid = monthGrid(c.year, c.month, c.firstDayOfWeek);
        // This must stop the test on failure, because front() and back() below need at least one
        // day.
        ASSERT_FALSE(grid.days.empty());
        EXPECT_EQ(grid.days.size() % 7, 0u);
        EXPECT_EQ(grid.weekCount(), c.weeks);
        EXPECT_EQ(grid.days.front(), c.firstShown);
        EXPECT_EQ(grid.days.back(), c.lastShown);
        EXPECT_EQ(grid.days.front().dayOfWeek(), c.firstDayOfWeek);
        // Comparing neighbours rules out gaps and repeats, also across month ends and 29 February.
        for (std::size_t i = 1; i < grid.days.size(); ++i)
            EXPECT_EQ(grid.days[i - 1].addDays(1), grid.days[i]);
    }
}

TEST(MonthGridTest, InMonthDaysAndInvalidMonths)
{
    // Padding days do not count as part of the month, and month numbers outside 1 to 12 give a
    // grid without days instead of rolling over into another year.
    const MonthGrid grid = monthGrid(2024, 3);
    EXPECT_FALSE(grid.isInMonth(QDate(2024, 2, 29)));
    EXPECT_TRUE(grid.isInMonth(QDate(2024, 3, 1)));
    EXPECT_TRUE(monthGrid(2024, 13).days.empty());
    EXPECT_TRUE(monthGrid(2024, 0).days.empty());
}

TEST(MonthGridTest, MonthStepsLandOnTheFirst)
{
    // The day passed in does not matter: 31 January plus one month is 1 February, not a clamped 29
    // February.
    EXPECT_EQ(addMonthsToFirst(QDate(2024, 1, 31), 1), QDate(2024, 2, 1));
    EXPECT_EQ(addMonthsToFirst(QDate(2024, 1, 15), -1), QDate(2023, 12, 1));
    EXPECT_EQ(addMonthsToFirst(QDate(2024, 3, 9), 0), QDate(2024, 3, 1));
}

} // namespace
} // namespace tavrolo::kit_core
