/*
 * Drives the clock graph from its free conversion functions up to the controller, the view and the
 * editor state, with fakes in place of sleep data, metric queries and integrations. The first
 * tests call the conversion functions on rows and items built by hand. The fixture then puts the
 * sleep source and a worker pool into one service registry and registers the controller there
 * under the widget id, which is how a view built later gets to it. A fetch is a coroutine that
 * awaitTask runs to its end, so items, legend and error can be read straight after it. The fake
 * query is shared between fixture and controller, which lets a test make it fail or read its
 * recorded calls.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/integrations/integration_services.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_editor_state.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_pipeline.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"
#include "tests/screens/common_components/query_widgets/fake_widget_query.h"
#include "tests/support/await_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_time.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using clock_graph::ClockGraphItem;
using clock_graph::ClockGraphPoint;
using common::DateTime;
using metric_query::MetricQueryParameters;
using metric_query::Row;
using metric_query::Rows;
using testing::FakeWidgetQuery;
using widget_spec::ClockGraphViewMode;
using widget_spec::TavroloWidgetSpecV2;

const widget_spec::ArgbColor startColor{0xFF6366F1U};
const widget_spec::ArgbColor endColor{0xFFF59E0BU};

/// Points at the night's start and end; a row without a start is no night.
class FakeSleepSource final : public SleepClockItemsSource
{
public:
    // SleepEndTime drops the start point, SleepStartTime drops the end point, and every other mode
    // gets both, start first. The pipeline test expects the legend in that same order.
    std::vector<ClockGraphItem> clockItemsOfNight(const Row &row,
                                                  ClockGraphViewMode mode) const override
    {
        // The start is looked up before the mode is considered, so a row without one throws even
        // when just the end is wanted. The pipeline test finds this exception's text again in
        // conversionErrors.
        const metric_query::Value *start = row.find(u"sleep.start_time");
        if (start == nullptr)
            throw std::runtime_error("no start time");
        std::vector<ClockGraphItem> items;
        if (mode != ClockGraphViewMode::SleepEndTime)
            items.push_back(ClockGraphPoint{
                .time = start->toDateTime(), .color = startColor, .label = "Sleep Start"});
        // The end is dereferenced without a check, so a row that has a start must also have an
        // end, as those from nights() do.
        if (mode != ClockGraphViewMode::SleepStartTime)
            items.push_back(ClockGraphPoint{.time = row.find(u"sleep.end_time")->toDateTime(),
                                            .color = endColor,
                                            .label = "Sleep End"});
        return items;
    }
};

// Night i starts on March 1 + i at 23:10 and ends the next morning at 07:05, so nights(3) runs
// from March 1 to March 4. The times of day are the same each night, which lets the tests predict
// how the points group. A count of zero gives no rows.
Rows nights(int count)
{
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(Row{{"sleep.start_time", DateTime::local(2025, 3, 1 + i, 23, 10)},
                           {"sleep.end_time", DateTime::local(2025, 3, 2 + i, 7, 5)}});
    return rows;
}

TEST(ClockGraphPipeline, ViewModesQueryTheirVariables)
{
    EXPECT_EQ(getRequiredVariablesForViewMode(ClockGraphViewMode::SleepEndTime),
              QStringList{"sleep.end_time"});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. The list comparison goes element by element, so the order of the variables is part
    // of the check.
    EXPECT_EQ(getRequiredVariablesForViewMode(ClockGraphViewMode::SleepStartAndEnd),
              (QStringList{"sleep.start_time", "sleep.end_time"}));
    for (const auto mode : {ClockGraphViewMode::SleepPhases,
                            ClockGraphViewMode::RemSleep,
                            ClockGraphViewMode::SleepDisruptions})
        EXPECT_EQ(getRequiredVariablesForViewMode(mode),
                  (QStringList{"sleep.start_time", "sleep.end_time", "sleep.sleep_phase"}));
    EXPECT_EQ(clockGraphViewModeLabel(ClockGraphViewMode::SleepStartAndEnd),
              QStringLiteral("Sleep Start & End Times"));
    EXPECT_EQ(clockGraphViewModeLabel(ClockGraphViewMode::RemSleep), QStringLiteral("REM Sleep"));
}

TEST(ClockGraphPipeline, AChosenIntegrationAddsExactlyOneFilter)
{
    // Without own filters and without an integration the result is an empty optional, not an empty
    // list.
    EXPECT_FALSE(clockGraphQueryFilters({}, std::nullopt));

    widget_spec::TavroloFilter own;
    own.metric = QStringLiteral("sleep.score");
    const auto filters = clockGraphQueryFilters({own}, QStringLiteral("garmin"));
    // The assertion stops the test here, because the lines below dereference the optional and then
    // use both of its elements.
    ASSERT_TRUE(filters);
    ASSERT_EQ(filters->size(), 2U);
    // The widget's own filters keep their place at the front and the integration filter is
    // appended, which is why front() and back() tell the two apart.
    EXPECT_EQ(filters->front().id, own.id);
    const widget_spec::TavroloFilter &added = filters->back();
    EXPECT_EQ(added.id, QStringLiteral("clock-graph-integration-filter"));
    EXPECT_EQ(added.metric, QStringLiteral("integration"));
    EXPECT_EQ(added.comparison, widget_spec::QuerableItemFilterComparison::Equal);
    ASSERT_EQ(added.values.size(), 1U);
    EXPECT_EQ(added.values[0].get<std::string>(), "garmin");
}

TEST(ClockGraphPipeline, OneClusterAddsNoneAndTwoAddBoth)
{
    // The date is fixed, so the points differ in time of day alone. The explicit return type turns
    // each point into the item type that the cluster function takes.
    const auto point = [](int hour, int minute) -> ClockGraphItem {
        return ClockGraphPoint{.time = DateTime::local(2025, 3, 1, hour, minute), .label = "a"};
    };
    // Three points within ten minutes form one group, and a single group is reported as no cluster
    // at all. 23:00 and 07:00 lie eight hours apart and give two.
    EXPECT_TRUE(clockGraphClusters({point(23, 0), point(23, 5), point(23, 10)}).empty());
    EXPECT_EQ(clockGraphClusters({point(23, 0), point(7, 0)}).size(), 2U);
    EXPECT_TRUE(clockGraphClusters({}).empty());
}

TEST(ClockGraphPipeline, TheLegendShowsEachSeriesWithItsAverageTime)
{
    EXPECT_EQ(clockAverageTimeText(DateTime::local(2025, 3, 1, 7, 5)), QStringLiteral("07:05"));
    // Both points share a label but differ in day and colour. They become one legend entry with
    // the first point's colour. The average is taken over the time of day: averaging the full
    // timestamps of March 2 and March 3 at 07:05 would land on 19:05 instead.
    const std::vector<ClockGraphItem> items = {
        ClockGraphPoint{
            .time = DateTime::local(2025, 3, 2, 7, 5), .color = endColor, .label = "End"},
        ClockGraphPoint{
            .time = DateTime::local(2025, 3, 3, 7, 5), .color = startColor, .label = "End"},
    };
    const auto legend = clockGraphLegend(items);
    ASSERT_EQ(legend.size(), 1U);
    EXPECT_EQ(legend[0].variable, QStringLiteral("End"));
    EXPECT_EQ(legend[0].color, endColor);
    EXPECT_EQ(legend[0].averageTime, QStringLiteral("07:05"));
}

TEST(ClockGraphPipeline, NightsThatAreNoNightsAreSkippedAndNoSourceGivesNothing)
{
    Rows rows = nights(3);
    // The row without a start goes between the first and the second night, so the nights behind it
    // show that conversion carries on after an error.
    rows.insert(rows.begin() + 1, Row{{"sleep.score", 80}});
    const auto source = std::make_shared<FakeSleepSource>();
    const ClockGraphBuild build = buildClockGraph(
        rows, ClockGraphViewMode::SleepStartAndEnd, widget_spec::ClockFormat::Hour24, source);
    EXPECT_FALSE(build.failure);
    EXPECT_EQ(build.conversionErrors, QStringList{"no start time"});
    // Three nights with two points each make six, so the fourth row added none. The two curves and
    // two clusters go with the two times of day, 23:10 and 07:05.
    EXPECT_EQ(clock_graph::itemsOfKind<ClockGraphPoint>(build.items).size(), 6U);
    EXPECT_EQ(clock_graph::itemsOfKind<clock_graph::ClockGraphKDECurve>(build.items).size(), 2U);
    EXPECT_EQ(clock_graph::itemsOfKind<clock_graph::ClockGraphCluster>(build.items).size(), 2U);
    ASSERT_EQ(build.legend.size(), 2U);
    EXPECT_EQ(build.legend[0].variable, QStringLiteral("Sleep Start"));
    EXPECT_EQ(build.legend[1].variable, QStringLiteral("Sleep End"));

    // The rows are the same as above, so the empty result comes from the null source, which is
    // accepted and does not crash.
    EXPECT_TRUE(buildClockGraph(rows, ClockGraphViewMode::SleepEndTime, {}, nullptr).items.empty());
}

// copyWith replaces just the fields named in its argument. Without a clock argument the spec
// therefore keeps its default presentation, and the tests use that as a widget with no view mode
// chosen.
TavroloWidgetSpecV2 clockSpec(std::optional<widget_spec::ClockGraphPresentation> clock,
                              std::optional<widget_spec::TavroloTimeRange> range = std::nullopt)
{
    widget_spec::MetricsQueryData data;
    data.timeRange = range;
    TavroloWidgetSpecV2 spec =
        TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("clock"), .data = data});
    if (clock)
        spec = spec.copyWith({.presentation = *clock});
    return spec;
}

// The fixed time is declared first, so it is in force before the registry and the fake are made
// and is lifted after both are gone. Members are destroyed in reverse order.
class ClockGraphControllerTest : public ::testing::Test
{
protected:
    ClockGraphControllerTest()
    {
        // The explicit type argument registers the fake under the interface instead of its own
        // class. Both services are in place before make() hands the registry to a controller.
        m_registry.put<SleepClockItemsSource>(std::make_shared<FakeSleepSource>());
        m_registry.put(std::make_shared<runtime::WorkerPool>());
    }

    /// Registered, with its first update run to its end so it races none of the test's fetches.
    std::shared_ptr<ClockGraphWithQueryController> make(const TavroloWidgetSpecV2 &spec)
    {
        auto controller = std::make_shared<ClockGraphWithQueryController>(
            spec, m_registry, FakeWidgetQuery::of(m_fake));
        // Registered under the abstract controller type and the id that clockSpec() gives its
        // widget. A view built with the same id and registry then shows this controller's state.
        m_registry.put<widget_controllers::AbstractTavroloWidgetController>(
            controller, QStringLiteral("clock"));
        // One pass over the event queue lets pending work start before the wait. The wait ends at
        // once if the controller is not loading, so waiting first could miss an update that had
        // yet to begin.
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&controller] { return !controller->isLoading(); }));
        return controller;
    }

    testing::ScopedNow m_now{DateTime::local(2025, 3, 10, 12)};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<FakeWidgetQuery> m_fake =
        std::make_shared<FakeWidgetQuery>(FakeWidgetQuery{{}, nights(4)});
};

TEST_F(ClockGraphControllerTest, WithoutAViewModeNothingIsQueriedAndTheViewSaysSo)
{
    const auto controller = make(clockSpec(std::nullopt));
    EXPECT_FALSE(controller->config().viewMode);
    testing::awaitTask(controller->fetchData());
    // Covers two chances to query: the first update inside make() and the explicit fetch above.
    EXPECT_TRUE(m_fake->calls.empty());
    EXPECT_FALSE(controller->isLoading());

    // An empty graph builder is enough, since this view shows a text in place of a graph.
    ClockGraphWithQuery view(QStringLiteral("clock"), {}, m_registry);
    EXPECT_EQ(view.content(), ClockGraphContent::NoData);
    ASSERT_NE(view.findChild<QLabel *>(), nullptr);
    EXPECT_EQ(view.findChild<QLabel *>()->text(), QStringLiteral("No data to display."));
}

TEST_F(ClockGraphControllerTest, NightsBecomeItemsWithTheirLegend)
{
    widget_spec::TavroloFilter own;
    own.metric = QStringLiteral("sleep.score");
    const auto controller = make(clockSpec(widget_spec::ClockGraphPresentation{
                                               .viewMode = ClockGraphViewMode::SleepEndTime,
                                               .selectedIntegration = QStringLiteral("garmin")})
                                     .copyWith({.filters = std::vector{own}}));
    // The controller reports the widget's own filter alone, while the query below carries two. The
    // integration filter joins at query time and does not leak into the widget's filters.
    EXPECT_EQ(controller->filters().size(), 1U);
    // Declared before the view because the builder holds a reference to it, and locals are
    // destroyed in reverse order.
    int built = 0;
    ClockGraphWithQuery view(
        QStringLiteral("clock"),
        [&built](ClockGraphWithQueryController &) {
            ++built;
            return new QWidget;
        },
        m_registry);

    testing::awaitTask(controller->fetchData());
    ASSERT_FALSE(m_fake->calls.empty());
    // The first update in make() may have recorded a call too, so the last one is taken. It is a
    // reference into the record and is read before another fetch can add to it.
    const MetricQueryParameters &call = m_fake->calls.back();
    EXPECT_EQ(call.metrics, QStringList{"sleep.end_time"});
    EXPECT_EQ(call.performDateCombining, false);
    ASSERT_TRUE(call.filters);
    EXPECT_EQ(call.filters->size(), 2U);
    // Four end points at one time of day and their curve: a single cluster adds nothing.
    EXPECT_EQ(clock_graph::itemsOfKind<ClockGraphPoint>(controller->data()).size(), 4U);
    EXPECT_TRUE(
        clock_graph::itemsOfKind<clock_graph::ClockGraphCluster>(controller->data()).empty());
    ASSERT_EQ(controller->legendItems().size(), 1U);
    EXPECT_EQ(controller->legendItems()[0].variable, QStringLiteral("Sleep End"));
    EXPECT_EQ(view.content(), ClockGraphContent::Graph);
    // The test does not fix how often the view rebuilds its graph, just that it did so.
    EXPECT_GT(built, 0);
}

TEST_F(ClockGraphControllerTest, AFailedQueryShowsTheErrorWithoutItems)
{
    testing::LogCapture log;
    const auto controller = make(clockSpec(
        widget_spec::ClockGraphPresentation{.viewMode = ClockGraphViewMode::SleepStartTime}));
    // Set after make(), whose first update had nights to show. The empty items and legend below
    // thus prove that a failure clears the earlier result.
    m_fake->fails = true;
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->hasError());
    EXPECT_EQ(controller->errorMessage(),
              QStringLiteral("Failed to load clock graph data. Please try again."));
    EXPECT_TRUE(controller->data().empty());
    EXPECT_TRUE(controller->legendItems().empty());
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error fetching structured clock graph data")));
    // Built after the failure, so the view has to take the error from the controller's present
    // state and cannot rely on seeing a change.
    ClockGraphWithQuery view(QStringLiteral("clock"), {}, m_registry);
    EXPECT_EQ(view.content(), ClockGraphContent::Error);
}

TEST_F(ClockGraphControllerTest, RelativeRangesAreResolvedAgainAtEveryFetch)
{
    widget_spec::TavroloTimeRange week;
    week.type = widget_spec::TavroloTimeRangeQuickSelection::PastRolling7Days;
    const auto controller = make(clockSpec(
        widget_spec::ClockGraphPresentation{.viewMode = ClockGraphViewMode::SleepStartTime}, week));
    testing::awaitTask(controller->fetchData());
    // Plain auto makes a copy, so the first range stays as it was when later fetches are recorded.
    const auto first = m_fake->calls.back().range;

    m_now.advance(std::chrono::hours(24));
    testing::awaitTask(controller->fetchData());
    // Moving the clock by 24 hours moves the end of the queried range by exactly as much, although
    // the spec did not change. A range resolved once and kept would fail here.
    EXPECT_EQ(m_fake->calls.back().range.end, first.end.add(std::chrono::hours(24)));
    EXPECT_EQ(controller->dateRange().end, m_fake->calls.back().range.end);
}

class FakeConnections final : public integrations::IntegrationConnections
{
public:
    QCoro::Task<bool> isIntegrationActive(integrations::Integration) override { co_return true; }

    QCoro::Task<std::vector<integrations::Integration>> getActiveIntegrations() override
    {
        // Deliberately not in the order of the labels expected by the editor test, which lists
        // these two the other way round.
        co_return std::vector<integrations::Integration>{integrations::Integration::polar(),
                                                         integrations::Integration::garmin()};
    }

    QCoro::Task<void> syncOAuthAndLocalIntegrations(std::vector<integrations::Integration>,
                                                    integrations::SyncRange) override
    {
        co_return;
    }
};

TEST_F(ClockGraphControllerTest, TheEditorListsAllAndTheActiveIntegrations)
{
    m_registry.put<integrations::IntegrationConnections>(std::make_shared<FakeConnections>());

    std::vector<TavroloWidgetSpecV2> emitted;
    ClockGraphEditorState state(
        QStringLiteral("clock"),
        clockSpec(std::nullopt),
        [&emitted](const TavroloWidgetSpecV2 &spec) { emitted.push_back(spec); },
        m_registry);
    EXPECT_EQ(state.shownViewMode(), ClockGraphViewMode::SleepStartAndEnd);
    // No controller was made beforehand in this test, so the editor state has to bring its own.
    EXPECT_NE(state.controller(), nullptr);
    // Until the names arrive there is one choice, the empty one, whose label is "All".
    EXPECT_EQ(state.integrationChoices().size(), 1U);

    state.setIntegrationNames(testing::awaitTask(getActiveIntegrationNames(m_registry)));
    QStringList labels;
    for (const auto &choice : state.integrationChoices())
        labels << ClockGraphEditorState::integrationLabel(choice);
    EXPECT_EQ(labels, (QStringList{"All", "Garmin Connect", "Polar Flow"}));

    // Four picks give three emitted specs: an empty view mode is ignored, while an empty
    // integration is a real choice that clears the earlier one. The last spec also keeps the view
    // mode picked before it, so picks build on each other.
    state.pickIntegration(QStringLiteral("polar"));
    state.pickViewMode(std::nullopt);
    state.pickViewMode(ClockGraphViewMode::DeepSleep);
    state.pickIntegration(std::nullopt);
    ASSERT_EQ(emitted.size(), 3U);
    const auto *clock = emitted.back().presentation().as<widget_spec::ClockGraphPresentation>();
    EXPECT_EQ(clock->viewMode, ClockGraphViewMode::DeepSleep);
    EXPECT_FALSE(clock->selectedIntegration);
}

} // namespace
} // namespace tavrolo::query_widgets
