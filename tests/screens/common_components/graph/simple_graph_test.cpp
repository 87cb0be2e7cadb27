/*
 * Covers the simple graph from rows to widget: scale, axis labels, tooltip and date formatting as
 * plain functions, then the conversion of query rows to points, then the query controller and the
 * views. The chart tests build small series by hand and inspect the computed canvas data without
 * showing a widget. The controller tests use a scripted query whose answers carry their call
 * number, so a test can tell which fetch supplied the data. Those tests wait in real time, so the
 * delays and the waits have to fit together.
 */
#include "screens/common_components/graph/simple_graph/simple_graph.h"

#include "common_components/datetime/date_format_helper.h"
#include "core/metric_query_engine/metric_domain_source.h"
#include "screens/common_components/graph/simple_graph/simple_graph_chart.h"
#include "screens/common_components/graph/simple_graph/simple_graph_query_controller.h"
#include "screens/common_components/graph/simple_graph/simple_graph_with_query.h"
#include "support/await_task.h"
#include "support/event_turns.h"

#include <QLabel>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::graph {
namespace {

using metric_query::Row;
using metric_query::Rows;

// Point i gets the text "p" plus i as its x, so labels reveal their index. Passing an empty field
// builds a series that has points but nothing to plot.
SimpleGraphData simpleSeries(std::vector<std::optional<double>> values, QString field = "value")
{
    SimpleGraphPoints points;
    for (std::size_t i = 0; i < values.size(); ++i)
        points.push_back({.x = QStringLiteral("p%1").arg(i), .y = values[i]});
    return {std::move(points), QStringLiteral("index"), std::move(field)};
}

TEST(SimpleGraphChartTest, ScalePadsAroundTheValues)
{
    struct Case
    {
        std::vector<std::optional<double>> values;
        SimpleGraphType type;
        double base, minY, maxY;
    };

    // In these rows the padding equals a fifth of the largest value: 5 gives 1, so the line runs
    // from 4 to 6, and 20 gives 4, so the axis runs from -14 to 24. Bars stand on 0 unless a value
    // is negative, and their axis reaches 0.4 of the padding below the base: -0.4 and -15.6.
    const Case cases[] = {
        {{5.0, 5.0, 5.0}, SimpleGraphType::Bar, 0.0, -0.4, 6.0},
        {{5.0, 5.0, 5.0}, SimpleGraphType::Line, 0.0, 4.0, 6.0},
        {{-10.0, 20.0}, SimpleGraphType::Bar, -14.0, -15.6, 24.0},
        {{-10.0, std::nullopt, 20.0}, SimpleGraphType::Line, -14.0, -14.0, 24.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minY);
        const auto scale = simpleGraphScale(simpleSeries(c.values), c.type);
        ASSERT_TRUE(scale);
        EXPECT_NEAR(scale->barBase, c.base, 1e-9);
        EXPECT_NEAR(scale->minY, c.minY, 1e-9);
        EXPECT_NEAR(scale->maxY, c.maxY, 1e-9);
    }
    // There is no scale when no point has a value, when the field is empty, or when there are no
    // points, so callers have to test the result before using it.
    EXPECT_FALSE(simpleGraphScale(simpleSeries({std::nullopt}), SimpleGraphType::Bar));
    EXPECT_FALSE(simpleGraphScale(simpleSeries({1.0}, {}), SimpleGraphType::Bar));
    EXPECT_FALSE(simpleGraphScale(simpleSeries({}), SimpleGraphType::Line));
}

// Returns the indexes whose labels would really be drawn. It walks the ticks the chart would place
// and keeps those with a text, because thinning works by giving skipped ticks an empty label. The
// scale is used unchecked, so the data needs a field and at least one value.
std::vector<int> labelledIndexes(const SimpleGraphData &data, SimpleGraphType type, double width)
{
    const auto scale = simpleGraphScale(data, type);
    const auto canvas = simpleGraphCanvasData(data, type, *scale, simpleGraphPlainText, width, {});
    const auto &bottom = canvas.titles.bottom;
    std::vector<int> indexes;
    for (const double x : chart_core::chartTickValues(
             canvas.minX, canvas.maxX, bottom.interval, bottom.includeMin, bottom.includeMax)) {
        if (!bottom.labelBuilder(x, {}).text.isEmpty())
            indexes.push_back(static_cast<int>(x));
    }
    return indexes;
}

TEST(SimpleGraphChartTest, BottomLabelsAreThinnedToTheWidth)
{
    std::vector<std::optional<double>> twenty(20, 1.0);
    // Twenty points at width 400 get a label on every third index. For bars the last index, 19, is
    // labelled and replaces its neighbour 18; the line chart keeps 18 and leaves 19 without a
    // label.
    EXPECT_EQ(simpleGraphLabelStride(20, 400), 3);
    EXPECT_EQ(labelledIndexes(simpleSeries(twenty), SimpleGraphType::Bar, 400),
              (std::vector<int>{0, 3, 6, 9, 12, 15, 19}));
    EXPECT_EQ(labelledIndexes(simpleSeries(twenty), SimpleGraphType::Line, 400),
              (std::vector<int>{0, 3, 6, 9, 12, 15, 18}));
    EXPECT_EQ(labelledIndexes(simpleSeries({4.0}), SimpleGraphType::Bar, 400),
              (std::vector<int>{0}));
    EXPECT_EQ(simpleGraphLabelStride(1, 400), 1);
    // The multiple just below the last index gives way to it unless the last is a multiple.
    const SimpleGraphData seven = simpleSeries(std::vector<std::optional<double>>(7, 1.0));
    EXPECT_EQ(labelledIndexes(seven, SimpleGraphType::Bar, 150), (std::vector<int>{0, 6}));
    // At width 200 the stride is 3 and the last index, 6, is itself a multiple, so 3 keeps its
    // label. At 150 only the two ends are left.
    EXPECT_EQ(labelledIndexes(seven, SimpleGraphType::Bar, 200), (std::vector<int>{0, 3, 6}));
}

// A low trend chart of one session, "Feb 17 2019" under its one point: the label lies flat
// inside the chart, not slanted and cut at its left edge; crowded labels still slant.
TEST(SimpleGraphChartTest, XLabelsLieFlatWhereTheyFit)
{
    // A made-up measure of 30 per character keeps the result independent of installed fonts: "p0"
    // is 60 wide, which fits easily once in 300 and three times in 400, while sixty points in 200
    // are crowded.
    const auto measure = [](const QString &text) {
        return 30.0 * static_cast<double>(text.size());
    };
    const auto labelOf = [&](const SimpleGraphData &data, double width) {
        const auto canvas = simpleGraphCanvasData(data,
                                                  SimpleGraphType::Line,
                                                  *simpleGraphScale(data, SimpleGraphType::Line),
                                                  simpleGraphPlainText,
                                                  width,
                                                  {.measureText = measure});
        return canvas.titles.bottom.labelBuilder(0.0, {});
    };
    const auto one = labelOf(simpleSeries({1.2}), 300);
    EXPECT_EQ(one.angle, 0.0);
    EXPECT_TRUE(one.fitInside);
    EXPECT_EQ(labelOf(simpleSeries({1.2, 1.3, 1.1}), 400).angle, 0.0);
    std::vector<std::optional<double>> many(60, 1.0);
    EXPECT_NE(labelOf(simpleSeries(many), 200).angle, 0.0);
}

TEST(SimpleGraphChartTest, LineRangeAndHoverSpanEveryPointAfterAGap)
{
    // The missing value at index 1 must not shift later points: the last spot stays at x 3 with
    // value 4, and the range still ends at 3. Were the positions counted over present values only,
    // both would end at 2.
    const SimpleGraphData data = simpleSeries({1.0, std::nullopt, 3.0, 4.0});
    const auto canvas = simpleGraphCanvasData(data,
                                              SimpleGraphType::Line,
                                              *simpleGraphScale(data, SimpleGraphType::Line),
                                              simpleGraphPlainText,
                                              400,
                                              {});
    EXPECT_EQ(canvas.minX, 0.0);
    EXPECT_EQ(canvas.maxX, 3.0);
    ASSERT_EQ(canvas.lineSeries.size(), 1U);
    EXPECT_EQ(canvas.lineSeries[0].spots.back(), (chart_core::ChartSpot{3.0, 4.0}));
}

TEST(SimpleGraphChartTest, TooltipShowsThePointUnderTheHover)
{
    const SimpleGraphData data =
        simpleSeries({1.5, std::nullopt}, QStringLiteral("training.distance"));
    const auto at = [&](std::optional<double> x) {
        return simpleGraphTooltip(data, SimpleGraphType::Bar, simpleGraphPlainText, x);
    };
    const auto first = at(0.2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, QStringLiteral("p0"));
    ASSERT_EQ(first->entries.size(), 1U);
    EXPECT_EQ(first->entries[0].label, QStringLiteral("training.distance"));
    EXPECT_EQ(first->entries[0].value, QStringLiteral("1.5"));
    EXPECT_EQ(at(1.0)->entries[0].value, QStringLiteral("-"));
    EXPECT_FALSE(at(std::nullopt));
    EXPECT_FALSE(at(1.6));
    EXPECT_FALSE(at(-0.6));
}

TEST(SimpleGraphChartTest, DateOnlyFormatterTellsEpochMillisecondsFromNumbers)
{
    const auto format = SimpleGraph::createDateOnlyFormatter();
    const auto date = common::DateTime::fromMillisecondsSinceEpoch(1'700'000'000'000);
    // An integer counts as a date only within a range. 1.7e12 is read as epoch milliseconds, 1e12
    // is still printed as a plain number, and 9e18 is too large for a date and is printed as well.
    EXPECT_EQ(format(std::int64_t{1'700'000'000'000}),
              datetime::DateFormatHelper::formatMonthDayYear(date));
    EXPECT_EQ(format(date), datetime::DateFormatHelper::formatMonthDayYear(date));
    EXPECT_EQ(format(std::int64_t{1'000'000'000'000}), QStringLiteral("1000000000000"));
    EXPECT_EQ(format(QStringLiteral("lap 3")), QStringLiteral("lap 3"));
    // A missing x value becomes an empty text.
    EXPECT_EQ(format(std::monostate{}), QString());
    EXPECT_EQ(format(std::int64_t{9'000'000'000'000'000'000}),
              QStringLiteral("9000000000000000000"));
}

TEST(SimpleGraphDataTest, RowsBecomeDatedPointsOldestFirst)
{
    const auto day = [](int d) { return common::DateTime::local(2025, 3, d); };
    const QString metric = QStringLiteral("training.distance");
    // The rows are out of order and mostly faulty on purpose. Number text with spaces around it is
    // accepted, while the row with "fast", the one without a date and the one without the metric
    // are dropped. Days 1 and 3 are left, sorted by date.
    const Rows rows{Row{{"date", day(3)}, {metric, QStringLiteral(" 12.5 ")}},
                    Row{{"date", day(1)}, {metric, 7}},
                    Row{{"date", day(2)}, {metric, QStringLiteral("fast")}},
                    Row{{metric, 4.0}},
                    Row{{"date", day(4)}}};
    const SimpleGraphData data = simpleGraphDataFromRows(rows, metric);
    EXPECT_EQ(data.xField, QStringLiteral("date"));
    EXPECT_EQ(data.yField, metric);
    EXPECT_EQ(data.list(), (SimpleGraphPoints{{.x = day(1), .y = 7.0}, {.x = day(3), .y = 12.5}}));
    // A date that is present but unreadable is an error for the whole conversion, unlike an absent
    // date, which only costs its own row.
    EXPECT_THROW((void)simpleGraphDataFromRows({Row{{"date", "yesterday"}, {metric, 1}}}, metric),
                 std::runtime_error);
}

// Equality goes by the identity of the point list, not its contents: a copy shares the list and is
// equal, a second series built from the same number is not. Code that compares series to detect a
// change therefore sees each newly built list as new data.
TEST(SimpleGraphDataTest, SeriesAreEqualOnlyOverTheSamePointList)
{
    const SimpleGraphData a = simpleSeries({1.0});
    SimpleGraphData sameList = a;
    EXPECT_EQ(a, sameList);
    EXPECT_EQ(qHash(a), qHash(sameList));
    EXPECT_NE(a, simpleSeries({1.0}));
    const TextQueryVariableResult result{.resultValue = 12.0, .itemCountForResult = 3};
    EXPECT_EQ(result.toJson(), QStringLiteral(R"({"resultValue":12.0,"itemCountForResult":3})"));
    EXPECT_EQ(result.toString(),
              QStringLiteral("TextQueryVariableResult(resultValue: 12.0, itemCountForResult: 3)"));
}

/// A query that answers each call after its own delay, with one row per call holding the
/// call's number, or fails with the given text.
struct ScriptedQuery
{
    // Calls beyond the end of this list are answered with a delay of zero.
    std::vector<std::chrono::milliseconds> delays;
    std::optional<QString> failure;
    bool empty = false;
    int calls = 0;
};

// The script is taken by value as a shared pointer, so the coroutine frame keeps it alive across
// the sleep even if the test has let go of it.
QCoro::Task<Rows> answer(std::shared_ptr<ScriptedQuery> script,
                         metric_query::MetricQueryParameters parameters)
{
    // The number is taken before the sleep, so it follows the order in which calls start, not the
    // order in which they finish. It also makes the count rise as soon as a query is started.
    const int call = script->calls++;
    const auto delay = call < static_cast<int>(script->delays.size())
                           ? script->delays[static_cast<std::size_t>(call)]
                           : std::chrono::milliseconds(0);
    co_await QCoro::sleepFor(delay);
    if (script->failure)
        throw metric_query_engine::MetricQueryError(*script->failure);
    if (script->empty)
        co_return Rows{};
    co_return Rows{
        Row{{"date", common::DateTime::local(2025, 1, 1)}, {parameters.metrics.front(), call}}};
}

SimpleGraphQuery scripted(const std::shared_ptr<ScriptedQuery> &script)
{
    return [script](metric_query::MetricQueryParameters p) { return answer(script, std::move(p)); };
}

// The date range is fixed, so two requests for the same metric compare as the same request.
SimpleGraphRequest request(const char *metric)
{
    return {
        .metric = QString::fromLatin1(metric),
        .dateRange = {common::DateTime::local(2025, 1, 1), common::DateTime::local(2025, 2, 1)}};
}

TEST(SimpleGraphQueryControllerTest, NewestFetchWinsAndSameRequestKeepsTheData)
{
    auto script = std::make_shared<ScriptedQuery>();
    // The first call takes 120 ms and the second 10 ms, so the older answer arrives last and has
    // to be discarded. The wait of 200 ms below lets both arrive before anything is checked.
    script->delays = {std::chrono::milliseconds(120), std::chrono::milliseconds(10)};
    SimpleGraphQueryController controller(scripted(script));
    controller.setRequest(request("training.distance"));
    controller.setRequest(request("training.duration"));
    testing::awaitTask([](SimpleGraphQueryController &c) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(200));
        (void)c;
    }(controller));
    ASSERT_TRUE(controller.data());
    EXPECT_EQ(controller.data()->yField, QStringLiteral("training.duration"));
    // The value is the call number, so 1 proves that the data came from the second call.
    EXPECT_EQ(controller.data()->list().front().y, 1.0);
    EXPECT_FALSE(controller.loading());
    // Setting an unchanged request starts no fetch, and the count stays at 2.
    controller.setRequest(request("training.duration"));
    EXPECT_EQ(script->calls, 2);
    auto filtered = request("training.duration");
    // A list that exists but is empty differs from no list at all, so this request counts as
    // changed and starts the third call.
    filtered.filters = std::make_shared<const std::vector<widget_spec::TavroloFilter>>();
    controller.setRequest(filtered);
    EXPECT_EQ(script->calls, 3);
}

TEST(SimpleGraphQueryControllerTest, FailuresAndEmptyAnswersBecomeStates)
{
    auto script = std::make_shared<ScriptedQuery>();
    script->failure = QStringLiteral("engine down");
    SimpleGraphQueryController failing(scripted(script));
    failing.setRequest(request("training.distance"));
    testing::awaitTask(failing.fetch());
    EXPECT_TRUE(failing.error());
    EXPECT_FALSE(failing.loading());
    // The controller puts its own prefix before the engine's message, so the reason stays visible
    // to the user.
    EXPECT_EQ(failing.errorMessage(), QStringLiteral("Failed to load graph data: engine down"));

    auto none = std::make_shared<ScriptedQuery>();
    // An answer without rows is no error: the controller holds no data and the view explains this
    // in a label.
    none->empty = true;
    SimpleGraphWithQuery view({.metric = QStringLiteral("training.distance")}, scripted(none));
    view.resize(400, 300);
    view.show();
    testing::awaitTask(view.controller().fetch());
    // The view gets a turn of the event loop to follow the controller's state before its label is
    // looked up.
    testing::settleEvents();
    EXPECT_FALSE(view.controller().data());
    auto *hint = view.findChild<QLabel *>(QStringLiteral("simpleGraphEmptyText"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(),
              QStringLiteral("No data to display. Check your filters and time range."));
}

TEST(SimpleGraphViewTest, ChecksShowAMessageInsteadOfTheChart)
{
    struct Case
    {
        SimpleGraphData data;
        const char *message;
    };

    // One case for each check and one that passes. An empty message means that the series is
    // accepted, and only then may the chart widget exist, so message and chart exclude each other.
    const Case cases[] = {{simpleSeries({}), "No data to display"},
                          {simpleSeries({1.0}, {}), "No field to display"},
                          {simpleSeries({1.0}), ""}};
    for (const Case &c : cases) {
        SimpleGraph graph({.data = c.data, .height = 240});
        EXPECT_EQ(graph.message(), QString::fromLatin1(c.message));
        EXPECT_EQ(graph.findChild<SimpleGraphFl *>() != nullptr, *c.message == 0);
    }
}

} // namespace
} // namespace tavrolo::graph
