/*
 * Checks the calendar's rules as plain functions on dates and points: how a day is marked, what a
 * tap does to the selection, which days the bounds allow and which day lies under a point. A
 * selection has an optional start and end; with a start alone it is a range still under way, which
 * the next tap completes.
 */
#include "ui_kit/kit/time_range/calendar_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(CalendarRulesTest, DayMarksAgainstTheSelection)
{
    const CalendarSelection range{QDate(2024, 3, 4), QDate(2024, 3, 8)};
    const CalendarSelection underWay{QDate(2024, 3, 4), std::nullopt};

    // Only a range over different days has start, end and inner marks. A range under way, or one
    // that starts and ends on the same day, marks that day as Single, and an empty selection marks
    // nothing.
    const struct
    {
        CalendarSelection selection;
        QDate day;
        CalendarDayMark mark;
    } cases[] = {
        {range, QDate(2024, 3, 3), CalendarDayMark::None},
        {range, QDate(2024, 3, 4), CalendarDayMark::RangeStart},
        {range, QDate(2024, 3, 6), CalendarDayMark::InRange},
        {range, QDate(2024, 3, 8), CalendarDayMark::RangeEnd},
        {range, QDate(2024, 3, 9), CalendarDayMark::None},
        {underWay, QDate(2024, 3, 4), CalendarDayMark::Single},
        {underWay, QDate(2024, 3, 5), CalendarDayMark::None},
        {{QDate(2024, 3, 4), QDate(2024, 3, 4)}, QDate(2024, 3, 4), CalendarDayMark::Single},
        {{}, QDate(2024, 3, 4), CalendarDayMark::None},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(calendarDayMark(c.day, c.selection), c.mark);
    }
}

TEST(CalendarRulesTest, TapsStartAndCompleteRangesInOrder)
{
    const QDate a(2024, 3, 4), b(2024, 3, 8);
    // A second tap on an earlier day swaps the two, so the start never comes after the end. A tap
    // on a finished range begins a new one, even when it hits the old end.
    EXPECT_EQ(nextRangeSelection({}, b), (CalendarSelection{b, std::nullopt}));
    EXPECT_EQ(nextRangeSelection({a, std::nullopt}, b), (CalendarSelection{a, b}));
    EXPECT_EQ(nextRangeSelection({b, std::nullopt}, a), (CalendarSelection{a, b}));
    EXPECT_EQ(nextRangeSelection({a, b}, b), (CalendarSelection{b, std::nullopt}));
}

TEST(CalendarRulesTest, BoundsIncludeBothEnds)
{
    const CalendarBounds bounds{QDate(2000, 1, 1), QDate(2024, 3, 20)};
    EXPECT_TRUE(bounds.allows(QDate(2000, 1, 1)));
    EXPECT_TRUE(bounds.allows(QDate(2024, 3, 20)));
    EXPECT_FALSE(bounds.allows(QDate(2024, 3, 21)));
    EXPECT_FALSE(bounds.allows(QDate(1999, 12, 31)));
    // Bounds without dates are open on both sides.
    EXPECT_TRUE(CalendarBounds{}.allows(QDate(1, 1, 1)));
}

TEST(CalendarRulesTest, HitTestsFindInMonthDaysOfEachPanel)
{
    const CalendarGeometry geometry;
    // March 2024 from Monday 26 February; April 2024 from Monday 1 April.
    const std::vector<kit_core::MonthGrid> months{kit_core::monthGrid(2024, 3),
                                                  kit_core::monthGrid(2024, 4)};
    // The height at which the week rows begin, below title and weekday names, plus 4 pixels to
    // land inside the first row.
    const QPointF firstRow(0, geometry.titleHeight + geometry.weekdayHeight + 4);

    // Columns count from Monday as 0. 1 March 2024 is a Friday, hence column 4 of the first row;
    // one row down, column 2 is Monday 4 March plus two days, the 6th. The second panel begins
    // after one month's width and the gap, and 1 April is its very first cell.
    const struct
    {
        QPointF point;
        std::optional<QDate> day;
    } cases[] = {
        {firstRow + QPointF(4 * geometry.cellWidth + 2, 0), QDate(2024, 3, 1)},
        {firstRow + QPointF(2, 0), std::nullopt}, // 26 February belongs to the month before
        {firstRow + QPointF(geometry.monthWidth() + geometry.monthGap + 2, 0), QDate(2024, 4, 1)},
        {firstRow + QPointF(geometry.monthWidth() + 4, 0), std::nullopt}, // the gap
        {QPointF(10, 4), std::nullopt},                                   // the title row
        {firstRow + QPointF(2 * geometry.cellWidth + 2, geometry.cellHeight), QDate(2024, 3, 6)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(calendarDayAt(c.point, months, geometry), c.day);
    }
    // The height allows for six week rows although March and April 2024 fill only five, so it does
    // not depend on the months shown. Two panels have one gap between them.
    EXPECT_EQ(geometry.size(2),
              QSizeF(2 * 7 * geometry.cellWidth + geometry.monthGap,
                     geometry.titleHeight + geometry.weekdayHeight + 6 * geometry.cellHeight));
}

} // namespace
} // namespace tavrolo::kit
