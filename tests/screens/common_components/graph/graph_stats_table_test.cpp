/*
 * Checks the statistics shown under a graph, first as plain rows and then as widgets. Series go
 * into buildGraphStatsRows(), which gives a composite one row per child, and formattedGraphStats()
 * turns a row into the texts for minimum, average and maximum. MobileGraphStatsTable shows such
 * rows with a toggle for long lists, and MobileGraphStatsFrame puts the table below a chart and
 * limits its height. The last test sends wheel events through real nested scroll areas, so it
 * needs a shown window and processed layout events before it can measure anything.
 */
#include "screens/common_components/graph/graph_stats_rows.h"
#include "screens/common_components/graph/mobile_graph_stats_table.h"
#include "support/themed_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::graph {
namespace {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;

// Key, metric and name are all the same text, so whichever of them the code under test reads leads
// back to the same series.
TavroloVariable variableOf(const QString &key, GraphType type = GraphType::Line)
{
    TavroloVariable variable;
    variable.key = key;
    variable.metric = key;
    variable.name = key;
    variable.type = type;
    return variable;
}

/// A series whose processed rows hold the values under its series value key (a null: none).
TavroloVariableWithData seriesOf(const QString &key, std::vector<Json> values)
{
    TavroloVariableWithData series{.variable = variableOf(key)};
    // For the key "a" the values are stored under "a.average". The children in stackOf() use their
    // bare keys instead.
    const std::string valueKey = QString(key + QStringLiteral(".average")).toStdString();
    for (const Json &value : values)
        series.seriesData.push_back(Json{{valueKey, value}});
    return series;
}

/// A composite series whose children "a" and "b" hold the pairs under their keys.
TavroloVariableWithData stackOf(GraphType type, std::vector<std::pair<Json, Json>> values)
{
    TavroloVariableWithData series{.variable = variableOf(QStringLiteral("stack"), type)};
    series.variable.children = {variableOf(QStringLiteral("a")), variableOf(QStringLiteral("b"))};
    // Two clearly different colours, so a mix-up between the children shows in the rows.
    series.variable.children[0].color = {0xFFFF0000U};
    series.variable.children[1].color = {0xFF0000FFU};
    for (const auto &[a, b] : values)
        series.seriesData.push_back(Json{{"a", a}, {"b", b}});
    return series;
}

TEST(GraphStatsRowsTest, StackedTo100GivesWholePercentShares)
{
    // At the single point the total is 30 + 10 = 40, so the shares are 75% and 25%. With only one
    // point, minimum, average and maximum are the same.
    const auto rows = buildGraphStatsRows({stackOf(GraphType::StackedBar100, {{30, 10}})});
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0].normalizedValues);
    EXPECT_EQ(*rows[0].normalizedValues, std::vector<double>{75.0});
    EXPECT_EQ(*rows[1].normalizedValues, std::vector<double>{25.0});
    EXPECT_EQ(formattedGraphStats(rows[0]), (std::array<QString, 3>{"75%", "75%", "75%"}));
    EXPECT_EQ(formattedGraphStats(rows[1])[1], QStringLiteral("25%"));
    EXPECT_EQ(rows[1].graphType, GraphType::StackedBar100);
}

TEST(GraphStatsRowsTest, MissingChildValuesAtAPointLowerTheAverages)
{
    // The second point has no values at all. It still counts as a share of 0, so the average is
    // (75 + 0) / 2 = 37.5 and the minimum becomes 0%. Skipping the point would leave all three at
    // 75%.
    const auto rows =
        buildGraphStatsRows({stackOf(GraphType::StackedArea100, {{30, 10}, {nullptr, nullptr}})});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(*rows[0].normalizedValues, (std::vector<double>{75.0, 0.0}));
    // 37.5 rounds away from zero.
    EXPECT_EQ(formattedGraphStats(rows[0]), (std::array<QString, 3>{"0%", "38%", "75%"}));
}

TEST(GraphStatsRowsTest, RangeChildrenKeepTheirColoursWithTheLineSwatch)
{
    // A Range is split into one row per child like the stacked types, but it has no shares of a
    // whole, so normalizedValues stays empty. Each row keeps the parent's graph type, which
    // selects the swatch, together with the child's own colour and name.
    const auto rows = buildGraphStatsRows({stackOf(GraphType::Range, {{1, 2}})});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].normalizedValues);
    EXPECT_EQ(statsSwatchFor(rows[0].graphType), StatsSwatch::Line);
    EXPECT_EQ(rows[0].series.variable.color.argb, 0xFFFF0000U);
    EXPECT_EQ(rows[1].series.variable.color.argb, 0xFF0000FFU);
    EXPECT_EQ(statsDisplayName(rows[1].series.variable), QStringLiteral("b"));
}

// A series named by its metric variable reads as the metric's name; a name of its own stays.
TEST(GraphStatsRowsTest, ASeriesNamedByItsVariableShowsTheMetricsName)
{
    // A name equal to the metric, or an empty one, is replaced by the metric's display name. A
    // custom metric shows what follows the dot, so custom.my_load becomes my_load. Text without a
    // dot, such as "b", stays as it is.
    const struct
    {
        const char *name;
        const char *metric;
        const char *shown;
    } cases[] = {
        {"sleep.duration", "sleep.duration", "Duration"},
        {"", "training.distance", "Distance"},
        {"Load", "training.exercise_load", "Load"},
        {"custom.my_load", "custom.my_load", "my_load"},
        {"b", "b", "b"},
    };

    for (const auto &[name, metric, shown] : cases) {
        TavroloVariable variable;
        variable.name = QString::fromUtf8(name);
        variable.metric = QString::fromUtf8(metric);
        EXPECT_EQ(statsDisplayName(variable).toStdString(), shown) << metric;
    }
}

TEST(GraphStatsRowsTest, NoFiniteValueShowsDashes)
{
    // A null and a text are both skipped as values. The series still gets its row, so it does not
    // vanish from the table.
    const auto rows = buildGraphStatsRows({seriesOf(QStringLiteral("x"), {nullptr, Json("text")})});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(formattedGraphStats(rows[0]), (std::array<QString, 3>{"-", "-", "-"}));
}

TEST(GraphStatsRowsTest, SwatchesByGraphType)
{
    // The types fall into four shapes: bars give a square, points a circle, stacked areas a band
    // and lines a line.
    const std::pair<GraphType, StatsSwatch> cases[] = {
        {GraphType::Bar, StatsSwatch::Square},
        {GraphType::StackedBar100, StatsSwatch::Square},
        {GraphType::Point, StatsSwatch::Circle},
        {GraphType::StackedArea, StatsSwatch::Band},
        {GraphType::SmoothLine, StatsSwatch::Line},
    };
    for (const auto &[type, swatch] : cases)
        EXPECT_EQ(statsSwatchFor(type), swatch) << static_cast<int>(type);
}

TEST(GraphStatsRowsTest, FrameHeights)
{
    // The table may take 40% of the total: 0.4 * 360 = 144 and 0.4 * 500 = 200. A missing height
    // and an infinite one are treated alike and use 360.
    const auto unbounded = statsFrameHeights(std::nullopt);
    EXPECT_EQ(unbounded.total, 360.0);
    EXPECT_EQ(unbounded.tableMax, 144.0);
    EXPECT_EQ(statsFrameHeights(std::numeric_limits<double>::infinity()).total, 360.0);
    EXPECT_EQ(statsFrameHeights(500.0).tableMax, 200.0);
}

TEST(MobileGraphStatsTableTest, TwoRowsUntilExpanded)
{
    MobileGraphStatsTable table;
    // Three series are the smallest number that leaves something hidden behind the two rows first
    // shown.
    table.setSeriesData({seriesOf("a", {1, 3}), seriesOf("b", {2}), seriesOf("c", {4})});
    EXPECT_EQ(table.shownTexts().size(), 2u);
    EXPECT_EQ(table.toggleText(), QStringLiteral("Show more series"));
    // click() runs its handlers before it returns, so the new row count can be read at once.
    table.findChild<QAbstractButton *>("statsToggle")->click();
    EXPECT_EQ(table.shownTexts().size(), 3u);
    EXPECT_EQ(table.toggleText(), QStringLiteral("Show fewer series"));
    // New series of the same table keep the state.
    table.setSeriesData({seriesOf("a", {1}), seriesOf("b", {2}), seriesOf("c", {4})});
    EXPECT_TRUE(table.isExpanded());

    // With two series nothing is hidden, so the toggle is not merely invisible: no such button
    // exists and its text is empty.
    MobileGraphStatsTable two;
    two.setSeriesData({seriesOf("a", {1}), seriesOf("b", {2})});
    EXPECT_EQ(two.shownTexts().size(), 2u);
    EXPECT_TRUE(two.toggleText().isEmpty());
    EXPECT_EQ(two.findChild<QAbstractButton *>("statsToggle"), nullptr);
}

class MobileGraphStatsThemeTest : public testing::ThemedTest
{};

// A table built in one theme and kept while the theme changes: every cell takes the new text
// colour, so none stands faint on the other theme's surface.
TEST_F(MobileGraphStatsThemeTest, ItsTextsTakeTheThemeSwitchedToUnderThem)
{
    MobileGraphStatsTable table;
    table.setSeriesData({seriesOf("a", {1, 3}), seriesOf("b", {2})});
    // Dark comes first, then light, so the second pass is a real change of theme whatever the
    // starting theme was.
    for (const bool dark : {true, false}) {
        kit::ThemeService::registered()->setDarkMode(dark);
        // Read after the switch, as the expected colour has to be that of the new theme.
        const QRgb text = kit::ThemeService::current().app.scheme.onSurface.rgb();
        const auto cells = table.findChildren<QLabel *>();
        // Without cells the loop below would pass without checking anything.
        ASSERT_FALSE(cells.empty());
        for (const QLabel *cell : cells)
            EXPECT_EQ(cell->palette().color(QPalette::WindowText).rgb(), text)
                << (dark ? "dark: " : "light: ") << cell->text().toStdString();
    }
}

TEST(MobileGraphStatsFrameTest, ChartAloneWithoutStatisticsElseTableBelow)
{
    MobileGraphStatsFrame frame(new QWidget);
    frame.resize(400, 360);
    // The series are already there, yet the table stays hidden because the flag is false. The
    // second call passes the same series, so the flag alone makes the difference.
    frame.setSeriesData({seriesOf("a", {1}), seriesOf("b", {2}), seriesOf("c", {4})}, false);
    frame.show();
    EXPECT_FALSE(frame.tableView().isVisible());
    frame.setSeriesData({seriesOf("a", {1}), seriesOf("b", {2}), seriesOf("c", {4})}, true);
    EXPECT_TRUE(frame.tableView().isVisible());
    // At a height of 360 the table may take 144 at most, the same limit as in the FrameHeights
    // test.
    EXPECT_LE(frame.tableView().height(), 144);
    EXPECT_EQ(frame.sizeHint().height(), 360);
}

/// One notch of the mouse wheel downwards over the widget, as the window system delivers it
/// (only such wheel events travel up to the parents that can still scroll).
void wheelDown(QWidget *widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // Qt counts 120 units for one notch, and a negative y scrolls down. The position is given both
    // locally and globally, at the centre of the widget.
    QWheelEvent wheel(at,
                      widget->mapToGlobal(at),
                      QPoint(),
                      QPoint(0, -120),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    // Has to be set before delivery, because Qt looks at this flag when it decides whether an
    // unaccepted wheel event goes on to the parent.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // sendEvent() would mark it as made by the program again.
    qApp->notify(widget, &wheel);
}

// The table scrolls inside its card until its end and then hands the wheel to the dashboard
// around it; it never scrolls past its end and the dashboard does not move before.
TEST(MobileGraphStatsFrameTest, WheelPassesToTheDashboardAtTheTablesEnd)
{
    // On the stack and the owner of the rest: setWidget() hands it the page, and the layout makes
    // the frame a child of that page. Hence the plain new calls below without a delete.
    QScrollArea dashboard;
    dashboard.resize(420, 300);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *frame = new MobileGraphStatsFrame(new QWidget);
    frame->setFixedHeight(360);
    std::vector<TavroloVariableWithData> many;
    for (const char *key : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        many.push_back(seriesOf(QString::fromLatin1(key), {1, 2}));
    frame->setSeriesData(many, true);
    // All ten rows must be shown; the two rows of the collapsed table might fit and leave nothing
    // to scroll.
    frame->table().setExpanded(true);
    column->addWidget(frame);
    // Makes the page much taller than the 300 pixels of the dashboard, so the outer scroll bar has
    // room to move.
    column->addSpacing(900);
    dashboard.setWidget(page);
    dashboard.show();
    // Lets the layouts settle first, since the scroll ranges read below depend on the final sizes.
    QApplication::processEvents();

    auto *table = qobject_cast<QScrollArea *>(&frame->tableView());
    ASSERT_NE(table, nullptr);
    QScrollBar *inner = table->verticalScrollBar();
    QScrollBar *outer = dashboard.verticalScrollBar();
    // If the table had nothing to scroll, the loop would be skipped and the test would say nothing
    // about the order of scrolling.
    ASSERT_GT(inner->maximum(), 0);
    // The limit of 40 notches ends the loop even if the table stops moving before its end; the
    // check after it then fails.
    for (int notch = 0; notch < 40 && inner->value() < inner->maximum(); ++notch) {
        // Sent to the viewport, the child widget through which a scroll area receives its wheel
        // events. The dashboard must still be at 0 after each notch, including the one that brings
        // the table to its end.
        wheelDown(table->viewport());
        EXPECT_EQ(outer->value(), 0);
    }
    EXPECT_EQ(inner->value(), inner->maximum());
    // The table is at its end now, so this notch must leave it there and move the dashboard
    // instead.
    wheelDown(table->viewport());
    EXPECT_EQ(inner->value(), inner->maximum());
    EXPECT_GT(outer->value(), 0);
}

} // namespace
} // namespace tavrolo::graph
