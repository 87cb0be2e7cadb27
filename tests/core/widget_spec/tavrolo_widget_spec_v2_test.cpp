/*
 * Checks the widget document as a whole: reading from JSON, writing back, copying, comparing and
 * default sizes. Short documents go through readSpec() and are judged by the dumped text of
 * toMap(), so key order and number format count along with the values. Failing documents are
 * judged by key path and message. A table of full specs then serves twice, first for exact round
 * trips and later as seeds that mutateSpec() damages at random, where a read has to end in a value
 * or a typed failure.
 */
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::widget_spec {
namespace {

using testing::parseJson;

// Returns the result unopened, so that tests can look at failures too. Callers must check
// isSuccess() before they use the value.
ReadResult<TavroloWidgetSpecV2> readSpec(const char *json)
{
    return TavroloWidgetSpecV2::fromMap(parseJson(json));
}

TEST(TavroloWidgetSpecV2Test, EmptyObjectReadsDefaultsAndWritesNineKeys)
{
    const auto spec = readSpec("{}");
    ASSERT_TRUE(spec.isSuccess()) << spec.error().toString().toStdString();
    // Comparing the dumped text fixes the order of the keys too. The nine keys are written even
    // for an empty input, while content is missing because the document has none; the time range
    // is written with three nulls rather than dropped.
    EXPECT_EQ(spec->toMap().dump(),
              R"({"version":2,"id":"","title":"","kind":"visualization",)"
              R"("layout":{"x":0,"y":0,"z":0,"width":1,"height":1,"hideHeader":false},)"
              R"("data":{"type":"staticContent"},"presentation":{"view":"note"},)"
              R"("timeRange":{"start":null,"end":null,"type":null},"filters":[]})");
    EXPECT_EQ(spec->view(), WidgetView::Note);
    EXPECT_EQ(spec->toString(),
              QStringLiteral("TavroloWidgetSpecV2(id: , title: , view: WidgetView.note)"));
}

TEST(TavroloWidgetSpecV2Test, KeysReadTheirWay)
{
    struct Case
    {
        const char *json;
        const char *writtenKey;
        const char *written;
    };

    // Reading is lenient for these keys. The version is written as 2 whatever was read, and kind
    // falls back to visualization for a wrong case such as Content or for a number. The old data
    // type analyticsQuery is rewritten as metricsQuery with its defaults filled in. In layout,
    // smallScreenHeight appears only because it was given, and its unset siblings stay out; -10000
    // is the lowest number still accepted.
    const Case cases[] = {
        {R"({"version": 1})", "version", "2"},
        {R"({"kind": "Content"})", "kind", R"("visualization")"},
        {R"({"kind": "content"})", "kind", R"("content")"},
        {R"({"kind": 1})", "kind", R"("visualization")"},
        {R"({"content": {}})", "content", R"({"text":""})"},
        {R"({"layout": {"smallScreenHeight": 3, "x": -2, "z": -10000}})",
         "layout",
         R"({"x":-2,"y":0,"z":-10000,"width":1,"height":1,"smallScreenHeight":3,"hideHeader":false})"},
        {R"({"data": {"type": "analyticsQuery"}})",
         "data",
         R"({"type":"metricsQuery","metrics":[],"filters":[],"fillMissingPoints":false,"includeTags":false})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto spec = readSpec(c.json);
        ASSERT_TRUE(spec.isSuccess()) << spec.error().toString().toStdString();
        EXPECT_EQ(spec->toMap()[c.writtenKey].dump(), c.written);
    }
    // Null means no content, so the key is not written. That differs from an empty object, which
    // reads as content with an empty text.
    const auto noContent = readSpec(R"({"content": null})");
    ASSERT_TRUE(noContent.isSuccess());
    EXPECT_FALSE(noContent->toMap().contains("content"));
}

TEST(TavroloWidgetSpecV2Test, BadDocumentsFailNamingTheKeyPath)
{
    struct Case
    {
        const char *json;
        const char *key;
        const char *message;
    };

    // Failures carry the full path and the type that was found. Layout numbers are checked in
    // steps: 99999999999 does not fit an integer and gets the range message for integers, while
    // 10001 fits but lies one past the bound of 10000. View and data type have no fallback, unlike
    // kind, so Chart with a capital is refused. The messages go through fromUtf8 because ± is not
    // ASCII.
    const Case cases[] = {
        {R"({"layout": {"width": 4.0}})", "layout.width", "Expected an integer, got real number"},
        {R"({"id": 5})", "id", "Expected a text, got integer"},
        {R"({"layout": []})", "layout", "Expected a map, got array"},
        {R"({"layout": {"hideHeader": "no"}})",
         "layout.hideHeader",
         "Expected a boolean, got string"},
        {R"({"layout": {"x": 10001}})", "layout.x", "Layout numbers must lie within ±10000"},
        {R"({"layout": {"smallScreenY": -20000}})",
         "layout.smallScreenY",
         "Layout numbers must lie within ±10000"},
        {R"({"layout": {"height": 99999999999}})", "layout.height", "Integer out of range"},
        {R"({"presentation": {"view": "Chart"}})",
         "presentation.view",
         "Unknown WidgetView: Chart"},
        {R"({"data": {"type": "table"}})", "data.type", "Unknown WidgetData type: table"},
        {R"({"content": "x"})", "content", "Expected a map, got string"},
        {R"({"timeRange": []})", "timeRange", "Expected a map, got array"},
        {R"({"filters": [1]})", "filters[0]", "Expected a map, got integer"},
        {R"({"filters": {}})", "filters", "Expected a list, got object"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto spec = readSpec(c.json);
        ASSERT_FALSE(spec.isSuccess());
        // The key is compared in full, so an error that is found but reported at the wrong level
        // still fails.
        EXPECT_EQ(spec.error().key, QString::fromUtf8(c.key));
        EXPECT_EQ(spec.error().message, QString::fromUtf8(c.message));
    }
    // The counterpart of the first row: the same number written as 4 instead of 4.0 is accepted,
    // so it is the real form that is refused and not the value.
    EXPECT_TRUE(readSpec(R"({"layout": {"width": 4}})").isSuccess());
}

TEST(TavroloWidgetSpecV2Test, CopiesChangeOnlyWhatTheyName)
{
    // Sets values in several parts of the document, so that a copy which resets an unnamed part to
    // its default differs from the source.
    const auto spec = readSpec(R"({"id": "w", "title": "Old", "content": {"text": "body"},
                               "layout": {"x": 1, "z": 2}})");
    ASSERT_TRUE(spec.isSuccess());
    const TavroloWidgetSpecV2 retitled = spec->copyWith({.title = QStringLiteral("New")});
    EXPECT_EQ(retitled.title(), QStringLiteral("New"));
    // Putting the old title back must give the original again, which shows in one comparison that
    // the first copy touched nothing else.
    EXPECT_EQ(retitled.copyWith({.title = QStringLiteral("Old")}), *spec);
    EXPECT_EQ(spec->copyWith({}), *spec);
    EXPECT_EQ(spec->copyWith({}).content(), WidgetContent{QStringLiteral("body")});
    // The callback edits a copy of the layout: z goes from 2 to 5 while x stays 1. Doing the same
    // edit on the layout alone has to give an equal result.
    const TavroloWidgetSpecV2 moved =
        spec->copyWithLayout([](WidgetLayout &layout) { layout.z = 5; });
    EXPECT_EQ(moved.layout(), spec->layout().copyWith([](WidgetLayout &layout) { layout.z = 5; }));
    EXPECT_EQ(moved.layout().x, 1);
}

TEST(TavroloWidgetSpecV2Test, EqualityIgnoresVersionButNotFilterOrder)
{
    const char *a = R"({"comparison": "=", "metric": "m", "values": ["1"], "id": "a"})";
    const char *b = R"({"comparison": "<", "metric": "n", "values": ["2"], "id": "b"})";
    // The first two documents differ only in their version. The third has the same filters in
    // reverse order and no version, which by itself makes no difference, so its inequality comes
    // from the order.
    const auto first = TavroloWidgetSpecV2::fromMap(
        Json{{"version", 1}, {"filters", Json::array({parseJson(a), parseJson(b)})}});
    const auto second = TavroloWidgetSpecV2::fromMap(
        Json{{"version", 2}, {"filters", Json::array({parseJson(a), parseJson(b)})}});
    const auto swapped =
        TavroloWidgetSpecV2::fromMap(Json{{"filters", Json::array({parseJson(b), parseJson(a)})}});
    ASSERT_TRUE(first && second && swapped);
    EXPECT_EQ(*first, *second);
    // Since version is ignored by equality, it has to be ignored by the hash as well, or equal
    // specs would land in different buckets.
    EXPECT_EQ(qHash(*first), qHash(*second));
    EXPECT_NE(*first, *swapped);
}

TEST(TavroloWidgetSpecV2Test, DefaultDimensionsPerView)
{
    // The four numbers are compared together. The two calendar views share one size, and the pairs
    // differ for Chart, with 8 by 4 and then 4 by 4, so swapping the pairs would be noticed there.
    const std::pair<WidgetView, TavroloWidgetDimensions> cases[] = {
        {WidgetView::Chart, {8, 4, 4, 4}},
        {WidgetView::StatCard, {1, 1, 1, 1}},
        {WidgetView::ProgressCalendar, {6, 8, 6, 8}},
        {WidgetView::BasicCalendar, {6, 8, 6, 8}},
        {WidgetView::Readiness, {3, 3, 2, 2}},
        {WidgetView::Markdown, {4, 2, 2, 2}},
    };
    for (const auto &[view, dimensions] : cases) {
        // Names the view in a failure message, since the numbers alone would not tell which row
        // broke.
        SCOPED_TRACE(enumTextForm(view).toStdString());
        EXPECT_EQ(TavroloWidgetSpecV2::getDefaultDimensions(view), dimensions);
    }
}

// Specs as the product writes them, one per kind of widget: reading and writing gives the same
// bytes back.
const char *const realisticSpecs[] = {
    // Year-over-year sleep score chart.
    R"({"version":2,"id":"","title":"Sleep score YoY","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":5,"height":4,"hideHeader":false},)"
    R"("data":{"type":"metricsQuery","metrics":[)"
    R"({"key":"s_this","metric":"sleep.score","name":"This year","calculationType":"average","filters":[]},)"
    R"({"key":"s_last","metric":"sleep.score","name":"Last year","calculationType":"average","filters":[],)"
    R"("timeRange":{"start":null,"end":null,"type":"previousCalendarYear"}}],)"
    R"("filters":[],"fillMissingPoints":false,"includeTags":false},)"
    R"("presentation":{"view":"chart","coordinatesType":"box","xAxisType":"month",)"
    R"("startYAxisFromZero":true,"showLegend":true,"legendStyle":"classic","showYLabels":true,)"
    R"("showXLabels":true,"periodOverPeriodComparison":true,"fillBetweenPeriodOverPeriod":false,)"
    R"("differenceSeriesKeys":[],"showCorrelations":false,"correlationMode":"none",)"
    R"("selectedCorrelationMetrics":[],"showTags":false,"showMissingPoints":false,"series":[)"
    R"({"key":"s_this","graphType":"bar","color":4280391411,"yAxisSide":"left","xAxisSide":"bottom",)"
    R"("position":0,"showAverage":false,"showLinearTrend":false,"showMovingAverage":false,)"
    R"("showLabel":false,"showMin":false,"showMax":false,"valueLabelMode":"off",)"
    R"("overrideThemeColor":false,"limits":[],"children":[]},)"
    R"({"key":"s_last","graphType":"line","color":4288585374,"yAxisSide":"left","xAxisSide":"bottom",)"
    R"("position":1,"showAverage":true,"showLinearTrend":false,"showMovingAverage":false,)"
    R"("showLabel":true,"showMin":false,"showMax":false,"valueLabelMode":"extremes",)"
    R"("overrideThemeColor":true,"limits":[{"value":80.0,"color":4294198070,"type":"lessThan","id":"l1"}],)"
    R"("children":[{"key":"c","color":0,"position":0,"overrideThemeColor":false}]}]},)"
    R"("timeRange":{"start":null,"end":null,"type":"currentCalendarYear"},"filters":[]})",
    // Stat card over trainings of one sport.
    R"({"version":2,"id":"w2","title":"Distance","kind":"visualization",)"
    R"("layout":{"x":2,"y":-1,"z":3,"width":1,"height":1,"smallScreenX":0,"smallScreenY":4,)"
    R"("smallScreenWidth":1,"smallScreenHeight":1,"hideHeader":true},)"
    R"("data":{"type":"metricsQuery","dataset":"training","metrics":[{"key":"d","metric":"training.distance",)"
    R"("name":"Distance","calculationType":"sum","filters":[]}],"filters":[],)"
    R"("sourceMergeStrategy":"merge","fillMissingPoints":true,"includeTags":true},)"
    R"("presentation":{"view":"statCard","calculationType":"sum","timeType":"weekly"},)"
    R"("timeRange":{"start":1709589600000,"end":1712008800000,"type":"custom"},)"
    R"("filters":[{"metric":"training.sport","dataField":"training.sport","comparison":"=",)"
    R"("values":["running","cycling"],"id":"f1"}]})",
    // Recent trainings from an entity selection.
    R"({"version":2,"id":"w3","title":"Latest","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":2,"height":3,"hideHeader":false},)"
    R"("data":{"type":"entitySelection","source":"trainingSessions","entityIds":["12","15"],)"
    R"("filters":[],"options":{"limit":5}},"presentation":{"view":"recentTraining"},)"
    R"("timeRange":{"start":null,"end":null,"type":"pastRolling28Days"},"filters":[]})",
    // A chart the agent drew from its own table.
    R"({"version":2,"id":"w4","title":"Agent table","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":8,"height":4,"hideHeader":false},)"
    R"("data":{"type":"inlineDataset","fields":[{"key":"day","name":"Day"},{"key":"km","name":"Distance","unit":"km"}],)"
    R"("rows":[{"day":"2024-03-01","km":5.5},{"day":"2024-03-02","km":10}],"xField":"day"},)"
    R"("presentation":{"view":"table","columns":["day","km"],"maxItems":10,"orderBy":"km",)"
    R"("orderType":"descending","showTags":false},)"
    R"("timeRange":{"start":null,"end":null,"type":"allTime"},"filters":[]})",
    // A note with content.
    R"({"version":2,"id":"w5","title":"Plan","kind":"content",)"
    R"("layout":{"x":1,"y":0,"z":0,"width":2,"height":2,"hideHeader":false},)"
    R"("data":{"type":"staticContent"},"presentation":{"view":"markdown"},"content":{"text":"# Week\n- rest"},)"
    R"("timeRange":{"start":null,"end":null,"type":"allTime"},"filters":[]})",
    // Other views.
    R"({"version":2,"id":"w6","title":"Goal","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":6,"height":8,"hideHeader":false},"data":{"type":"staticContent"},)"
    R"("presentation":{"view":"progressCalendar","target":10.5,"limitType":"moreThan","calculationType":"sum",)"
    R"("startOnMonday":true,"showWeekDayLabels":true,"showTargetInfo":false,"showYearToggle":true,)"
    R"("calendarType":"yearly","evaluationMode":"passFail","treatEmptyAsFailed":true},)"
    R"("timeRange":{"start":null,"end":null,"type":"currentCalendarYear"},"filters":[]})",
    R"({"version":2,"id":"w7","title":"Sleep clock","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":6,"height":6,"hideHeader":false},"data":{"type":"staticContent"},)"
    R"("presentation":{"view":"clockGraph","clockFormat":"hour12","viewMode":"sleepPhases",)"
    R"("displayMode":"linear","selectedIntegration":"oura","showAverages":false},)"
    R"("timeRange":{"start":null,"end":null,"type":"pastRolling7Days"},"filters":[]})",
    R"({"version":2,"id":"w8","title":"Routes","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":6,"height":4,"hideHeader":false},"data":{"type":"staticContent"},)"
    R"("presentation":{"view":"sessionMap","coloringMode":"cluster","useDBScan":true,)"
    R"("dbscanEpsilonInMeters":150.0,"dbscanMinPoints":3,"useRouteSimilarity":false,)"
    R"("routeStrokeWidth":2.5,"maxItems":200},)"
    R"("timeRange":{"start":null,"end":null,"type":"allTime"},"filters":[]})",
    R"({"version":2,"id":"w9","title":"Calendar","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":6,"height":8,"hideHeader":false},"data":{"type":"staticContent"},)"
    R"("presentation":{"view":"basicCalendar","selectedMetrics":[],"showPlannedSessions":false,)"
    R"("showCompletedSessions":true,"viewMode":"week","startOnMonday":true,"showWeekDayLabels":true,)"
    R"("calendarType":"monthly"},)"
    R"("timeRange":{"start":null,"end":null,"type":"currentCalendarMonth"},"filters":[]})",
    R"({"version":2,"id":"w10","title":"Fitness","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":4,"height":4,"hideHeader":false},"data":{"type":"staticContent"},)"
    R"("presentation":{"view":"performanceManagement","mode":"power","sport":"cycling",)"
    R"("useWattsPerKg":true,"showRankings":false},)"
    R"("timeRange":{"start":null,"end":null,"type":"pastRolling365Days"},"filters":[]})",
    R"({"version":2,"id":"w11","title":"Samples","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":8,"height":4,"hideHeader":false},"data":{"type":"staticContent"},)"
    R"("presentation":{"view":"trainingSessionSamples","sampleVariables":["hr","power"],)"
    R"("showAverages":true,"showMultipleGraphs":true,"xAxisMode":"timeOfDay"},)"
    R"("timeRange":{"start":null,"end":null,"type":"allTime"},"filters":[]})",
    R"({"version":2,"id":"w12","title":"Bar","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":6,"height":2,"hideHeader":false},"data":{"type":"staticContent"},)"
    R"("presentation":{"view":"progressBar","target":5.0,"limitType":"lessThan","calculationType":"max",)"
    R"("circular":true},"timeRange":{"start":null,"end":null,"type":"currentCalendarWeek"},"filters":[]})",
};

TEST(TavroloWidgetSpecV2Test, RealisticSpecsRoundTripByteEqual)
{
    for (const char *text : realisticSpecs) {
        // The text is parsed once and its own dump serves as the expected value, so the layout of
        // the literal does not matter, but key order and number form do.
        const Json source = parseJson(text);
        SCOPED_TRACE(source.value("title", ""));
        const auto spec = TavroloWidgetSpecV2::fromMap(source);
        ASSERT_TRUE(spec.isSuccess()) << spec.error().toString().toStdString();
        // Optional keys must stay absent and numbers must keep their kind. The child series in the
        // first spec has just four keys and may not gain defaults, a limit of 80.0 may not turn
        // into 80, and in the inline table 5.5 and the integer 10 both stay as they are.
        EXPECT_EQ(spec->toMap().dump(), source.dump());
    }
}

TEST(TavroloWidgetSpecV2Test, ADocumentWithoutATimeRangeSavesAndReloadsByteEqual)
{
    // The clock is pinned to noon on 15 May so that the window computed at the end has an exact
    // expected value.
    testing::ScopedNow now(common::DateTime::local(2024, 5, 15, 12));
    const auto first =
        readSpec(R"({"id":"w1","title":"No range","data":{"type":"staticContent"}})");
    ASSERT_TRUE(first.isSuccess());
    // Keeps the saved text, not the object, because the point is what a later load sees.
    const std::string saved = first->toMap().dump();

    // Reloaded a day later and saved again: no window is frozen into the document.
    now.advance(std::chrono::hours(24));
    const auto reloaded = TavroloWidgetSpecV2::fromMap(Json::parse(saved));
    ASSERT_TRUE(reloaded.isSuccess());
    EXPECT_EQ(reloaded->toMap().dump(), saved);
    // The range is still unset after the reload; a start or end written on the first save would
    // show up here.
    EXPECT_EQ(reloaded->timeRange(), TavroloTimeRange{});
    // An unset range is resolved against the clock when asked. The clock now stands at noon on 16
    // May, and 30 days back is noon on 16 April. A window fixed at the first save would have
    // started on 15 April.
    EXPECT_EQ(reloaded->timeRange().toDateTimeRange().start,
              common::DateTime::local(2024, 4, 16, 12));
}

// Picks a replacement for some node of a spec. The choices mix wrong types with values that are
// valid somewhere, so that damage reaches past the first type check. All randomness comes from the
// generator passed in, which keeps a run repeatable.
Json randomSpecValue(std::mt19937 &random)
{
    switch (random() % 10) {
    case 0:
        return nullptr;
    case 1:
        return random() % 2 == 0;
    case 2:
        // Shifts the unsigned 32-bit output down by 2^31, which gives -2147483648 to 2147483647.
        // The cast comes first, so the subtraction is done in signed 64 bits and does not wrap.
        return static_cast<std::int64_t>(random()) - (1LL << 31);
    case 3:
        // Yields 0 to about 142.7. Some results are whole, such as 700 / 7.0 = 100.0, but they are
        // still real numbers and so test the strict integer fields.
        return (random() % 1000) / 7.0;
    case 4:
        return "chart";
    case 5:
        return Json::array({Json::object()});
    case 6:
        // Carries both a type and a view, so it is a plausible object whether it lands on data or
        // on presentation.
        return Json::object({{"type", "metricsQuery"}, {"view", "table"}});
    case 7:
        // A list of 0 to 69 empty objects, which covers the empty list as well as long ones.
        return Json(std::vector<Json>(random() % 70, Json::object()));
    case 8:
        return "#abc";
    default:
        return "GraphType.bar";
    }
}

// Replaces one node in place, together with whatever lies below it. The pointer leads into the
// document, so the assignment changes the tree the caller holds.
void mutateSpec(Json &document, std::mt19937 &random)
{
    Json *node = testing::randomNode(document, random, 8, 4);
    // The root is left alone, so the document remains an object; such a round tests the unchanged
    // spec.
    if (node == &document)
        return;
    *node = randomSpecValue(random);
}

// Documents from outside (imports, pasted JSON, the agent) end in a value or a typed failure;
// whatever reads as a value writes a map that reads back to an equal document.
TEST(TavroloWidgetSpecV2Test, MutatedSpecsReadAsValuesOrTypedFailures)
{
    // The seed is fixed and the output of mt19937 is set by the C++ standard, so a failing
    // mutation comes up again on the next run.
    std::mt19937 random(20241216);
    testing::MutationTally tally;
    // The index wraps around the table, so with 12 specs number 12 starts again at the first. Each
    // call parses afresh, which keeps earlier damage out of the next document. A fatal failure
    // inside a helper only leaves that helper; the macro makes it end this test too.
    ASSERT_NO_FATAL_FAILURE(testing::expectMutatedReadsSettle<TavroloWidgetSpecV2>(
        10'000,
        random,
        [](int i) { return parseJson(realisticSpecs[i % std::size(realisticSpecs)]); },
        mutateSpec,
        false,
        tally));
    // Both outcomes must occur. If only one did, the mutations would be too weak or too harsh, and
    // the loop would pass while testing just half of the promise.
    EXPECT_GT(tally.values, 0);
    EXPECT_GT(tally.failures, 0);
}

} // namespace
} // namespace tavrolo::widget_spec
