/*
 * Checks how a graph of the metrics page becomes a dashboard widget, without a real dashboard. The
 * fixture hands the controller a fake repository for the dashboard names and a recorder in place
 * of the function that adds widgets. A test sets filters and ranges on the page, awaits
 * addToDashboard, and then examines the JSON in m_added, mostly after parsing it back into a
 * widget spec. Setting m_failAdds turns the recorder into a failing dashboard.
 */
#include "metrics_page_fixture.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "support/await_task.h"
#include "tests/features/home/fake_dashboard_repository.h"

#include <gtest/gtest.h>

namespace tavrolo::metrics_page {
namespace {

using chart_core::GraphConfiguration;
using tavrolo::testing::awaitTask;
using widget_spec::Json;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloVariable;

// The year is fixed at 2024, so days(5, 1, 31) runs from 1 May to 31 May 2024.
TavroloTimeRange days(int month, int first, int last)
{
    return TavroloTimeRange::fromDateTimeRange(
        {common::DateTime::local(2024, month, first), common::DateTime::local(2024, month, last)});
}

class AddToDashboardTest : public testing::MetricsPageControllerFixture
{
protected:
    // The lambda holds a plain pointer to the test, so the controller must not add a widget after
    // the test object is gone.
    void addDependencies(MetricsPageController::Dependencies &dependencies) override
    {
        dependencies.dashboards = m_dashboards;
        dependencies.preferences = std::make_shared<platform::InMemoryPreferencesStore>();
        dependencies.addWidgetToDashboard = [this](Json widget, QString name) {
            return record(this, std::move(widget), std::move(name));
        };
    }

    // A static coroutine that takes the test as a parameter: parameters are kept in the coroutine
    // frame, while the captures of a lambda coroutine would die with the lambda. The throw is
    // stored in the task and reaches whoever awaits it.
    static QCoro::Task<void> record(AddToDashboardTest *test, Json widget, QString name)
    {
        if (test->m_failAdds)
            throw std::runtime_error("Dashboard " + name.toStdString() + " not found");
        test->m_added.emplace_back(std::move(widget), std::move(name));
        co_return;
    }

    // Shared with the controller, so rows set later in a test are seen by a controller that
    // already exists.
    std::shared_ptr<home::testing::FakeDashboardRepository> m_dashboards =
        std::make_shared<home::testing::FakeDashboardRepository>();
    std::vector<std::pair<Json, QString>> m_added;
    // Read on each add, so a test can let one add succeed and the next one fail with the same
    // controller.
    bool m_failAdds = false;
};

TEST_F(AddToDashboardTest, TheWidgetCarriesEachLevelsFiltersAndRangesOnABasicChart)
{
    auto &page = controller();
    // The page gets May and one series gets March, so a range that lands on the wrong level shows
    // up in the comparison.
    page.pageTimeRange.set(days(5, 1, 31));
    widget_spec::TavroloFilter pageFilter;
    pageFilter.id = "page";
    pageFilter.metric = "training.sport";
    pageFilter.values = {"running"};
    page.pageFilters.set({pageFilter});

    GraphConfiguration graph = newPageGraph(1);
    graph.baseGraphType = widget_spec::BaseGraphType::StackedBar;
    graph.showTags = true;
    TavroloVariable ranged = newPageSeries();
    ranged.key = "ranged";
    ranged.metric = "sleep.score";
    ranged.timeRange = days(3, 1, 10);
    // The composite has no metric of its own here; its two children name the metrics to query.
    TavroloVariable composite = newPageSeries();
    composite.key = "band";
    composite.type = widget_spec::GraphType::Range;
    TavroloVariable low = newPageSeries();
    low.key = "low";
    low.metric = "a.low";
    TavroloVariable high = newPageSeries();
    high.key = "high";
    high.metric = "a.high";
    composite.children = {low, high};
    graph.metrics = {ranged, composite};
    // The graph's id is new to the page, so this call adds the graph instead of replacing one.
    page.onChangeGraphChanged(graph);

    awaitTask(page.addToDashboard("Training", graph.id, "New graph"));
    ASSERT_EQ(m_added.size(), 1U);
    EXPECT_EQ(m_added[0].second, "Training");
    const Json &widget = m_added[0].first;
    EXPECT_EQ(widget["version"], 2);
    EXPECT_EQ(widget["title"], "New graph");
    EXPECT_EQ(widget["kind"], "visualization");
    EXPECT_EQ(widget["layout"],
              Json::parse(R"({"x":0,"y":0,"z":0,"width":5,"height":4,"hideHeader":false})"));

    // Parsing the JSON back shows that the widget can be read again and lets the checks below use
    // typed values.
    const auto spec = widget_spec::TavroloWidgetSpecV2::fromMap(widget);
    ASSERT_FALSE(spec.isFailure()) << spec.errorOrNull()->toString().toStdString();
    const widget_spec::TavroloWidgetSpecV2 read = *spec.dataOrNull();
    // The page's range and filter belong to the widget as a whole. The graph sets neither, so the
    // query level must stay empty and not repeat them.
    EXPECT_EQ(read.timeRange(), days(5, 1, 31));
    ASSERT_EQ(read.filters().size(), 1U);
    const auto &query = std::get<widget_spec::MetricsQueryData>(read.data().source());
    EXPECT_FALSE(query.timeRange);
    EXPECT_TRUE(query.filters.empty());
    // The composite series goes as its children's query metrics and one chart series.
    ASSERT_EQ(query.metrics.size(), 3U);
    EXPECT_EQ(query.metrics[0].key, "ranged");
    EXPECT_EQ(query.metrics[0].timeRange, std::optional(days(3, 1, 10)));
    EXPECT_EQ(query.metrics[1].key, "low");
    EXPECT_EQ(query.metrics[2].key, "high");
    const auto &chart =
        std::get<widget_spec::ChartPresentation>(read.presentation().presentation());
    // The graph went in as StackedBar and the widget comes out as Basic, while showTags is carried
    // over.
    EXPECT_EQ(chart.baseGraphType, widget_spec::BaseGraphType::Basic);
    EXPECT_TRUE(chart.showTags);
    // Two chart series, "ranged" and "band", stand over the three query metrics "ranged", "low"
    // and "high".
    EXPECT_EQ(chart.series.size(), 2U);
}

TEST_F(AddToDashboardTest, AnUnknownGraphAddsTheFirstAndAFailureReachesTheCaller)
{
    auto &page = controller();
    const QString first = page.graphConfigurations().front().id;
    page.pageTimeRange.set(std::nullopt);
    awaitTask(page.addToDashboard("Home", "gone", "t"));
    ASSERT_EQ(m_added.size(), 1U);
    // The page has no range: the widget gets the last 30 days.
    const auto spec = widget_spec::TavroloWidgetSpecV2::fromMap(m_added[0].first);
    ASSERT_FALSE(spec.isFailure());
    EXPECT_EQ(spec.dataOrNull()->timeRange().type,
              widget_spec::TavroloTimeRangeQuickSelection::CustomDynamicFromCurrentDate);
    // The widget gets an id of its own, so it can't be confused with the graph it was made from.
    EXPECT_NE(spec.dataOrNull()->id(), first);

    // The graph id is a valid one this time, which leaves the recorder's exception as the cause of
    // the failure.
    m_failAdds = true;
    EXPECT_THROW(awaitTask(page.addToDashboard("Nope", first, "t")), std::runtime_error);
}

TEST_F(AddToDashboardTest, DashboardNamesComeInTheRepositorysOrder)
{
    EXPECT_TRUE(awaitTask(controller().getAvailableDashboards()).empty());
    dashboard::Dashboard a;
    a.id = "1";
    a.name = "Zeta";
    dashboard::Dashboard b;
    b.id = "2";
    b.name = "Alpha";
    // The rows go in as Zeta, Alpha with ids 1 and 2 but come back as Alpha, Zeta, so neither
    // insertion order nor id order decides.
    m_dashboards->rows = {a, b};
    EXPECT_EQ(awaitTask(controller().getAvailableDashboards()),
              (std::vector<QString>{"Alpha", "Zeta"}));
}

} // namespace
} // namespace tavrolo::metrics_page
