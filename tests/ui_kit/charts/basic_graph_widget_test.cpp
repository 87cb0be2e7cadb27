/*
 * Feeds raw daily rows to the graph widget and checks what it prepares and hands to its canvas:
 * empty messages, bar slots, hover borders, label dots and runs on a worker pool. Small helpers
 * build a series, its rows and a date configuration, and the tests then read the result from the
 * canvas or the preparation. The prepared signal counts finished preparations, which separates a
 * mere repaint from new work. Without a pool, or with few rows, it has fired by the time setData
 * returns.
 */
#include "ui_kit/charts/basic_graph_widget.h"

#include "runtime/worker_pool.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/charts/chart_canvas.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::charts {
namespace {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;

// The metric serves as key too, so series in one chart need different metrics to be told apart.
TavroloVariable seriesOf(GraphType type, const char *metric)
{
    return TavroloVariable{}.copyWith([&](TavroloVariable &v) {
        v.key = QString::fromLatin1(metric);
        v.metric = QString::fromLatin1(metric);
        v.type = type;
        v.calculationType = widget_spec::CalculationType::Sum;
    });
}

// Raw rows: one a day from 1 May 2024, for each given day index.
TavroloVariableWithData rawDaily(TavroloVariable series, const std::vector<int> &days)
{
    // The series is moved into the result first, so the metric is read from there and no longer
    // from the parameter.
    TavroloVariableWithData data{.variable = std::move(series)};
    const std::string metric = data.variable.metric.toStdString();
    // Day index d gets the value d + 1. An empty list gives a series without rows, and a repeated
    // index gives several rows on the same date.
    for (const int day : days) {
        const QString date = QDate(2024, 5, 1).addDays(day).toString(Qt::ISODate);
        data.data.push_back(tavrolo::chart_core::rowFromJson(
            Json{{"date", date.toStdString()}, {metric, day + 1}}));
    }
    return data;
}

chart_core::GraphConfiguration dailyChart()
{
    chart_core::GraphConfiguration configuration;
    configuration.xAxisType = widget_spec::XAxisType::Date;
    return configuration;
}

// Gives an empty string both when the label does not exist and when it is hidden. The charts are
// not shown, so visibility is asked relative to the chart.
QString shownText(const BasicGraphWidget &chart)
{
    const auto *text = chart.findChild<QLabel *>(QStringLiteral("basicGraphEmptyText"));
    return text && text->isVisibleTo(&chart) ? text->text() : QString();
}

TEST(BasicGraphWidgetTest, EmptyStatesShowTheirMessage)
{
    BasicGraphWidget chart;
    chart.resize(300, 200);
    EXPECT_EQ(shownText(chart), QString::fromLatin1(chart_core::basicGraphNoSeriesMessage));
    // A series without rows is a different state from no series at all and has its own message.
    chart.setData(dailyChart(), {rawDaily(seriesOf(GraphType::Line, "a"), {})});
    EXPECT_EQ(shownText(chart), QString::fromLatin1(chart_core::basicGraphNoPointsMessage));
    chart.setData(dailyChart(), {rawDaily(seriesOf(GraphType::Line, "a"), {0, 1, 2})});
    EXPECT_FALSE(chart.emptyMessage());
    EXPECT_TRUE(shownText(chart).isEmpty());
}

TEST(BasicGraphWidgetTest, AHoverRepaintsWithoutPreparingAgain)
{
    BasicGraphWidget chart;
    chart.resize(400, 240);
    chart.setAnimate(false);
    QSignalSpy prepared(&chart, &BasicGraphWidget::prepared);
    // Bars on days 1, 3 and 6 beside a line on days 0 to 6 make a mixed chart. The bars are
    // re-indexed over all seven days, so there are seven groups for three bar values.
    chart.setData(dailyChart(),
                  {rawDaily(seriesOf(GraphType::Bar, "bars"), {1, 3, 6}),
                   rawDaily(seriesOf(GraphType::Line, "line"), {0, 1, 2, 3, 4, 5, 6})});
    ASSERT_EQ(prepared.count(), 1);
    ASSERT_TRUE(chart.barsReindexed());
    ASSERT_EQ(chart.slotValues().size(), 7U);

    // 2.6 lies nearest to slot 3, so the bar of group 3 gets the border and its neighbour 2 does
    // not.
    chart.hoverController().showAtX(2.6);
    EXPECT_EQ(prepared.count(), 1);
    const auto *canvas = chart.findChild<ChartCanvas *>();
    ASSERT_NE(canvas, nullptr);
    const auto &groups = canvas->data().barGroups;
    ASSERT_EQ(groups.size(), 7U);
    EXPECT_TRUE(groups[3].rods[0].innerBorderColor);
    EXPECT_FALSE(groups[2].rods[0].innerBorderColor);
    // Seven slots centred on 0 to 6 need half a slot more at each end, which gives -0.5 to 6.5.
    EXPECT_EQ(canvas->data().minX, -0.5);
    EXPECT_EQ(canvas->data().maxX, 6.5);
}

TEST(BasicGraphWidgetTest, LabelledDotsFollowTheirMovedSpots)
{
    // The labelled line sits on the right-hand axis; its spots move into bar slots on a mixed
    // chart and into left-axis units beside a left line of a ten times wider range.
    const struct
    {
        const char *name;
        GraphType leftType;
        std::vector<int> leftDays;
    } cases[] = {{"into bar slots", GraphType::Bar, {1, 3}},
                 {"onto the right-hand axis", GraphType::Line, {0, 40}}};

    for (const auto &c : cases) {
        BasicGraphWidget chart;
        chart.resize(400, 240);
        chart.setAnimate(false);
        TavroloVariable line = seriesOf(GraphType::Line, "line");
        // The line's values rise from 1 to 5, so its extremes are the first and the last spot.
        line.valueLabelMode = widget_spec::GraphValueLabelMode::Extremes;
        line.yAxisSide = widget_spec::YAxisSide::Right;
        // The labelled line comes first, so it is the first drawn line either way.
        chart.setData(dailyChart(),
                      {rawDaily(std::move(line), {0, 1, 2, 3, 4}),
                       rawDaily(seriesOf(c.leftType, "left"), c.leftDays)});
        const auto *canvas = chart.findChild<ChartCanvas *>();
        ASSERT_NE(canvas, nullptr) << c.name;
        // The dot painter is asked with the spots as drawn, after their move. If it still knew
        // them by their earlier coordinates, the two labelled ones would be measured as plain
        // dots.
        const chart_core::ChartLineSeries &drawn = canvas->data().lineSeries.at(0);
        ASSERT_TRUE(drawn.dotPainter) << c.name;
        ASSERT_EQ(drawn.spots.size(), 5U) << c.name;
        const QSizeF plainDot(2 * chart_core::valueLabelUnlabelledRadius,
                              2 * chart_core::valueLabelUnlabelledRadius);
        // The lowest and the highest spot carry labels; the ones between plain dots.
        EXPECT_GT(drawn.dotPainter->size(drawn.spots.front()).width(), plainDot.width()) << c.name;
        EXPECT_GT(drawn.dotPainter->size(drawn.spots.back()).width(), plainDot.width()) << c.name;
        EXPECT_EQ(drawn.dotPainter->size(drawn.spots[2]), plainDot) << c.name;
    }
}

TEST(BasicGraphWidgetTest, LargeSeriesAreProcessedOnThePoolAndTheNewestDataWin)
{
    // Declared before the chart, so the pool outlives the chart that uses it.
    runtime::WorkerPool pool;
    BasicGraphWidget chart;
    chart.setWorkerPool(&pool);
    std::vector<int> days(2'500);
    // The 2,500 rows repeat 700 dates: each date has three rows, and the first 400 have a fourth.
    for (int i = 0; i < 2'500; ++i)
        days[static_cast<std::size_t>(i)] = i % 700;
    QSignalSpy prepared(&chart, &BasicGraphWidget::prepared);
    const auto big = rawDaily(seriesOf(GraphType::Line, "big"), days);
    chart.setData(dailyChart(), {big});
    // Nothing is prepared yet when setData returns, because the large series went to the pool. The
    // result arrives while the wait below runs the event loop.
    EXPECT_EQ(prepared.count(), 0);
    ASSERT_TRUE(prepared.wait(10'000));
    EXPECT_EQ(chart.preparation().processedSeries.at(0).variable.metric, "big");

    chart.setData(dailyChart(), {big});
    // No events are handled between the two calls, so the large run is still open when the small
    // data arrive. Two rows are prepared within the call, which makes the count 2: the first large
    // run and this one.
    chart.setData(dailyChart(), {rawDaily(seriesOf(GraphType::Line, "small"), {0, 1})});
    ASSERT_EQ(prepared.count(), 2);
    EXPECT_EQ(chart.preparation().processedSeries.at(0).variable.metric, "small");
    // The large run ends later and is dropped.
    EXPECT_FALSE(prepared.wait(3'000));
    EXPECT_EQ(chart.preparation().processedSeries.at(0).variable.metric, "small");
}

} // namespace
} // namespace tavrolo::charts
