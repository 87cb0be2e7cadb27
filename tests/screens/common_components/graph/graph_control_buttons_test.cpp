/*
 * Exercises the logic behind a graph's control buttons without building widgets: when correlations
 * may be shown, what the toggle writes, how a graph is copied and how the series list remembers
 * whether it is expanded. Correlation state is first loaded from a configuration, then toggled,
 * then written back onto a configuration. The expansion state goes through a preferences store
 * that several controllers can share.
 */
#include "platform/preferences_store.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::graph {
namespace control_buttons_test {

using widget_spec::GraphType;
using widget_spec::TavroloVariable;

// The key derives from the metric, so calling this twice with one metric gives series with equal
// keys too. Passing children switches the type from Line to Range, which makes the series a
// composite.
TavroloVariable metricSeries(QString metric, std::vector<TavroloVariable> children = {})
{
    TavroloVariable item;
    item.key = metric + QStringLiteral("-key");
    item.metric = metric;
    item.type = children.empty() ? GraphType::Line : GraphType::Range;
    item.children = std::move(children);
    return item;
}

// Every read throws, which stands for a store that cannot be reached; writes and removals do
// nothing.
class FailingPreferences final : public platform::PreferencesStore
{
public:
    std::optional<QVariant> value(const QString &) const override
    {
        throw std::runtime_error("disk gone");
    }

    void setValue(const QString &, const QVariant &) override {}

    void remove(const QString &) override {}
};

// The metrics are first reduced to distinct non-empty names, and the toggle needs at least two of
// them. A composite contributes its children and not its own metric: "range" with the single child
// "hr" counts as one, otherwise that case would be enabled.
TEST(GraphControlButtons, CorrelationToggleNeedsTwoDistinctMetrics)
{
    struct Case
    {
        const char *name;
        std::vector<TavroloVariable> series;
        bool enabled;
    };

    const std::vector<Case> cases = {
        {"one metric twice", {metricSeries("hr"), metricSeries("hr")}, false},
        {"composite with one child metric", {metricSeries("range", {metricSeries("hr")})}, false},
        {"two metrics", {metricSeries("hr"), metricSeries("power")}, true},
        {"composite counts its children",
         {metricSeries("range", {metricSeries("hr"), metricSeries("pw")})},
         true},
        {"empty metrics dropped", {metricSeries("hr"), metricSeries("")}, false},
    };
    for (const Case &item : cases) {
        EXPECT_EQ(GraphWithControlButtonsController::canShowCorrelations(
                      distinctGraphMetrics(item.series)),
                  item.enabled)
            << item.name;
    }
}

TEST(GraphControlButtons, TogglingCorrelationsPassesTheMode)
{
    // A null store is enough here because the test never touches the list expansion.
    GraphWithControlButtonsController controller({}, nullptr);
    chart_core::GraphConfiguration config;
    config.selectedCorrelationMetrics = {"hr"};
    controller.initializeCorrelationState(config);
    controller.toggleCorrelations();
    auto on = controller.withCorrelationState(config);
    EXPECT_TRUE(on.showCorrelations);
    EXPECT_EQ(on.correlationMode, widget_spec::CorrelationMode::Heatmap);
    controller.toggleCorrelations();
    // The configuration passed in already has the heatmap on, so switching off must overwrite the
    // mode and clear the selected metrics, not merely leave them alone.
    auto off = controller.withCorrelationState(on);
    EXPECT_FALSE(off.showCorrelations);
    EXPECT_EQ(off.correlationMode, widget_spec::CorrelationMode::None);
    EXPECT_TRUE(off.selectedCorrelationMetrics.isEmpty());
}

TEST(GraphControlButtons, CopyPolarAndRemoveTexts)
{
    chart_core::GraphConfiguration config;
    config.id = "g1";
    config.position = 3;
    config.metrics = {metricSeries("hr")};
    // The copy gets a new id and the place right after its source, 3 becoming 4, while its series
    // compare equal to the source's.
    const auto copy = copiedGraph(config);
    EXPECT_NE(copy.id, "g1");
    EXPECT_FALSE(copy.id.isEmpty());
    EXPECT_EQ(copy.position, 4);
    EXPECT_EQ(copy.metrics, config.metrics);
    // A polar graph offers categories as its only x axis, whereas a box layout offers eight types.
    EXPECT_EQ(offeredXAxisTypes(widget_spec::CoordinatesType::Polar),
              std::vector<widget_spec::XAxisType>{widget_spec::XAxisType::Category});
    EXPECT_EQ(offeredXAxisTypes(widget_spec::CoordinatesType::Box).size(), 8U);
    EXPECT_STREQ(removeGraphMessage, "This removes the graph and its metrics from this view.");
}

TEST(GraphControlButtons, ListExpansionIsOnePreference)
{
    // Both controllers share this store. With nothing stored the list starts expanded; the first
    // toggle stores false, and a controller created afterwards starts collapsed from that value.
    auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    GraphWithControlButtonsController first({}, preferences);
    EXPECT_TRUE(first.isVariableListExpanded.value());
    first.toggleVariableList();
    EXPECT_EQ(preferences->getBool("variable_list_expanded"), false);
    GraphWithControlButtonsController second({}, preferences);
    EXPECT_FALSE(second.isVariableListExpanded.value());
    second.toggleVariableList();
    EXPECT_EQ(preferences->getBool("variable_list_expanded"), true);
}

// A new series would be hidden in a collapsed list, so adding one also expands the list and stores
// that. The new entry takes the former count as its position, 1 here, and has an empty metric
// until one is chosen.
TEST(GraphControlButtons, AddMetricWhileCollapsedExpandsAndStores)
{
    auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    preferences->setValue("variable_list_expanded", false);
    GraphWithControlButtonsController controller({}, preferences);
    ASSERT_FALSE(controller.isVariableListExpanded.value());
    const auto series = controller.addMetric({metricSeries("hr")});
    ASSERT_EQ(series.size(), 2U);
    EXPECT_EQ(series[1].position, 1);
    EXPECT_TRUE(series[1].metric.isEmpty());
    EXPECT_TRUE(controller.isVariableListExpanded.value());
    EXPECT_EQ(preferences->getBool("variable_list_expanded"), true);
}

// The exception from the store must not escape the controller; a failed read gives the same
// expanded state as a missing value.
TEST(GraphControlButtons, AReadErrorLeavesTheListExpanded)
{
    GraphWithControlButtonsController controller({}, std::make_shared<FailingPreferences>());
    EXPECT_TRUE(controller.isVariableListExpanded.value());
}

} // namespace control_buttons_test
} // namespace tavrolo::graph
