/*
 * Checks the pure layout rules of the month view: which days the grid holds, which cell a point
 * hits, what fits in a cell, and where a day's popup opens. Grid tests start from monthViewGrid
 * and then ask the returned grid for cells, so the grid's first day and row count underlie the hit
 * tests. The remaining rules take plain sizes and metrics and need no grid.
 */
#include "ui_kit/calendars/month_view_layout.h"

#include "ui_kit/calendars/session_card_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::calendars {
namespace {

TEST(MonthViewLayoutTest, GridsStartAtTheWeekHoldingTheFirst)
{
    // The day of the month passed in does not matter: 14 March gives the grid for March. 1 March
    // 2025 is a Saturday, so a Sunday start puts 6 days before it and 6 + 31 = 37 days need 6
    // rows. February 2026 starts on a Sunday and has 28 days, which fill 4 rows exactly; a Monday
    // start adds 6 leading days and a fifth row.
    const struct
    {
        QDate month;
        bool startOnMonday;
        QDate first;
        int rows;
    } cases[] = {
        {QDate(2025, 3, 14), false, QDate(2025, 2, 23), 6},
        {QDate(2025, 3, 14), true, QDate(2025, 2, 24), 6},
        {QDate(2026, 2, 1), false, QDate(2026, 2, 1), 4},
        {QDate(2026, 2, 1), true, QDate(2026, 1, 26), 5},
    };

    for (const auto &c : cases) {
        const MonthViewGrid grid = monthViewGrid(c.month, c.startOnMonday, true);
        // This must stop the test on failure, because front() on an empty vector is undefined.
        ASSERT_FALSE(grid.days.empty());
        EXPECT_EQ(grid.days.front(), c.first) << c.month.toString().toStdString();
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.days.size(), static_cast<std::size_t>(c.rows * 7));
    }
}

TEST(MonthViewLayoutTest, HitTestsFindCellsBelowTheLabelRow)
{
    const MonthViewGrid grid = monthViewGrid(QDate(2026, 2, 1), false, true);
    // 24 for the weekday labels plus four rows of 100 gives round 100 x 100 cells. The point (150,
    // 130) is 106 below the labels, so it is in row 1, column 1, which is index 1 * 7 + 1 = 8.
    const QSizeF size(700, 24 + 4 * 100);

    const struct
    {
        QPointF point;
        int index;
    } cases[] = {
        {{5, 10}, -1}, // the weekday labels
        {{5, 30}, 0},
        {{699, 423}, 27},
        {{150, 130}, 8},
        {{-1, 30}, -1},
        {{5, 425}, -1},
    };

    for (const auto &c : cases)
        EXPECT_EQ(grid.cellAt(c.point, size), c.index) << c.point.x() << "," << c.point.y();
    // Without the label row the cells start at y = 0, so a point that hit the labels above now
    // hits the first cell.
    const MonthViewGrid unlabelled = monthViewGrid(QDate(2026, 2, 1), false, false);
    EXPECT_EQ(unlabelled.cellAt({5, 10}, QSizeF(700, 400)), 0);
}

TEST(MonthViewLayoutTest, CellBodiesShowWhatFits)
{
    // Of the cell's height, 16 is gone before the body starts. Without sessions, 52 leaves 36,
    // room for two 13-pixel lines; a height of 33 leaves 17, which is just enough for markers on
    // their own. An absent height means no limit, so all four values show.
    const struct
    {
        std::optional<double> height;
        int values;
        bool sessions;
        MonthCellBody expected;
    } cases[] = {
        {52, 3, true, {true, 1}}, // 36 left: markers take 19, one 13-pixel line
        {52, 3, false, {false, 2}},
        {32, 3, true, {false, 1}}, // 16 left: too low for markers
        {33, 0, true, {true, 0}},
        {10, 3, true, {false, 0}},
        {std::nullopt, 4, true, {true, 4}},
    };

    for (const auto &c : cases)
        EXPECT_EQ(monthCellBody(c.height, c.values, c.sessions), c.expected)
            << c.height.value_or(-1) << " " << c.values;
}

TEST(MonthViewLayoutTest, MarkerRowsCountWhatDoesNotFit)
{
    // The expected numbers are the marker size, the markers drawn and the count of those left out.
    // The count takes room itself: a width of 60 holds three markers for three sessions, but two
    // and a "3" for five. At 20 wide one marker is drawn and the count stays 0, and at 10 the
    // marker shrinks to 9.
    const struct
    {
        double width;
        int sessions;
        MarkerRow expected;
    } cases[] = {
        {60, 5, {16, 2, 3}},
        {60, 3, {16, 3, 0}},
        {20, 5, {16, 1, 0}},
        {10, 2, {9, 1, 0}},
        {100, 0, {0, 0, 0}},
    };

    for (const auto &c : cases)
        EXPECT_EQ(markerRow(c.width, c.sessions), c.expected) << c.width << " " << c.sessions;
}

// A day without data shows nothing rather than "N/A"; a value with its unit shows that text.
TEST(MonthViewLayoutTest, ValueTextsRoundToOneDecimalAndSkipAbsentValues)
{
    // The mix covers whole and fractional doubles, an integer, both forms of a missing value,
    // plain text, and a number that brings its own display text.
    const std::vector<BasicCalendarMetric> metrics = {
        {QStringLiteral("a"), 12.0},
        {QStringLiteral("b"), 12.26},
        {QStringLiteral("c"), nullptr},
        {QStringLiteral("d"), "N/A"},
        {QStringLiteral("e"), 48},
        {QStringLiteral("Distance"), 32172.05, QStringLiteral("32.2 km")},
        {QStringLiteral("f"), "Easy"}};
    EXPECT_EQ(monthCellValueTexts(metrics),
              (QStringList{QStringLiteral("12"),
                           QStringLiteral("12.3"),
                           QStringLiteral("48"),
                           QStringLiteral("32.2 km"),
                           QStringLiteral("Easy")}));
    // The limit of 10 exceeds the seven metrics, so absence alone drops entries here. Unlike the
    // month cell texts, these keep "12.0" and "12.26" as they are.
    EXPECT_EQ(compactMetricTexts(metrics, 10),
              (QStringList{QStringLiteral("12.0"),
                           QStringLiteral("12.26"),
                           QStringLiteral("48"),
                           QStringLiteral("32.2 km"),
                           QStringLiteral("Easy")}));
    EXPECT_EQ(metricValueText(metrics[3]), QStringLiteral("N/A"))
        << "the detailed views name the missing value";
    EXPECT_EQ(monthPopupDateText(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
}

TEST(MonthViewLayoutTest, PopupsOpenBesideTheCellInsideTheWindow)
{
    const QSizeF window(1000, 800);

    // In the first row x is 100 + 100 - 2 = 198 and y is 300 - 80 - 6 = 214. With the cell at y =
    // 50 the same sum would be -36, above the window, so y becomes 50 + 80 - 6 = 124.
    const struct
    {
        QRectF cell;
        QPointF boxTopLeft;
    } cases[] = {
        // Right of the cell, one cell height above it.
        {{100, 300, 100, 80}, {198, 214}},
        // Rightmost column: left of the cell.
        {{900, 300, 100, 80}, {690, 214}},
        // Near the top: below the cell's top instead.
        {{100, 50, 100, 80}, {198, 124}},
        // Near the bottom: moved up by the excess, then kept in the overlay.
        {{100, 790, 100, 10}, {198, 618}},
    };

    for (const auto &c : cases) {
        const std::optional<QPointF> place = monthPopupPosition(c.cell, window, {0, 0});
        // The optional is dereferenced next, so a missing position has to end the test here.
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(*place, c.boxTopLeft) << c.cell.x() << "," << c.cell.y();
    }
    // An empty cell or an empty window gives no position at all, and callers have to handle that
    // result.
    EXPECT_FALSE(monthPopupPosition(QRectF(), window, {0, 0}).has_value());
    EXPECT_FALSE(monthPopupPosition({0, 0, 10, 10}, QSizeF(), {0, 0}).has_value());
}

} // namespace
} // namespace tavrolo::calendars
