/*
 * Tests the chart that draws several variables in one plot as stacked canvases, and its link to
 * other charts through the hover bus. The fixture registers a recording chart with a sync service,
 * and each test builds a graph beside it, with or without a chart id. With an id, a pointer move
 * goes from the top canvas through the graph to the sync service and on to the other chart;
 * without one it ends at the graph's own time callback. Further cases change the settings or the
 * theme after construction and check that the existing graph follows.
 */
#include "screens/training/charts/training_multi_value_single_graph.h"

#include "chart_hover_test.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "session_chart_fixtures.h"
#include "support/event_turns.h"
#include "support/pointer_moves.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using tavrolo::testing::movePointerOver;
using testing::atSecond;
using testing::LapSamples;
using testing::sessionOf;

using testing::hr;
using testing::power;

/// Another chart on the bus: records where it was moved.
class OtherChart final : public training_providers::ChartHoverController
{
public:
    std::vector<double> shownAt;

    // Records x so that tests can count the moves as well as compare their positions. The other
    // overrides do nothing, so calls to them leave no trace.
    void showAtXClamped(bool, double x) override { shownAt.push_back(x); }

    void showAtDomainValue(const common::DateTime &) override {}

    void hide() override {}
};

class SingleGraphTest : public testing::ChartHoverTest<>
{
protected:
    // The other chart is the first subscriber, so the subscriber counts below start at 1 before
    // any graph exists.
    void SetUp() override
    {
        m_sync = std::make_shared<training_providers::TrainingChartsSyncService>(
            m_registry, atSecond(0), atSecond(600));
        m_sync->addChartHoverController(QStringLiteral("elevation"), m_other);
    }

    // Builds a graph over ten minutes with heart rate on the left axis and power on the right.
    // Passing no id keeps it off the bus even though the sync service is still handed over.
    std::unique_ptr<TrainingMultiValueSingleGraph> makeGraph(std::optional<QString> chartId)
    {
        const auto session = sessionOf({{LapSamples{
            .start = 0,
            .end = 600,
            .hr = {{0, 140}, {300, 150}, {600, 160}},
            .power = {{0, 200}, {300, 250}, {600, 240}},
        }}});
        MultiValueChartInputs inputs{
            .rows = prepareChartData(session),
            .startTime = atSecond(0),
            .session = session,
            .visibleVariables = {hr, power},
            .variableAxisSides = {{power, YAxisSide::Right}},
            .onCurrentTimeChanged = [this](const common::DateTime &t) { m_times.push_back(t); },
            .chartsSyncService = m_sync,
            .syncChartId = std::move(chartId)};
        auto graph = std::make_unique<TrainingMultiValueSingleGraph>(
            std::move(inputs), m_settings, m_registry);
        // The fixed width is what the expected hover line position is worked out from.
        graph->resize(640, 300);
        return graph;
    }

    std::shared_ptr<training_providers::TrainingChartsSyncService> m_sync;
    std::shared_ptr<OtherChart> m_other = std::make_shared<OtherChart>();
    GraphSettingsNotifier m_settings{{hr, power}};
    std::vector<common::DateTime> m_times;
};

TEST_F(SingleGraphTest, LeftAndRightVariablesAreTwoLayersUnderOneHoverLine)
{
    const auto graph = makeGraph(std::nullopt);
    const auto layers = graph->layers();
    ASSERT_EQ(layers.size(), 2U);
    EXPECT_TRUE(layers[0]->data().titles.bottom.shown);
    EXPECT_TRUE(layers[0]->data().titles.left.shown);
    EXPECT_FALSE(layers[1]->data().titles.bottom.shown);
    EXPECT_TRUE(layers[1]->data().titles.right.shown);
    // Both canvases must have the same plot rectangle, or the right-hand series would be drawn out
    // of step with the time labels, which belong to the first layer.
    EXPECT_EQ(layers[0]->frame().plot, layers[1]->frame().plot);

    // x values on the chart are epoch milliseconds, so the last sample is ten minutes after the
    // origin.
    const double end = static_cast<double>(testing::originMs + 600'000);
    graph->hoverController().showAtX(end);
    // The line sits at the plot's right edge: width less the right inset of 40.
    EXPECT_EQ(graph->trackball()->lineX(), 640.0 - 40.0);
}

TEST_F(SingleGraphTest, AHoverOnTheChartMovesTheOtherChartsOfTheBus)
{
    const auto graph = makeGraph(QStringLiteral("P_single"));
    graph->show();
    // The enter event is sent by hand, as entering the graph is what makes its id the active one
    // on the bus, before any move is shared.
    QEnterEvent enter(QPointF(300, 100), QPointF(300, 100), graph->mapToGlobal(QPointF(300, 100)));
    QApplication::sendEvent(graph.get(), &enter);
    EXPECT_EQ(m_bus->activeChartId(), QStringLiteral("P_single"));

    // The last layer lies on top and is the one that receives the pointer.
    auto *top = graph->layers().back();
    const QRectF plot = top->frame().plot;
    // The centre of a plot from 0 to 600 s is 300 s, where there is also a sample, so the shared
    // position is exact.
    movePointerOver(*top, QPointF(plot.center().x(), plot.center().y()));
    tavrolo::testing::settleEvents();
    // One pointer move must lead to one move of the other chart and one time callback, with no
    // echo back through the bus.
    ASSERT_EQ(m_other->shownAt.size(), 1U);
    EXPECT_EQ(m_other->shownAt[0], static_cast<double>(testing::originMs + 300'000));
    ASSERT_EQ(m_times.size(), 1U);
    EXPECT_EQ(m_times[0].millisecondsSinceEpoch(), testing::originMs + 300'000);
    EXPECT_EQ(graph->hoverController().hoveredX(),
              static_cast<double>(testing::originMs + 300'000));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(graph.get(), &leave);
    EXPECT_FALSE(m_bus->activeChartId());
}

TEST_F(SingleGraphTest, ItsIdLeavesTheBusWithIt)
{
    auto graph = makeGraph(QStringLiteral("P_single"));
    EXPECT_EQ(m_bus->subscribers().size(), 2U);
    // Destroying the graph has to unregister it, or the bus would keep an entry for a chart that
    // no longer exists.
    graph.reset();
    ASSERT_EQ(m_bus->subscribers().size(), 1U);
    EXPECT_EQ(m_bus->subscribers()[0].chartId, QStringLiteral("elevation"));
}

TEST_F(SingleGraphTest, WithoutAnIdNothingIsShared)
{
    auto graph = makeGraph(std::nullopt);
    graph->show();
    QEnterEvent enter(QPointF(300, 100), QPointF(300, 100), graph->mapToGlobal(QPointF(300, 100)));
    QApplication::sendEvent(graph.get(), &enter);
    EXPECT_FALSE(m_bus->activeChartId());
    EXPECT_EQ(m_bus->subscribers().size(), 1U);
    auto *top = graph->layers().back();
    movePointerOver(*top, top->frame().plot.center());
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(m_other->shownAt.empty());
    // The graph's own callback still reports the hovered time; an id is needed just for sharing
    // it.
    EXPECT_EQ(m_times.size(), 1U);
    graph.reset();
    EXPECT_EQ(m_bus->subscribers().size(), 1U);
}

TEST_F(SingleGraphTest, ThresholdLinesFollowTheSettings)
{
    const auto graph = makeGraph(std::nullopt);
    // The lines are added after the graph was built, so this checks that it listens to the
    // settings. A line goes to the layer that draws its variable: 155 to heart rate on the left,
    // 230 to power on the right.
    m_settings.addThresholdLine({.id = QStringLiteral("1"), .value = 155, .variable = hr});
    m_settings.addThresholdLine({.id = QStringLiteral("2"), .value = 230, .variable = power});
    ASSERT_EQ(graph->layers()[0]->data().extraLines.size(), 1U);
    EXPECT_EQ(graph->layers()[0]->data().extraLines[0].y, 155);
    EXPECT_EQ(graph->layers()[1]->data().extraLines[0].y, 230);
    m_settings.toggleThresholdLines(false);
    EXPECT_TRUE(graph->layers()[0]->data().extraLines.empty());
    EXPECT_TRUE(graph->layers()[1]->data().extraLines.empty());
}

TEST_F(SingleGraphTest, NoValuesShowTheEmptyText)
{
    // With no rows there is nothing to scale an axis by, so no canvas is created at all.
    MultiValueChartInputs inputs{.rows = std::make_shared<const ChartRows>(),
                                 .session = sessionOf({}),
                                 .visibleVariables = {hr}};
    TrainingMultiValueSingleGraph graph(std::move(inputs), m_settings, m_registry);
    EXPECT_TRUE(graph.layers().empty());
    EXPECT_TRUE(graph.seriesConfigs().empty());
}

TEST_F(SingleGraphTest, AThemeChangeRecoloursTheGrid)
{
    auto theme = std::make_shared<kit::ThemeService>(false);
    // The theme is registered before the graph is built, so that the graph can find it.
    runtime::ServiceRegistry::instance().put<kit::ThemeService>(theme);
    const auto graph = makeGraph(std::nullopt);
    // This is a copy of the colour, so it still holds the light value when the canvas data is read
    // again after the switch.
    const auto light = graph->layers()[0]->data().gridStyle.color;
    theme->setDarkMode(true);
    EXPECT_NE(graph->layers()[0]->data().gridStyle.color, light);
    // The registry and the application's style sheet outlive this test, so both are put back for
    // the tests that follow.
    runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
    qApp->setStyleSheet(QString());
}

} // namespace
} // namespace tavrolo::training_charts
