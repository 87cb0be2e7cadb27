/*
 * Drives the metrics page controller against a fake engine and checks which queries it sends, what
 * data it keeps and how graphs are ordered. Tests put graphs on the page with putGraph, await a
 * fetch or let events settle, and then read m_engine.calls or graphData(). An edit starts a fetch
 * by itself, so tests that count queries clear the recorded calls first. Holding a metric in the
 * engine freezes an answer, which makes the state between an edit and its result visible.
 */
#include "screens/metrics_page/metrics_page_controller.h"

#include "metrics_page_fixture.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::metrics_page {
namespace {

using chart_core::GraphConfiguration;
using tavrolo::testing::awaitTask;
using tavrolo::testing::settleEvents;
using widget_spec::TavroloFilter;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloVariable;

// The key defaults to the metric, so dataKeys() returns metric names unless a test gives another
// key.
TavroloVariable seriesOf(const QString &metric, const QString &key = {})
{
    TavroloVariable series = newPageSeries();
    series.key = key.isEmpty() ? metric : key;
    series.metric = metric;
    series.name = metric;
    return series;
}

// The tests name the metric after the level that owns the filter, such as "page" or "graph", and
// read it back to see which level won.
TavroloFilter filterOn(const QString &metric)
{
    TavroloFilter filter;
    filter.id = QStringLiteral("f-") + metric;
    filter.metric = metric;
    filter.comparison = widget_spec::QuerableItemFilterComparison::MoreThan;
    filter.values = {"1"};
    return filter;
}

// Takes the year as well; days(2024, 3, 1, 10) runs from 1 to 10 March 2024.
TavroloTimeRange days(int year, int month, int first, int last)
{
    return TavroloTimeRange::fromDateTimeRange(
        {common::DateTime::local(year, month, first), common::DateTime::local(year, month, last)});
}

class MetricsPageControllerTest : public testing::MetricsPageControllerFixture
{
protected:
    /// A graph at the position with the series, put on the page without waiting.
    QString putGraph(int position, std::vector<TavroloVariable> series = {})
    {
        // A new graph has an id the page doesn't know, so the change call adds it. The returned id
        // is how the tests find it again, since its place in the list can shift.
        GraphConfiguration graph = newPageGraph(position);
        graph.metrics = std::move(series);
        controller().onChangeGraphChanged(graph);
        return graph.id;
    }

    // Listed in the order the page holds its graphs, so a comparison checks both the numbers and
    // the sorting.
    std::vector<int> positions()
    {
        std::vector<int> result;
        for (const auto &graph : controller().graphConfigurations())
            result.push_back(graph.position);
        return result;
    }

    // Follows the order of the fetched data, which can differ from the order of the series in the
    // graph.
    QStringList dataKeys(const QString &graphId)
    {
        QStringList keys;
        for (const auto &series : controller().graphData().at(graphId))
            keys << series.variable.key;
        return keys;
    }
};

TEST_F(MetricsPageControllerTest, ThePageStartsWithOneEmptyGraphThatRunsNoQuery)
{
    auto &page = controller();
    ASSERT_EQ(page.graphConfigurations().size(), 1U);
    const GraphConfiguration first = page.graphConfigurations().front();
    EXPECT_TRUE(first.metrics.empty());
    EXPECT_EQ(first.position, 0);
    // A graph without series still gets an entry in the data, an empty one, though no query is
    // sent for it.
    awaitTask(page.updateData());
    EXPECT_TRUE(m_engine.calls.empty());
    EXPECT_TRUE(page.graphData().at(first.id).empty());
}

TEST_F(MetricsPageControllerTest, SeriesWithOwnRangeOrFiltersGetTheirOwnQueryAndComeFirst)
{
    auto &page = controller();
    page.pageFilters.set({filterOn("page.metric")});
    // Two of the four series need a query of their own: this one for its range, the next for its
    // filters. With the shared query that makes three.
    TavroloVariable ranged = seriesOf("sleep.score");
    ranged.timeRange = days(2024, 3, 1, 10);
    TavroloVariable filtered = seriesOf("training.tss");
    filtered.filters = {filterOn("own.metric")};
    const QString id = putGraph(
        1, {seriesOf("training.distance"), ranged, seriesOf("training.duration"), filtered});
    // Putting the graph on the page has already started a fetch; clearing leaves the calls of the
    // explicit one below.
    m_engine.calls.clear();
    awaitTask(page.fetchDataForGraph(id));

    ASSERT_EQ(m_engine.calls.size(), 3U);
    const auto &shared = m_engine.calls[0];
    // The shared query names every series' metric, also those with a query of their own.
    EXPECT_EQ(
        shared.metrics,
        QStringList({"training.distance", "sleep.score", "training.duration", "training.tss"}));
    EXPECT_EQ(shared.performDateCombining, std::optional(false));
    ASSERT_TRUE(shared.filters);
    EXPECT_EQ(shared.filters->front().metric, "page.metric");

    // This series sets a range but no filters, so its query takes its own dates and still falls
    // back to the page's filter.
    const auto &own = m_engine.calls[1];
    EXPECT_EQ(own.metrics, QStringList{"sleep.score"});
    EXPECT_EQ(own.range.start.date(), QDate(2024, 3, 1));
    EXPECT_EQ(own.range.end.date(), QDate(2024, 3, 10));
    ASSERT_TRUE(own.filters);
    EXPECT_EQ(own.filters->front().metric, "page.metric");
    // A series' own filters replace both the graph's and the page's.
    ASSERT_TRUE(m_engine.calls[2].filters);
    ASSERT_EQ(m_engine.calls[2].filters->size(), 1U);
    EXPECT_EQ(m_engine.calls[2].filters->front().metric, "own.metric");

    // The series with their own query come first and the shared ones after them, each group in
    // graph order: distance, score, duration, tss becomes score, tss, distance, duration.
    EXPECT_EQ(
        dataKeys(id),
        QStringList({"sleep.score", "training.tss", "training.distance", "training.duration"}));
    // Each shared series keeps only the rows holding its own metric.
    const auto &data = page.graphData().at(id);
    // 1 to 10 March is ten days with one row a day. The shared series follow the page's range, so
    // for them the test asks just for some data.
    EXPECT_EQ(data[0].data.size(), 10U);
    EXPECT_FALSE(data[2].data.empty());
    EXPECT_FALSE(data[2].seriesData.empty());
}

TEST_F(MetricsPageControllerTest, EffectiveFiltersAndRangesFallThroughFromSeriesToDefault)
{
    auto &page = controller();
    // With the page's range cleared and none on the graph, the default is the last level left.
    page.pageTimeRange.set(std::nullopt);
    TavroloVariable plain = seriesOf("a");
    TavroloVariable own = seriesOf("b");
    own.filters = {filterOn("series")};
    own.timeRange = days(2024, 1, 1, 2);
    const QString id = putGraph(1, {plain, own});

    // Nothing set anywhere: the last 30 days up to now, no filters.
    EXPECT_TRUE(page.getEffectiveFilters(id).empty());
    const auto fallback = page.getEffectiveTimeRange(id).toDateTimeRange();
    const common::DateTime now = common::DateTime::now();
    // The controller read the clock a moment before the test did, so the two may differ by a few
    // seconds.
    EXPECT_LE(std::abs(fallback.end.secondsSinceEpoch() - now.secondsSinceEpoch()), 5);
    // Counted in calendar days: on 31 May the range starts on 1 May.
    EXPECT_EQ(fallback.start.date(), now.date().addDays(-30));

    page.pageFilters.set({filterOn("page")});
    page.pageTimeRange.set(days(2024, 5, 1, 31));
    EXPECT_EQ(page.getEffectiveFilters(id).front().metric, "page");
    // Series "a" sets nothing and the graph has no filters yet, so the lookup goes on to the page.
    EXPECT_EQ(page.getEffectiveFiltersForVariable(id, "a").front().metric, "page");
    EXPECT_EQ(page.getEffectiveTimeRangeForVariable(id, "a"), days(2024, 5, 1, 31));

    // Filters on the graph now hide the page's for the graph and for "a", while "b" keeps its own
    // because the series level is asked first.
    page.setGraphSpecificFilters(id, {filterOn("graph")});
    EXPECT_EQ(page.getEffectiveFilters(id).front().metric, "graph");
    EXPECT_EQ(page.getEffectiveFiltersForVariable(id, "a").front().metric, "graph");
    EXPECT_EQ(page.getEffectiveFiltersForVariable(id, "b").front().metric, "series");
    EXPECT_EQ(page.getEffectiveTimeRangeForVariable(id, "b"), days(2024, 1, 1, 2));

    // An unknown id is an error for a lookup and for a removal alike, not an empty answer or a
    // silent skip.
    EXPECT_THROW((void)page.getEffectiveFilters("no such graph"), MissingGraphError);
    EXPECT_THROW(page.removeGraph("no such graph"), MissingGraphError);
}

TEST_F(MetricsPageControllerTest, WithNoRangeAnywhereTheQueryCoversTheLastThirtyDays)
{
    auto &page = controller();
    page.pageTimeRange.set(std::nullopt);
    const QString id = putGraph(1, {seriesOf("a")});
    m_engine.calls.clear();
    awaitTask(page.fetchDataForGraph(id));
    ASSERT_EQ(m_engine.calls.size(), 1U);
    const common::DateTime now = common::DateTime::now();
    // The start is 30 days before today and today is included, so the query spans 31 calendar
    // dates.
    EXPECT_EQ(m_engine.calls[0].range.start.date(), now.date().addDays(-30));
    EXPECT_EQ(m_engine.calls[0].range.end.date(), now.date());
}

TEST_F(MetricsPageControllerTest, PositionsOfAddedAndInsertedGraphs)
{
    auto &page = controller();
    // The first graph sits at 0; one more at 5.
    putGraph(5);
    // The new graph goes one past the last position, 5 + 1 = 6, not to the first gap and not to
    // the number of graphs.
    page.addGraph();
    EXPECT_EQ(positions(), (std::vector<int>{0, 5, 6}));
    const GraphConfiguration added = page.graphConfigurations().back();
    // An added graph opens with one series that has no metric chosen yet, averaged by default.
    ASSERT_EQ(added.metrics.size(), 1U);
    EXPECT_TRUE(added.metrics.front().metric.isEmpty());
    EXPECT_EQ(added.metrics.front().calculationType, widget_spec::CalculationType::Average);

    // Graphs at 0, 1 and 2: a new one at 1 moves the former 1 and 2 to 2 and 3.
    page.removeGraph(page.graphConfigurations()[2].id);
    // The removal goes from the back, so index 1 still means the graph at 5 and the page is left
    // with the graph at 0.
    page.removeGraph(page.graphConfigurations()[1].id);
    const QString one = putGraph(1);
    const QString two = putGraph(2);
    // Position 1 is taken: the newcomer gets it, and "one" and "two" move up by one instead of
    // sharing a number.
    const QString inserted = putGraph(1);
    EXPECT_EQ(positions(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(page.graphConfigurations()[1].id, inserted);
    EXPECT_EQ(page.graphConfigurations()[2].id, one);
    EXPECT_EQ(page.graphConfigurations()[3].id, two);

    page.removeGraph(inserted);
    // Removing a graph must drop its data too, or entries for graphs no longer on the page would
    // pile up.
    EXPECT_FALSE(page.graphData().contains(inserted));
}

TEST_F(MetricsPageControllerTest, AnAxisChangeEmptiesTheDataAtOnceAColourChangeKeepsIt)
{
    auto &page = controller();
    const QString id = putGraph(1, {seriesOf("a")});
    // The data has to be there before the edits, otherwise keeping it and emptying it would look
    // the same.
    awaitTask(page.fetchDataForGraph(id));
    ASSERT_EQ(page.graphData().at(id).size(), 1U);

    // The refetches wait, so what is shown meanwhile is what each change left.
    m_engine.heldMetric = "a";
    GraphConfiguration recoloured = page.graph(id);
    recoloured.metrics.front().color = widget_spec::ArgbColor(0xff112233);
    page.onChangeGraphChanged(recoloured);
    // A colour doesn't affect the fetched values, so the old data stays on show while the refetch
    // waits.
    EXPECT_EQ(page.graphData().at(id).size(), 1U);

    GraphConfiguration weekly = page.graph(id);
    weekly.xAxisType = widget_spec::XAxisType::Week;
    page.onChangeGraphChanged(weekly);
    // The held query hasn't answered, so the controller itself emptied the data: rows fetched for
    // the old axis are not shown under the weekly one.
    EXPECT_TRUE(page.graphData().at(id).empty());
    // Lets the waiting answers through; after the events have run, the graph holds its one series
    // again.
    m_engine.release();
    settleEvents();
    EXPECT_EQ(page.graphData().at(id).size(), 1U);
}

TEST_F(MetricsPageControllerTest, AFailingGraphIsLeftEmptyWhileTheOthersFill)
{
    // Must exist before the fetch fails, since the error is logged during updateData().
    tavrolo::testing::LogCapture log;
    auto &page = controller();
    const QString good = putGraph(1, {seriesOf("good")});
    const QString bad = putGraph(2, {seriesOf("bad")});
    m_engine.failingMetrics = {"bad"};
    // The failure of one graph doesn't come out of updateData(): awaitTask would rethrow it here.
    // It ends as one log message naming the graph and as empty data.
    awaitTask(page.updateData());
    EXPECT_EQ(page.graphData().at(good).size(), 1U);
    EXPECT_TRUE(page.graphData().at(bad).empty());
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .filter(QStringLiteral("Error fetching graph data for ") + bad)
                    .size()
                == 1);
}

TEST_F(MetricsPageControllerTest, AnOlderAnswerDoesNotReplaceANewerOne)
{
    auto &page = controller();
    const QString id = putGraph(1, {seriesOf("slow")});
    m_engine.heldMetric = "slow";
    settleEvents();
    // The held fetch is overtaken by the edit's fetch, which answers at once.
    auto edited = page.saveVariables(id, {seriesOf("fast")});
    awaitTask(std::move(edited));
    ASSERT_EQ(dataKeys(id), QStringList{"fast"});
    // The slow answer arrives last. If arrival order decided, "slow" would replace "fast" in the
    // check below.
    m_engine.release();
    settleEvents();
    EXPECT_EQ(dataKeys(id), QStringList{"fast"});

    // An answer for a graph removed meanwhile is dropped too.
    page.addGraph();
    GraphConfiguration held = page.graphConfigurations().back();
    held.metrics = {seriesOf("slow")};
    // release() leaves heldMetric set, so this graph's query for "slow" waits as well.
    page.onChangeGraphChanged(held);
    settleEvents();
    // Removed while its query is still waiting, so the answer released next has no graph to go to.
    page.removeGraph(held.id);
    m_engine.release();
    settleEvents();
    // A late answer that stored its rows without looking for the graph would bring the entry back.
    EXPECT_FALSE(page.graphData().contains(held.id));
}

TEST_F(MetricsPageControllerTest, ClearingASeriesRangeMovesItLastAndKeepsItsKey)
{
    auto &page = controller();
    TavroloVariable ranged = seriesOf("a");
    ranged.timeRange = days(2024, 1, 1, 5);
    const QString id = putGraph(1, {ranged, seriesOf("b")});
    // Clearing the range changes the order from a, b to b, a. The key must survive the move
    // because lookups such as getEffectiveTimeRangeForVariable find a series by it.
    page.onClearVariableTimeRange(id, "a");
    const auto &series = page.graph(id).metrics;
    ASSERT_EQ(series.size(), 2U);
    EXPECT_EQ(series[0].key, "b");
    EXPECT_EQ(series[1].key, "a");
    EXPECT_FALSE(series[1].timeRange);

    // The graph's own range is a separate level with its own call to clear it, checked here on the
    // same graph.
    GraphConfiguration withRange = page.graph(id);
    withRange.timeRange = days(2024, 1, 1, 5);
    page.onChangeGraphChanged(withRange);
    page.clearGraphSpecificTimeRange(id);
    EXPECT_FALSE(page.graph(id).timeRange);
}

TEST_F(MetricsPageControllerTest, TheLayoutModeIsStoredAndReadBack)
{
    // The stored text has to match in full: a bare "grid" is not recognised and opens the list,
    // the same as no stored value.
    const struct
    {
        std::optional<QString> stored;
        GraphLayoutMode opens;
    } cases[] = {
        {QStringLiteral("GraphLayoutMode.grid"), GraphLayoutMode::Grid},
        {QStringLiteral("GraphLayoutMode.list"), GraphLayoutMode::List},
        {QStringLiteral("grid"), GraphLayoutMode::List},
        {std::nullopt, GraphLayoutMode::List},
    };

    for (const auto &each : cases) {
        // The old controller goes before the store is replaced, so the next controller() call
        // builds one over the new preferences and no case sees the value or mode of the one
        // before.
        m_controller.reset();
        m_preferences = std::make_shared<platform::InMemoryPreferencesStore>();
        if (each.stored)
            m_preferences->setValue(layoutModePreferenceKey(), *each.stored);
        awaitTask(controller().loadSavedLayoutMode());
        EXPECT_EQ(controller().layoutMode(), each.opens)
            << each.stored.value_or("none").toStdString();
    }
    // The last case left the page in list mode, so the first toggle stores grid and the second
    // list. Nothing is awaited in between: the value is in the store when the toggle returns.
    controller().toggleLayoutMode();
    EXPECT_EQ(m_preferences->getString(layoutModePreferenceKey()),
              std::optional<QString>("GraphLayoutMode.grid"));
    controller().toggleLayoutMode();
    EXPECT_EQ(m_preferences->getString(layoutModePreferenceKey()),
              std::optional<QString>("GraphLayoutMode.list"));
}

} // namespace
} // namespace tavrolo::metrics_page
