/*
 * Tests the elevation profile and the metric line chart on real widgets that are resized, shown
 * and hovered. The profile fixture puts a hover bus in the registry, creates the sync service and
 * collects the times that the graph reports. A hover arrives either from the pointer over the
 * canvas or through the hover controller, as from another chart, and the tests keep the two apart:
 * the first reports a time, the second moves or hides the label. The last tests cover the metric
 * chart, which keeps its hover when the pointer leaves.
 */
#include "screens/training/charts/elevation_profile_graph.h"

#include "chart_hover_test.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/training/charts/training_metric_line_chart.h"
#include "session_chart_fixtures.h"
#include "support/event_turns.h"
#include "support/pointer_moves.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using tavrolo::testing::movePointerOver;
using testing::atSecond;
using testing::LapSamples;
using testing::originMs;
using testing::sessionOf;

class ElevationProfileTest : public testing::ChartHoverTest<>
{
protected:
    void SetUp() override
    {
        m_sync = std::make_shared<training_providers::TrainingChartsSyncService>(
            m_registry, atSecond(0), atSecond(600));
    }

    // The graph keeps a callback that captures the fixture, so it must not outlive the test body
    // that owns it.
    std::unique_ptr<ElevationProfileGraph> makeGraph(const testing::Samples &altitudes)
    {
        auto graph = std::make_unique<ElevationProfileGraph>(
            ElevationProfileInputs{
                .session = sessionOf({{LapSamples{.altitude = altitudes}}}),
                .onCurrentTimeChanged =
                    [this](const std::optional<common::DateTime> &t) { m_times.push_back(t); },
                .chartsSyncService = m_sync,
                .syncChartId = QStringLiteral("P_elevation")},
            m_registry);
        // The size is fixed because the tests compute with it: 400 px cover 600 s in the
        // three-sample profiles, and 120 px cover the altitude range.
        graph->resize(400, 120);
        graph->show();
        return graph;
    }

    std::shared_ptr<training_providers::TrainingChartsSyncService> m_sync;
    // An empty entry stands for a hover that has ended.
    std::vector<std::optional<common::DateTime>> m_times;
};

TEST_F(ElevationProfileTest, TheProfileFillsItsAreaWithATenthAboveAndBelow)
{
    const auto graph = makeGraph({{0, 100}, {300, 200}, {600, 150}});
    const auto &data = graph->canvas()->data();
    // The altitudes span 100 m, so a tenth is 10 m on both sides: 100 − 10 and 200 + 10.
    EXPECT_DOUBLE_EQ(data.minY, 90);
    EXPECT_DOUBLE_EQ(data.maxY, 210);
    ASSERT_EQ(data.lineSeries.size(), 1U);
    EXPECT_TRUE(data.lineSeries[0].areaBelow.has_value());
    EXPECT_FALSE(data.titles.left.shown);
    EXPECT_FALSE(data.titles.bottom.shown);
}

TEST_F(ElevationProfileTest, HoveringShowsTheAltitudeAndLeavingReportsNoTimeOnce)
{
    const auto graph = makeGraph({{0, 300}, {300, 312.4}, {600, 330}});
    // Pixel 200 of 400 is the middle of the 600 s, so the sample at 300 s is hit and its 312.4 m
    // are rounded to 312.
    movePointerOver(*graph->canvas(), QPointF(200, 60));
    EXPECT_EQ(graph->labelText(), QStringLiteral("Alt 312 m"));
    ASSERT_EQ(m_times.size(), 1U);
    EXPECT_EQ(m_times[0]->millisecondsSinceEpoch(), originMs + 300'000);
    EXPECT_NE(graph->findChild<QWidget *>(QStringLiteral("elevationLabel")), nullptr);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(graph.get(), &leave);
    // The second leave finds no hover to end, so it must not report another empty time.
    QApplication::sendEvent(graph.get(), &leave);
    EXPECT_FALSE(graph->labelText());
    ASSERT_EQ(m_times.size(), 2U);
    EXPECT_FALSE(m_times[1].has_value());
}

TEST_F(ElevationProfileTest, HoversFromOtherChartsMoveOrHideTheLabel)
{
    const auto graph = makeGraph({{0, 100}, {300, 200}, {600, 150}});
    // Between two samples: the nearer one.
    graph->hoverController().showAtXClamped(false, static_cast<double>(originMs + 200'000));
    // 200 s is 100 s away from the sample at 300 s but 200 s away from the one at 0 s, so the
    // label reads 200 m.
    EXPECT_EQ(graph->labelText(), QStringLiteral("Alt 200 m"));
    // The label sits on the sample and not on the hovered time: 300 s is x 200. The range runs
    // from 90 to 210 m over 120 px, so 200 m lies 110 px above the bottom, at y 10.
    EXPECT_EQ(graph->labelPixel(), QPointF(200, 120 - 110.0 / 120 * 120));
    // The other chart's hover ends: the label stays.
    graph->hoverController().hide();
    EXPECT_EQ(graph->labelText(), QStringLiteral("Alt 200 m"));
    // Before the first sample: clamped, hidden.
    graph->hoverController().showAtXClamped(true, static_cast<double>(originMs - 5'000));
    EXPECT_FALSE(graph->labelText());
    // Hovers that come in through the controller are not reported, since they did not start at
    // this graph.
    EXPECT_TRUE(m_times.empty());
}

TEST_F(ElevationProfileTest, EqualAltitudesStillGetALabel)
{
    // With equal altitudes the span is 0, and so is a tenth of it, so placing the label must not
    // depend on dividing by the span.
    const auto graph = makeGraph({{0, 50}, {60, 50}});
    graph->hoverController().showAtXClamped(false, static_cast<double>(originMs));
    EXPECT_EQ(graph->labelText(), QStringLiteral("Alt 50 m"));
}

TEST_F(ElevationProfileTest, ItLeavesTheBusWhenItGoes)
{
    auto graph = makeGraph({{0, 50}, {60, 60}});
    EXPECT_EQ(m_sync->registeredChartIds(), QStringList{QStringLiteral("P_elevation")});
    // The graph is the single subscriber on the bus and must remove itself when destroyed, or the
    // bus would go on calling a widget that is gone.
    EXPECT_EQ(m_bus->subscribers().size(), 1U);
    graph.reset();
    EXPECT_TRUE(m_bus->subscribers().empty());
}

TEST(MetricLineChart, HoverStaysWhenThePointerLeaves)
{
    const auto rows = std::make_shared<const ChartRows>(
        buildChartRows(sessionOf({{LapSamples{.hr = {{0, 100}, {60, 200}}}}})));
    std::vector<common::DateTime> times;
    // Power is asked for but the rows hold heart rate alone, so one layer is built and not two.
    TrainingMetricLineChart chart(
        {.rows = rows,
         .series = {.variables = {testing::hr, testing::power}},
         .startTime = atSecond(0),
         .formatTooltipValue = [](QStringView, double) { return QStringLiteral("v"); },
         .onCurrentTimeChanged = [&times](const common::DateTime &t) { times.push_back(t); }});
    chart.resize(400, 200);
    chart.show();
    ASSERT_EQ(chart.layers().size(), 1U);
    auto &canvas = *chart.layers()[0];
    // One pixel inside the right edge of the plot is nearest to the last row, so the hover snaps
    // to exactly 60 s.
    movePointerOver(canvas, QPointF(canvas.frame().plot.right() - 1, 50));
    EXPECT_EQ(chart.hoverController().hoveredX(), static_cast<double>(originMs + 60'000));
    ASSERT_EQ(times.size(), 1U);
    QEvent leave(QEvent::Leave);
    // The leave event goes to the canvas that was hovered. Unlike the elevation profile, this
    // chart keeps the last position.
    QApplication::sendEvent(&canvas, &leave);
    EXPECT_TRUE(chart.hoverController().hoveredX().has_value());
}

TEST(MetricLineChart, NoValuesShowNoDataToDisplay)
{
    // With no rows the chart builds no layer, and its label shows the message instead.
    TrainingMetricLineChart chart(
        {.rows = std::make_shared<const ChartRows>(), .series = {.variables = {testing::hr}}});
    EXPECT_TRUE(chart.layers().empty());
    EXPECT_EQ(chart.findChild<QLabel *>()->text(), QStringLiteral("No data to display"));
}

} // namespace
} // namespace tavrolo::training_charts
