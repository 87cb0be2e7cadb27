/*
 * Checks the bar list's arithmetic as plain functions first: row measures, column widths, bar
 * rectangles and hit testing. It then sends pointer events to the widget to see that its hovered
 * row follows the same rules.
 */
#include "screens/common_components/query_widgets/bar_list/bar_row_list_layout.h"
#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

TEST(BarRowListLayoutTest, RowMeasuresFollowTheHeightAndClamp)
{
    struct Case
    {
        double height;
        int rows;
        BarRowMetrics expected;
    };

    // In the first case 160 / 8 gives rows of 20, with padding 3.6 above and below, which leaves
    // 12.8 for the bar. Padding is held between 3 and 9 and the bar between 6 and 18, as the other
    // cases show.
    const Case cases[] = {
        {160, 8, {20, 3.6, 12.8}},
        {120, 2, {60, 9, 18}},
        {40, 4, {10, 3, 6}},
        {300, 3, {100, 9, 18}},
    };
    for (const Case &c : cases) {
        const BarRowMetrics metrics = barRowMetrics(c.height, c.rows);
        EXPECT_DOUBLE_EQ(metrics.rowHeight, c.expected.rowHeight) << c.height << "/" << c.rows;
        EXPECT_DOUBLE_EQ(metrics.verticalPadding, c.expected.verticalPadding);
        EXPECT_DOUBLE_EQ(metrics.barThickness, c.expected.barThickness);
    }
    // Zero rows must give a height of zero and not a division by zero.
    EXPECT_DOUBLE_EQ(barRowMetrics(100, 0).rowHeight, 0.0);
}

TEST(BarRowListLayoutTest, ColumnWidthsFollowTheWidthAndClamp)
{
    struct Case
    {
        double width, label, value;
    };

    // Both columns take a fifth of the width within limits: 400 gives 80, while 200 would give 40
    // and is raised to 56 and 64, and 1000 is cut to 116 and 120.
    const Case cases[] = {{400, 80, 80}, {200, 56, 64}, {1000, 116, 120}, {500, 100, 100}};
    for (const Case &c : cases) {
        const BarColumnWidths widths = barColumnWidths(c.width);
        EXPECT_DOUBLE_EQ(widths.label, c.label) << c.width;
        EXPECT_DOUBLE_EQ(widths.value, c.value) << c.width;
    }
}

TEST(BarRowListLayoutTest, BarsFillTheirClampedFractionOfTheTrack)
{
    // 400 wide: label 4 .. 84, track 94 .. 306, value 316 .. 396.
    const BarRowGeometry row = barRowGeometry(400, 160, 8, 2, 0.5);
    // Row 2 starts at 2 * 20 = 40.
    EXPECT_EQ(row.row, QRectF(0, 40, 400, 20));
    EXPECT_EQ(row.label, QRectF(4, 40, 80, 20));
    EXPECT_EQ(row.value, QRectF(316, 40, 80, 20));
    EXPECT_DOUBLE_EQ(row.track.left(), 94);
    EXPECT_DOUBLE_EQ(row.track.width(), 212);
    EXPECT_DOUBLE_EQ(row.track.height(), 12.8);
    // Half of the 212 wide track.
    EXPECT_DOUBLE_EQ(row.fill.width(), 106);
    for (const auto &[fraction, width] : {std::pair{1.4, 212.0}, {-0.2, 0.0}, {0.0, 0.0}})
        EXPECT_DOUBLE_EQ(barRowGeometry(400, 160, 8, 0, fraction).fill.width(), width) << fraction;
    // NaN fails ordinary comparisons, so it needs its own check that the bar comes out empty.
    EXPECT_DOUBLE_EQ(barRowGeometry(400, 160, 8, 0, std::nan("")).fill.width(), 0.0);
}

TEST(BarRowListLayoutTest, HitsOrderAndTaps)
{
    // With rows of 20, a row owns its top edge but not its bottom one: 19.9 is row 0 and 20 is row
    // 1. The list's lower edge at 160 is already outside.
    const std::pair<double, std::optional<int>> hits[] = {
        {-1, std::nullopt}, {0, 0}, {19.9, 0}, {20, 1}, {159, 7}, {160, std::nullopt}};
    for (const auto &[y, row] : hits)
        EXPECT_EQ(barRowAt(y, 160, 8), row) << y;
    EXPECT_EQ(barRowAt(10, 160, 0), std::nullopt);

    const std::vector<TavroloBarRow> rows{{.label = QStringLiteral("a")},
                                          {.label = QStringLiteral("b")}};
    EXPECT_EQ(barRowsInDisplayOrder(rows, true).front().label, QStringLiteral("b"));
    EXPECT_EQ(barRowsInDisplayOrder(rows, false).front().label, QStringLiteral("a"));

    // A tap on the hovered row clears it; a tap elsewhere moves the hover there.
    EXPECT_EQ(hoveredAfterTap(std::nullopt, 2), 2);
    EXPECT_EQ(hoveredAfterTap(2, 2), std::nullopt);
    EXPECT_EQ(hoveredAfterTap(2, 3), 3);
}

TEST(TavroloBarRowListTest, PointerMovesAndTapsMoveThePill)
{
    std::vector<TavroloBarRow> rows(4);
    // Four rows in 80 pixels are 20 high each, so y = 30 falls in row 1 and y = 70 in row 3.
    TavroloBarRowList list(rows, 80);
    list.resize(300, 80);
    const auto send = [&list](QEvent::Type type, QPointF at) {
        QMouseEvent event(type,
                          at,
                          list.mapToGlobal(at),
                          Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          {});
        // sendEvent() delivers before it returns, so the hovered row can be read right after
        // without running the event loop.
        QCoreApplication::sendEvent(&list, &event);
    };
    send(QEvent::MouseMove, QPointF(100, 30));
    EXPECT_EQ(list.hoveredIndex(), 1);
    send(QEvent::MouseButtonPress, QPointF(100, 30));
    EXPECT_EQ(list.hoveredIndex(), std::nullopt);
    send(QEvent::MouseButtonPress, QPointF(100, 70));
    EXPECT_EQ(list.hoveredIndex(), 3);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&list, &leave);
    EXPECT_EQ(list.hoveredIndex(), std::nullopt);
}

} // namespace
} // namespace tavrolo::query_widgets
