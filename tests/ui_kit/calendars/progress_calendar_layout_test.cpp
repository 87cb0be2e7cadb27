/*
 * Checks the arithmetic behind the progress calendar in its month and year forms. Month tests
 * cover the leading blanks, the slot count and the cell size; year tests go from the list of week
 * starts to the choice of blocks and on to a geometry that maps dates to cells and points back to
 * dates. Colour strength is tested as two steps that work together: the scale's top comes from the
 * inputs, and each value's share of it picks the alpha.
 */
#include "ui_kit/calendars/progress_calendar_layout.h"

#include "support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::calendars {
namespace {

TEST(ProgressCalendarLayoutTest, MonthSlotsLeadWithTheWeekStart)
{
    // The count is rounded up to whole weeks. February 2021 starts on a Monday, so its 28 days
    // fill four weeks; with a Sunday start the one leading blank makes 29 and needs 35 slots.
    const struct
    {
        QDate month;
        bool startOnMonday;
        int lead;
        int count;
    } cases[] = {
        {QDate(2021, 2, 1), true, 0, 28},
        {QDate(2021, 2, 1), false, 1, 35},
        {QDate(2021, 8, 1), true, 6, 42}, // 31 days from a Sunday
        {QDate(2021, 8, 1), false, 0, 35},
    };

    for (const auto &c : cases) {
        const ProgressMonthSlots monthSlots = progressMonthSlots(c.month, c.startOnMonday);
        EXPECT_EQ(monthSlots.lead, c.lead) << c.month.toString().toStdString();
        EXPECT_EQ(monthSlots.count, c.count);
        // With a lead of 0 this asks for slot -1, so an index below the range has to give an
        // invalid date, just as a leading blank does.
        EXPECT_FALSE(monthSlots.dateAt(c.lead - 1).isValid());
        EXPECT_EQ(monthSlots.dateAt(c.lead), QDate(c.month.year(), c.month.month(), 1));
        // This is the slot after the month's last day. For February 2021 from Monday it is index
        // 28, equal to the count, so reading past the end must also give an invalid date.
        EXPECT_FALSE(monthSlots.dateAt(c.lead + c.month.daysInMonth()).isValid());
    }
}

TEST(ProgressCalendarLayoutTest, IntensityStepsByShareOfTheScale)
{
    // The alpha moves in steps, not in proportion to the ratio. Ratios above 1 are held at full
    // strength, and negative ones take the lowest step. NaN takes it too; every ordered comparison
    // with NaN is false, so that result depends on how the thresholds are tested.
    const struct
    {
        double ratio;
        double alpha;
    } cases[] = {{1.0, 1.0},
                 {1.7, 1.0},
                 {0.75, 0.72},
                 {0.5, 0.5},
                 {0.3, 0.32},
                 {0.2, 0.18},
                 {-0.5, 0.18},
                 {std::nan(""), 0.18}};

    for (const auto &c : cases)
        EXPECT_EQ(progressIntensity(c.ratio), c.alpha) << c.ratio;

    const auto input = [](double value) { return ProgressCalendarInput{.value = value}; };
    // The largest value, 10, becomes the top, so 7.5 has a share of 0.75 and 2 a share of 0.2.
    const std::vector<ProgressCalendarInput> inputs = {input(10), input(7.5), input(2)};
    const double top = progressScaleTop(inputs);
    EXPECT_EQ(top, 10);
    EXPECT_EQ(progressIntensity(7.5 / top), 0.72);
    EXPECT_EQ(progressIntensity(2 / top), 0.18);
    // With no positive value, or no inputs, the top falls back to 100, which keeps the division by
    // it valid.
    EXPECT_EQ(progressScaleTop({input(0), input(-3)}), 100);
    EXPECT_EQ(progressScaleTop({}), 100);
}

TEST(ProgressCalendarLayoutTest, VisibleRangesCoverTheMonthOrTheYear)
{
    // Both ends of a range belong to it, so the end is the last day itself and not the day after.
    EXPECT_EQ(progressVisibleRange(QDate(2024, 12, 1), false),
              (LocalDayRange{QDate(2024, 12, 1), QDate(2024, 12, 31)}));
    EXPECT_EQ(progressVisibleRange(QDate(2024, 2, 1), false),
              (LocalDayRange{QDate(2024, 2, 1), QDate(2024, 2, 29)}));
    EXPECT_EQ(progressVisibleRange(QDate(2023, 5, 1), true),
              (LocalDayRange{QDate(2023, 1, 1), QDate(2023, 12, 31)}));
}

TEST(ProgressCalendarLayoutTest, MonthCellsFitTheSpace)
{
    // With no bounds the width alone decides: seven columns have six gaps of 2, hence the 12.
    EXPECT_DOUBLE_EQ(progressMonthCellSize(std::nullopt, std::nullopt, 5, true), (304 - 12) / 7.0);
    // Here the height is the tighter bound. Of 200, 16 goes to padding, 4 * 2 = 8 to the gaps
    // between five rows and 18 to the labels, leaving 158 / 5 = 31.6, while the width would allow
    // (384 - 12) / 7, about 53.
    EXPECT_DOUBLE_EQ(progressMonthCellSize(400, 200, 5, true), (184 - 8 - 18) / 5.0);
    // The cell size is held between 1 and 120, so even a space smaller than the gaps gives a
    // positive size.
    EXPECT_DOUBLE_EQ(progressMonthCellSize(2000, 2000, 5, false), 120);
    EXPECT_DOUBLE_EQ(progressMonthCellSize(10, 10, 5, false), 1);
}

TEST(ProgressCalendarLayoutTest, YearWeeksCoverTheYear)
{
    const std::vector<QDate> monday2024 = yearWeekStarts(2024, true);
    ASSERT_EQ(monday2024.size(), 53U);
    EXPECT_EQ(monday2024.front(), QDate(2024, 1, 1));
    EXPECT_EQ(monday2024.back(), QDate(2024, 12, 30)); // two days of the year
    // 1 January 2022 is a Saturday, so the first Sunday week starts in the year before.
    const std::vector<QDate> sunday2022 = yearWeekStarts(2022, false);
    EXPECT_EQ(sunday2022.front(), QDate(2021, 12, 26));
    EXPECT_EQ(sunday2022.back(), QDate(2022, 12, 25));
    // 2028 is a leap year starting on a Saturday: 54 Sunday weeks.
    EXPECT_EQ(yearWeekStarts(2028, false).size(), 54U);
}

TEST(ProgressCalendarLayoutTest, EveryDateSitsInItsWeekdayRowInEveryZone)
{
    // Both zones change their clocks during 2024, one in each hemisphere, so some local days last
    // 23 or 25 hours. A row or column computed from elapsed hours instead of calendar days could
    // slip by one after a change.
    for (const char *zone : {"Europe/Berlin", "Australia/Sydney"}) {
        const testing::ScopedTimeZone scoped(zone);
        for (const bool startOnMonday : {true, false}) {
            const YearGridGeometry grid = yearGridGeometry(2024, startOnMonday, 900, 400);
            for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
                const auto place = grid.placeOf(day);
                ASSERT_TRUE(place.has_value());
                // QDate counts Monday as 1 and Sunday as 7. Subtracting 1 puts Monday in row 0,
                // and the remainder by 7 puts Sunday there.
                const int expectedRow = startOnMonday ? day.dayOfWeek() - 1 : day.dayOfWeek() % 7;
                ASSERT_EQ(place->row, expectedRow) << zone << day.toString().toStdString();
                // Going from the day to the middle of its cell and back ties cellRect and dayAt
                // together, so a change to one needs the same change in the other.
                ASSERT_EQ(grid.dayAt(grid.cellRect(day).center()), day) << zone;
            }
            EXPECT_FALSE(grid.placeOf(QDate(2023, 12, 31)).has_value());
        }
    }
}

TEST(ProgressCalendarLayoutTest, YearBlocksSwitchOnlyForClearlyLargerCells)
{
    // Expected values are blocks, columns per block and cell size; 53 weeks split into two or
    // three blocks give 27 or 18 columns, rounded up. Widths lose 28 first and then 2 per column.
    // At 700 one block gives 566 / 53, about 10.7, and stays; at 500 it would give 366 / 53, about
    // 6.9, so two blocks are used.
    const struct
    {
        std::optional<double> width;
        std::optional<double> height;
        YearGridLayout expected;
    } cases[] = {
        // Wide and low: one block, the height decides.
        {1600, 200, {1, 53, (200 - 68) / 7.0}},
        // Huge: the blocks compare uncapped sizes, then the cell is capped at 40.
        {5000, 5000, {3, 18, 40}},
        // Unbounded height: one block while cells reach 9 px, else two.
        {700, std::nullopt, {1, 53, (672 - 106) / 53.0}},
        {500, std::nullopt, {2, 27, (472 - 54) / 27.0}},
        // Narrow and tall: three blocks.
        {400, 2000, {3, 18, (372 - 36) / 18.0}},
    };

    for (const auto &c : cases)
        EXPECT_EQ(yearGridLayout(53, c.width, c.height), c.expected)
            << c.width.value_or(-1) << "x" << c.height.value_or(-1);
}

TEST(ProgressCalendarLayoutTest, YearHitTestsMissLabelsAndDaysOutsideTheYear)
{
    const YearGridGeometry grid = yearGridGeometry(2025, true, 900, 400);
    // 2025 starts on a Wednesday: the first column's Monday and Tuesday are empty.
    const double pitch = grid.layout.cell + 2;
    // The cells begin right of the weekday labels and below the month labels. The extra 2 in the
    // points below moves them inside a cell, off its edge.
    const double left = YearGridGeometry::dayLabelWidth + YearGridGeometry::labelGap;
    const double top = YearGridGeometry::monthLabelHeight;
    EXPECT_FALSE(grid.dayAt({left + 2, top + 2}).isValid());
    EXPECT_EQ(grid.dayAt({left + 2, top + 2 * pitch + 2}), QDate(2025, 1, 1));
    EXPECT_FALSE(grid.dayAt({4, top + 2}).isValid());
    EXPECT_FALSE(grid.dayAt({left + 2, 4}).isValid());
    // One column to the right in the Monday row is 6 January, the first Monday of 2025.
    EXPECT_EQ(grid.dayAt({left + pitch + 2, top + 2}), QDate(2025, 1, 6));
}

} // namespace
} // namespace tavrolo::calendars
