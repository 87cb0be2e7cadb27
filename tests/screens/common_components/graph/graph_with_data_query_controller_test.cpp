/*
 * Drives a real graph controller against a fake metric engine and checks what it asks for and what
 * it publishes. A fixture builds the controller with two injected services, one answering queries
 * from the engine and one noting how series processing was requested. Tests then call updateWidget
 * or fetchData and read the controller's observable values. Engine, call log and clock are shared
 * between fixture and controller, so a test can change delay, row count or failure after the
 * controller exists. Time moves only when a test advances the scoped clock, which lets a run be
 * held in flight.
 */
#include "screens/common_components/graph/graph_with_data_query_controller.h"

#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "tests/screens/common_components/graph/fake_metric_query.h"
#include "tests/support/await_task.h"
#include "tests/support/event_turns.h"
#include "tests/support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace {

using metric_query::MetricQueryParameters;
using std::chrono::milliseconds;
using widget_spec::QueryMetric;
using widget_spec::TavroloWidgetSpecV2;

// Read from a default fake engine so that the time range in the specs starts on the engine's own
// first day.
const common::DateTime day1 = testing::FakeMetricQueryEngine{}.firstDay;

struct ProcessingCall
{
    QString label;
    bool offload = false;
    bool hasPool = false;
};

// Stands in for the processing service. It notes the request and then processes the input right
// here, even when offload is true, so tests check the decision to offload and not real threading.
// The log is a shared pointer taken by value, which keeps it alive in the coroutine frame.
QCoro::Task<SeriesProcessingResult>
recordProcessing(std::shared_ptr<std::vector<ProcessingCall>> calls,
                 runtime::WorkerPool *pool,
                 QString label,
                 chart_core::SeriesDataInput input,
                 bool offload)
{
    // Only the presence of the pool is kept, so the log never holds a pointer that could outlive
    // the registry.
    calls->push_back({label, offload, pool != nullptr});
    co_return chart_core::processVariableData(std::move(input));
}

widget_spec::TavroloFilter filterOn(const QString &metric)
{
    return widget_spec::TavroloFilter{.metric = metric, .values = {widget_spec::Json(5)}};
}

// Builds a chart spec over the seven days from day1. Correlations are switched on for every spec,
// which the first test relies on when it reads correlationData.
TavroloWidgetSpecV2 chartSpec(std::vector<QueryMetric> metrics, bool showTags = false)
{
    widget_spec::MetricsQueryData query;
    query.metrics = std::move(metrics);
    query.timeRange = widget_spec::TavroloTimeRange::fromDateTimeRange(
        {day1, day1.add(std::chrono::hours(24 * 7))});
    widget_spec::ChartPresentation chart;
    chart.showTags = showTags;
    chart.showCorrelations = true;
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("graph"), .data = std::move(query), .presentation = chart});
}

QueryMetric metric(const QString &name, std::vector<widget_spec::TavroloFilter> filters = {})
{
    return QueryMetric{.key = name, .metric = name, .filters = std::move(filters)};
}

class GraphControllerTest : public ::testing::Test
{
protected:
    // Returns a controller that already holds the spec but has sent no query: refetch is false, so
    // the engine's call list is still empty and each test can count calls from zero.
    std::unique_ptr<GraphWithDataQueryController> makeController(TavroloWidgetSpecV2 spec)
    {
        GraphQueryServices services{
            .query =
                [engine = m_engine](MetricQueryParameters p) {
                    return testing::answerFakeMetricQuery(engine, std::move(p));
                },
            .processSeries =
                [calls = m_processing](runtime::WorkerPool *pool,
                                       QString label,
                                       chart_core::SeriesDataInput input,
                                       bool offload) {
                    return recordProcessing(
                        calls, pool, std::move(label), std::move(input), offload);
                }};
        auto controller =
            std::make_unique<GraphWithDataQueryController>(spec, m_registry, std::move(services));
        testing::awaitTask(controller->updateWidget(spec, {.refetch = false}));
        return controller;
    }

    // The clock stands one day past the end of the spec's range, day 8 against day 7. Being
    // declared first, it is also destroyed last, after the other members.
    testing::ScopedNow m_now{day1.add(std::chrono::hours(24 * 8))};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<testing::FakeMetricQueryEngine> m_engine =
        std::make_shared<testing::FakeMetricQueryEngine>();
    std::shared_ptr<std::vector<ProcessingCall>> m_processing =
        std::make_shared<std::vector<ProcessingCall>>();
};

TEST_F(GraphControllerTest, SeriesWithTheGraphsScopeShareOneQuery)
{
    // Series a and b have no filters of their own and can share a query, while c has one and needs
    // its own. Three series therefore give two calls.
    auto controller =
        makeController(chartSpec({metric("a"), metric("b"), metric("c", {filterOn("c")})}));
    testing::awaitTask(controller->fetchData());
    ASSERT_EQ(m_engine->calls.size(), 2U);
    EXPECT_EQ(m_engine->calls[0].metrics, QStringList({"a", "b"}));
    EXPECT_FALSE(m_engine->calls[0].filters);
    EXPECT_EQ(m_engine->calls[0].performDateCombining, false);
    EXPECT_EQ(m_engine->calls[1].metrics, QStringList({"c"}));
    ASSERT_TRUE(m_engine->calls[1].filters);
    EXPECT_EQ(controller->seriesData.value().size(), 3U);
    EXPECT_TRUE(controller->hasData.value());
    // The correlation names cover all three series, including c, whose rows came from the separate
    // query.
    EXPECT_EQ(controller->correlationData.value()["allVariableNames"].size(), 3U);
}

TEST_F(GraphControllerTest, WithTagsAndOwnFiltersEverySeriesQueriesItsMetricAndTags)
{
    // Both series carry their own filter, so nothing can be shared, and the tags metric has to be
    // added to each query instead of to one common query.
    auto controller = makeController(
        chartSpec({metric("a", {filterOn("a")}), metric("b", {filterOn("b")})}, /*showTags=*/true));
    testing::awaitTask(controller->fetchData());
    ASSERT_EQ(m_engine->calls.size(), 2U);
    EXPECT_EQ(m_engine->calls[0].metrics, QStringList({"a", "tags"}));
    EXPECT_EQ(m_engine->calls[1].metrics, QStringList({"b", "tags"}));
}

TEST_F(GraphControllerTest, LargeSeriesAreProcessedOnTheWorkerPool)
{
    // The pool is registered before the controller is built and before any fetch, so hasPool can
    // be true in the log.
    m_registry.put<runtime::WorkerPool>(std::make_shared<runtime::WorkerPool>());
    auto controller = makeController(chartSpec({metric("a")}));
    // The two row counts sit on either side of the limit: 2000 rows are still processed without
    // offloading, 2001 are offloaded. With one series, each fetch adds one entry to the log.
    for (const std::size_t rows : {std::size_t{2000}, std::size_t{2001}}) {
        m_engine->rowCount = rows;
        testing::awaitTask(controller->fetchData());
    }
    ASSERT_EQ(m_processing->size(), 2U);
    EXPECT_FALSE((*m_processing)[0].offload);
    EXPECT_TRUE((*m_processing)[1].offload);
    EXPECT_TRUE((*m_processing)[1].hasPool);
    EXPECT_EQ((*m_processing)[1].label, "SeriesDataProcessor.a");
}

TEST_F(GraphControllerTest, CallsDuringARunCompleteAtOnceAndCauseOneRerun)
{
    auto controller = makeController(chartSpec({metric("a")}));
    // The delay keeps the first query open until the test advances the clock, so the following
    // calls surely arrive during the run.
    m_engine->delay = milliseconds(100);
    bool firstDone = false;
    // The closure captures locals by reference and the coroutine uses them after it resumes, so
    // the closure must stay a named local that outlives the run.
    auto first = [&]() -> QCoro::Task<void> {
        co_await controller->fetchData();
        firstDone = true;
    };
    runtime::fireAndForget(first(), QStringLiteral("first run"));
    EXPECT_TRUE(controller->isLoading.value());
    // Only the middle call asks to bypass the cache. The last one does not, which shows that a
    // later plain call does not cancel the refresh already asked for.
    for (int i = 0; i < 3; ++i)
        testing::awaitTask(controller->fetchData({.bypassCache = i == 1}), milliseconds(50));
    EXPECT_EQ(m_engine->calls.size(), 1U);
    // The first advance ends the running query and, once events have settled, the single rerun
    // starts with its own 100 ms delay. The second advance ends that one. A single advance of 200
    // ms would not do the same, since the rerun's delay begins only after the first run.
    m_now.advance(milliseconds(100));
    testing::settleEvents();
    m_now.advance(milliseconds(100));
    testing::settleEvents();
    EXPECT_TRUE(firstDone);
    ASSERT_EQ(m_engine->calls.size(), 2U);
    EXPECT_FALSE(m_engine->calls[0].bypassCache);
    EXPECT_TRUE(m_engine->calls[1].bypassCache) << "a refresh queued behind a run is kept";
    EXPECT_FALSE(controller->isLoading.value());
}

TEST_F(GraphControllerTest, EngineErrorEndsWithTheErrorAndNoSeries)
{
    // The user sees a fixed message, not the engine's own error text, and loading must end on this
    // path too.
    m_engine->fails = true;
    auto controller = makeController(chartSpec({metric("a")}));
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->hasError.value());
    EXPECT_EQ(controller->errorMessage.value(), "Failed to load graph data. Please try again.");
    EXPECT_TRUE(controller->seriesData.value().empty());
    EXPECT_FALSE(controller->hasData.value());
    EXPECT_FALSE(controller->isLoading.value());
}

TEST_F(GraphControllerTest, RunOfAnOldDefinitionPublishesNothing)
{
    auto controller = makeController(chartSpec({metric("a")}));
    m_engine->delay = milliseconds(100);
    runtime::fireAndForget(controller->fetchData(), QStringLiteral("old run"));
    // The definition changes while the query for a is in flight. With refetch false no query for b
    // is started, so any series appearing later could only come from the outdated run.
    testing::awaitTask(controller->updateWidget(chartSpec({metric("b")}), {.refetch = false}));
    m_now.advance(milliseconds(100));
    testing::settleEvents();
    EXPECT_TRUE(controller->seriesData.value().empty());
    EXPECT_FALSE(controller->hasData.value());
    // Dropping the outdated result must not leave the loading flag set.
    EXPECT_FALSE(controller->isLoading.value());
}

TEST_F(GraphControllerTest, NoQueryWithoutMetricsAndNonChartSpecsAreIgnored)
{
    auto controller = makeController(chartSpec(std::vector<QueryMetric>{}));
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(m_engine->calls.empty());
    EXPECT_FALSE(controller->hasData.value());
    EXPECT_FALSE(controller->hasError.value());

    const auto config = controller->graphConfig.value();
    // A stat card is no chart, so the update is ignored as a whole: both the graph configuration
    // and the spec with id "graph" stay.
    testing::awaitTask(controller->updateWidget(TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("x"), .presentation = widget_spec::StatCardPresentation{}})));
    EXPECT_EQ(controller->graphConfig.value(), config);
    EXPECT_EQ(controller->spec.value().id(), "graph");
}

TEST_F(GraphControllerTest, InlineDatasetOnADateAxisSetsTheDateRange)
{
    // Field x is the axis, which leaves v as the one series. The date range runs from the first x
    // to the last, 1 to 4 February, and is there after updateWidget alone, without fetchData or a
    // query.
    widget_spec::InlineDatasetData data{.fields = {{.key = "x"}, {.key = "v"}},
                                        .rows = {widget_spec::Json{{"x", "2025-02-01"}, {"v", 1}},
                                                 widget_spec::Json{{"x", "2025-02-04"}, {"v", 2}}},
                                        .xField = "x"};
    auto controller = makeController(
        TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("inline"),
                                        .data = data,
                                        .presentation = widget_spec::ChartPresentation{}}));
    EXPECT_EQ(controller->dateRange.value().start, *common::DateTime::tryParse(u"2025-02-01"));
    EXPECT_EQ(controller->dateRange.value().end, *common::DateTime::tryParse(u"2025-02-04"));
    ASSERT_EQ(controller->seriesData.value().size(), 1U);
    EXPECT_TRUE(m_engine->calls.empty());
}

} // namespace
} // namespace tavrolo::graph
