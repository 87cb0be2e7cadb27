#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/graph/graph_menu_resolution.h"
#include "screens/common_components/graph/graph_widget_state_notifier.h"
#include "screens/common_components/graph/graph_with_data_query.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace {

using widget_spec::Json;
using widget_spec::XAxisType;

TEST(ResolveGraphMenuTest, ByAxisAndRow)
{
    const Json dateX = "2024-06-03T08:00:00";

    struct Case
    {
        const char *name;
        std::vector<Json> rows;
        XAxisType axis;
        Json x;
        GraphMenuKind kind;
    };

    const std::vector<Case> cases = {
        {"id and training metric",
         {Json{{"id", "s1"}, {"training.distance", 5}}},
         XAxisType::Record,
         1,
         GraphMenuKind::TrainingSession},
        {"nested training id",
         {Json{{"a.training.id", "s2"}, {"a.training.distance", 5}}},
         XAxisType::Record,
         1,
         GraphMenuKind::TrainingSession},
        {"sleep only",
         {Json{{"id", "n1"}, {"sleep.duration", 5}}},
         XAxisType::Record,
         1,
         GraphMenuKind::None},
        {"empty id",
         {Json{{"id", ""}, {"training.distance", 5}}},
         XAxisType::Record,
         1,
         GraphMenuKind::None},
        {"week axis",
         {Json{{"id", "s1"}, {"training.distance", 5}}},
         XAxisType::Week,
         dateX,
         GraphMenuKind::None},
        {"date axis", {}, XAxisType::Date, dateX, GraphMenuKind::DateMenu},
        {"date axis, no date", {}, XAxisType::Date, "soon", GraphMenuKind::None},
        // A local day as the chart's rows hold it: its milliseconds.
        {"date axis, local milliseconds",
         {},
         XAxisType::Date,
         common::DateTime::local(2024, 6, 3).millisecondsSinceEpoch(),
         GraphMenuKind::DateMenu},
        {"date axis, a real", {}, XAxisType::Date, 1.5, GraphMenuKind::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveGraphMenuFromData(c.rows, c.axis, c.x).kind, c.kind) << c.name;

    const Json second{{"id", "s3"}, {"training.duration", 60}};
    const auto firstWins = resolveGraphMenuFromData(
        {Json{{"id", "n1"}, {"sleep.duration", 5}}, second, Json{{"id", "s4"}, {"training.x", 1}}},
        XAxisType::Record,
        1);
    EXPECT_EQ(firstWins.row, second);
    const auto dated = resolveGraphMenuFromData({}, XAxisType::Date, dateX);
    EXPECT_EQ(dated.date, common::DateTime::tryParse(u"2024-06-03T08:00:00"));
    const auto local = resolveGraphMenuFromData(
        {}, XAxisType::Date, common::DateTime::local(2024, 6, 3).millisecondsSinceEpoch());
    ASSERT_TRUE(local.date.has_value());
    EXPECT_TRUE(local.date->isAtSameMomentAs(common::DateTime::local(2024, 6, 3)));
    EXPECT_EQ(toString(GraphMenuKind::DateMenu), QStringLiteral("GraphMenuKind.dateMenu"));
}

class GraphStateNotifierTest : public ::testing::Test
{
protected:
    std::shared_ptr<GraphWithDataQueryController> registerController()
    {
        const auto spec = widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("g")});
        return widget_controllers::getOrCreateWidgetController<GraphWithDataQueryController>(
            QStringLiteral("g"),
            [this, spec] {
                return std::make_shared<GraphWithDataQueryController>(spec, m_registry);
            },
            m_registry);
    }

    runtime::ServiceRegistry m_registry;
};

TEST_F(GraphStateNotifierTest, CopiesAndNotifiesOnlyOnRealChanges)
{
    auto controller = registerController();
    controller->isLoading.set(true);
    GraphWidgetStateNotifier notifier(controller->spec(), QStringLiteral("g"), m_registry);
    EXPECT_TRUE(notifier.isLoading());
    QSignalSpy changed(&notifier, &GraphWidgetStateNotifier::changed);

    chart_core::TavroloVariableWithData series;
    series.variable.key = QStringLiteral("a");
    controller->seriesData.set({series});
    EXPECT_EQ(changed.size(), 1);
    // An equal list published again (each series refresh does) changes nothing.
    controller->seriesData.refresh();
    EXPECT_EQ(changed.size(), 1);
    ASSERT_EQ(notifier.seriesData().size(), 1u);
    // A change made in place is still seen, and an in-place write that changes nothing is not
    // passed on.
    controller->seriesData.update(
        [](auto &list) { list.front().variable.name = QStringLiteral("Ride"); });
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(notifier.seriesData().front().variable.name, QStringLiteral("Ride"));
    controller->seriesData.update([](auto & /*list*/) {});
    EXPECT_EQ(changed.size(), 2);

    auto config = controller->graphConfig();
    config.showCorrelations = !config.showCorrelations;
    controller->graphConfig.set(config);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(notifier.graphConfig().showCorrelations, config.showCorrelations);

    notifier.dispose();
    controller->isLoading.set(false);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_TRUE(notifier.isLoading());
}

} // namespace
} // namespace tavrolo::graph

namespace tavrolo::graph {
namespace {

TEST(GraphViewStateTest, LoadingWinsOverErrorThenDataThenEmpty)
{
    EXPECT_EQ(graphViewState(true, true, false), GraphViewState::Loading);
    EXPECT_EQ(graphViewState(false, true, true), GraphViewState::Error);
    EXPECT_EQ(graphViewState(false, false, true), GraphViewState::Chart);
    EXPECT_EQ(graphViewState(false, false, false), GraphViewState::Empty);
}

TEST_F(GraphStateNotifierTest, ViewRebuildsTheChartOnlyForItsIdentity)
{
    GraphWithDataQuery unavailable({.widgetId = QStringLiteral("nothing")}, nullptr, m_registry);
    EXPECT_EQ(unavailable.shownText(), QStringLiteral("Graph state unavailable."));

    auto controller = registerController();
    GraphWidgetStateNotifier notifier(controller->spec(), QStringLiteral("g"), m_registry);
    int edits = 0;
    GraphWithDataQuery view({.widgetId = QStringLiteral("g"),
                             .title = QStringLiteral("Riding"),
                             .onEditWidget = [&edits] { ++edits; }},
                            &notifier,
                            m_registry);
    EXPECT_EQ(
        view.shownText(),
        QStringLiteral("No data for this period. Try a different date range or edit the widget."));
    EXPECT_NE(view.findChild<QWidget *>("editWidgetButton"), nullptr);

    chart_core::TavroloVariableWithData series;
    series.variable.key = QStringLiteral("a");
    series.variable.metric = QStringLiteral("a");
    controller->seriesData.set({series});
    controller->hasData.set(true);
    EXPECT_EQ(view.state(), GraphViewState::Chart);
    EXPECT_EQ(view.chartBuilds(), 1);
    series.variable.color = {0xFF00FF00U};
    controller->seriesData.set({series});
    EXPECT_EQ(view.chartBuilds(), 1);
    auto config = controller->graphConfig();
    config.showCorrelations = !config.showCorrelations;
    controller->graphConfig.set(config);
    EXPECT_EQ(view.chartBuilds(), 2);
}

} // namespace
} // namespace tavrolo::graph
