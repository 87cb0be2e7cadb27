// The assistant's widget tool in the application as main composes it: the registered handler
// puts a card on the dashboard the home page shows, and the card is stored.
#include "features/agent/agent_tool_registry.h"
#include "features/agent/generated_widget_validation.h"
#include "features/home/home_page_controller.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

using agent::ToolMap;

const QString cardTitle = QStringLiteral("Distance the assistant charted");
/// The series name the chart's legend shows.
const QString seriesName = QStringLiteral("Assistant distance");

/// A chart of the weekly distance as a model writes it: bare, without id or place.
ToolMap assistantChart()
{
    ToolMap chart = ToolMap::parse(R"({
        "version": 2, "kind": "visualization",
        "layout": {"x": 0, "y": 0, "width": 6, "height": 4},
        "data": {"type": "metricsQuery",
                 "metrics": [{"key": "d", "metric": "training.distance",
                              "name": "Assistant distance", "calculationType": "sum"}]},
        "presentation": {"view": "chart", "xAxisType": "week",
                         "series": [{"key": "d", "graphType": "bar"}]},
        "timeRange": {"type": "pastRolling28Days"}})");
    chart["title"] = cardTitle.toStdString();
    return chart;
}

/// The shown dashboard's card whose chart legend names the assistant's series, or null.
QWidget *assistantsCard()
{
    for (QWidget *card : visibleWidgets(QStringLiteral("homeDashboardCard"))) {
        if (showsText(card, seriesName))
            return card;
    }
    return nullptr;
}

ToolMap callWidgetTool(ToolMap arguments)
{
    const auto tool = agent::findAgentTool(runtime::ServiceRegistry::instance(),
                                           QStringLiteral("create_or_update_dashboard_widget"));
    if (!tool)
        return ToolMap{{"error", "no widget tool registered"}};
    return tavrolo::testing::awaitTask((*tool)(std::move(arguments)));
}

std::size_t titledWidgets(const home::HomePageController &home)
{
    const auto widgets = home.currentDashboardWidgets();
    return static_cast<std::size_t>(std::count_if(
        widgets.begin(), widgets.end(), [](const auto &w) { return w.title() == cardTitle; }));
}

TEST_F(Journey, TheAssistantsWidgetToolPutsACardOnTheShownDashboardThatOutlivesARestart)
{
    RunningApp::firstStart();
    auto &registry = runtime::ServiceRegistry::instance();
    EXPECT_NE(std::dynamic_pointer_cast<agent::GeneratedWidgetV2Validator>(
                  registry.tryFind<agent::GeneratedWidgetValidator>()),
              nullptr);
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));
    auto home = registry.find<home::HomePageController>();
    // A first start shows its new dashboard before it is stored; the load ends once it is.
    ASSERT_TRUE(waitUntil(
        [&] { return home->selectedDashboard.value().has_value() && !home->isLoading.value(); }));
    const QString shown = home->selectedDashboard.value()->name;
    const std::size_t before = home->currentDashboardWidgets().size();

    // A version written as text is no bare widget: refused, and nothing changes.
    ToolMap textVersion = assistantChart();
    textVersion["version"] = "2";
    const ToolMap refused = callWidgetTool(textVersion);
    EXPECT_EQ(refused["success"], false);
    EXPECT_EQ(refused["error"], "tavrolo_widget parameter is required");
    EXPECT_EQ(home->currentDashboardWidgets().size(), before);

    const ToolMap answer = callWidgetTool(assistantChart());
    ASSERT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(answer["action"], "created");
    EXPECT_EQ(answer["widget_type"], "chart");
    EXPECT_EQ(answer["dashboard_name"], shown.toStdString());
    EXPECT_EQ(titledWidgets(*home), 1U);
    QWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = assistantsCard()) != nullptr; }))
        << shoot(QStringLiteral("assistant-widget-failed")).toStdString();
    scrollToTop(card);
    shoot(QStringLiteral("assistant-widget-on-the-shown-dashboard"));

    RunningApp::restart();
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));
    home = runtime::ServiceRegistry::instance().find<home::HomePageController>();
    ASSERT_TRUE(waitUntil([&] { return home->selectedDashboard.value().has_value(); }));
    if (home->selectedDashboard.value()->name != shown) {
        ASSERT_TRUE(switchToDashboard(shown));
    }
    EXPECT_TRUE(waitUntil([&] { return titledWidgets(*home) == 1U; }));
    ASSERT_TRUE(waitUntil([&] { return (card = assistantsCard()) != nullptr; }))
        << shoot(QStringLiteral("assistant-widget-after-restart-failed")).toStdString();
    scrollToTop(card);
    shoot(QStringLiteral("assistant-widget-after-a-restart"));
}

} // namespace
} // namespace tavrolo::e2e
