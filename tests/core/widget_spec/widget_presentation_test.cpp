/*
 * Reads each kind of presentation from small JSON texts and pins what is written back, which
 * defaults fill the gaps and which inputs fail. The view key chooses the alternative, and
 * as<...>() gives access to its fields. Whole presentations are read with readPresentation or
 * WidgetPresentation::fromMap, while single chart series go straight to ChartSeries::fromMap. Two
 * kinds of leniency recur: an unknown name for an enumerated value falls back or is dropped, and
 * older keys are still read although they are no longer written. A value of the wrong JSON type
 * normally fails with the path of its key.
 */
#include "core/widget_spec/widget_presentation.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

using testing::parseJson;

// Inside one loop further down, a local variable takes over this name.
constexpr auto readPresentation = testing::readFromJson<WidgetPresentation>;

// Each view readPresentation from a small map writes back exactly this text.
TEST(WidgetPresentationTest, EveryViewWritesItsKeysInOrderWithItsDefaults)
{
    struct Case
    {
        const char *input;
        const char *written;
    };

    // The rows pin defaults as well as precedence. An unknown calculation type becomes sum, but an
    // unknown limit type is dropped. For a progress bar, style "gauge" turns circular on unless
    // the circular key is given, in which case that key wins. Missing sample variables give the
    // four defaults, whereas an explicit empty list stays empty. Real-valued settings accept
    // integers and are written as reals, so a target of 5 comes back as 5.0. Note and readiness
    // write nothing but the view.
    const Case cases[] = {
        {R"({"view": "statCard", "calculationType": "CalculationType.max"})",
         R"({"view":"statCard","calculationType":"max","timeType":"daily"})"},
        {R"({"view": "statCard", "calculationType": "median"})",
         R"({"view":"statCard","calculationType":"sum","timeType":"daily"})"},
        {R"({"view": "progressBar", "target": 5, "limitType": "unknown"})",
         R"({"view":"progressBar","target":5.0,"calculationType":"sum","circular":false})"},
        {R"({"view": "progressBar", "style": "gauge"})",
         R"({"view":"progressBar","target":0.0,"calculationType":"sum","circular":true})"},
        {R"({"view": "progressBar", "style": "gauge", "circular": false, "limitType": "lessThan"})",
         R"({"view":"progressBar","target":0.0,"limitType":"lessThan","calculationType":"sum",)"
         R"("circular":false})"},
        {R"({"view": "progressCalendar"})",
         R"({"view":"progressCalendar","target":0.0,"calculationType":"sum","startOnMonday":false,)"
         R"("showWeekDayLabels":true,"showTargetInfo":true,"showYearToggle":false,)"
         R"("calendarType":"monthly","evaluationMode":"gradient","treatEmptyAsFailed":false})"},
        {R"({"view": "table"})", R"({"view":"table","columns":[],"showTags":true})"},
        {R"({"view": "table", "columns": ["a"], "maxItems": 5, "orderBy": "a", "orderType": "descending"})",
         R"({"view":"table","columns":["a"],"maxItems":5,"orderBy":"a","orderType":"descending",)"
         R"("showTags":true})"},
        {R"({"view": "basicCalendar"})",
         R"({"view":"basicCalendar","selectedMetrics":[],"showPlannedSessions":true,)"
         R"("showCompletedSessions":true,"viewMode":"month","startOnMonday":false,)"
         R"("showWeekDayLabels":true,"calendarType":"monthly"})"},
        {R"({"view": "clockGraph"})",
         R"({"view":"clockGraph","clockFormat":"hour24","displayMode":"circular","showAverages":true})"},
        {R"({"view": "clockGraph", "viewMode": "deepSleep", "selectedIntegration": "oura"})",
         R"({"view":"clockGraph","clockFormat":"hour24","viewMode":"deepSleep",)"
         R"("displayMode":"circular","selectedIntegration":"oura","showAverages":true})"},
        {R"({"view": "sessionMap", "dbscanEpsilonInMeters": 250})",
         R"({"view":"sessionMap","coloringMode":"sportType","useDBScan":true,)"
         R"("dbscanEpsilonInMeters":250.0,"dbscanMinPoints":2,"useRouteSimilarity":true,)"
         R"("routeStrokeWidth":3.0})"},
        {R"({"view": "trainingSessionSamples"})",
         R"({"view":"trainingSessionSamples","sampleVariables":["hr","speed","pace","power"],)"
         R"("showAverages":false,"showMultipleGraphs":false,"xAxisMode":"timeFromStart"})"},
        {R"({"view": "trainingSessionSamples", "sampleVariables": []})",
         R"({"view":"trainingSessionSamples","sampleVariables":[],"showAverages":false,)"
         R"("showMultipleGraphs":false,"xAxisMode":"timeFromStart"})"},
        {R"({"view": "performanceManagement", "mode": "power", "sport": "cycling"})",
         R"({"view":"performanceManagement","mode":"power","sport":"cycling",)"
         R"("useWattsPerKg":false,"showRankings":false})"},
        {R"({"view": "note", "text": "x"})", R"({"view":"note"})"},
        {R"({"view": "readiness", "extra": [1]})", R"({"view":"readiness"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const auto presentation = readPresentation(c.input);
        ASSERT_TRUE(presentation.isSuccess()) << presentation.error().toString().toStdString();
        EXPECT_EQ(presentation->toMap().dump(), c.written);
        // What was written must read back to an equal value with an equal hash, so saving loses
        // nothing for these views. The chart view is not in this table because one of its fields
        // is read but not written.
        const auto again = WidgetPresentation::fromMap(presentation->toMap());
        ASSERT_TRUE(again.isSuccess());
        EXPECT_EQ(*again, *presentation);
        EXPECT_EQ(qHash(*again), qHash(*presentation));
    }
}

TEST(WidgetPresentationTest, SessionMapColouringComesFromTheModeOrTheOlderFlag)
{
    // A recognised coloringMode wins over useTagsColors. The flag decides when the mode is missing
    // or null, and without either the result is SportType. Names must match exactly here: neither
    // "CLUSTER" nor the prefixed "MapColoringMode.tag" is recognised, although calculationType
    // does accept such a prefix.
    const std::pair<const char *, MapColoringMode> cases[] = {
        {R"({"view": "sessionMap", "useTagsColors": true})", MapColoringMode::Tag},
        {R"({"view": "sessionMap", "coloringMode": "cluster", "useTagsColors": true})",
         MapColoringMode::Cluster},
        {R"({"view": "sessionMap", "coloringMode": "CLUSTER"})", MapColoringMode::SportType},
        {R"({"view": "sessionMap", "coloringMode": "MapColoringMode.tag"})",
         MapColoringMode::SportType},
        {R"({"view": "sessionMap", "coloringMode": null, "useTagsColors": true})",
         MapColoringMode::Tag},
    };
    for (const auto &[json, mode] : cases) {
        SCOPED_TRACE(json);
        const auto presentation = readPresentation(json);
        ASSERT_TRUE(presentation.isSuccess());
        // The pointer can be used without a check because each input in the table names the
        // sessionMap view.
        EXPECT_EQ(presentation->as<SessionMapPresentation>()->coloringMode, mode);
    }
}

TEST(WidgetPresentationTest, BadPresentationsFailNamingTheKey)
{
    // Integer settings are strict: 2.0 is refused for dbscanMinPoints and 1.0 for a series
    // position, even though real-valued settings take whole numbers. A null inside a list of texts
    // is an error, unlike a null coloringMode, which counts as missing. Errors deep in a chart
    // carry the whole path, as in series[0].limits[0].value.
    const testing::ReadFailureCase cases[] = {
        {R"({})",
         "view",
         "Widget spec 'presentation' is missing the required 'view' field (got: null). A chart "
         "needs presentation.view = \"chart\"; do not emit a partial presentation block without a "
         "view."},
        {R"({"view": 3})",
         "view",
         "Widget spec 'presentation' is missing the required 'view' field (got: 3). A chart needs "
         "presentation.view = \"chart\"; do not emit a partial presentation block without a view."},
        {R"({"view": "Chart"})", "view", "Unknown WidgetView: Chart"},
        {R"({"view": "sessionMap", "dbscanMinPoints": 2.0})",
         "dbscanMinPoints",
         "Expected an integer, got real number"},
        {R"({"view": "sessionMap", "coloringMode": 1})",
         "coloringMode",
         "Expected a text, got integer"},
        {R"({"view": "table", "columns": ["a", 1]})", "columns[1]", "Expected a text, got integer"},
        {R"({"view": "table", "showTags": 1})", "showTags", "Expected a boolean, got integer"},
        {R"({"view": "trainingSessionSamples", "sampleVariables": [null]})",
         "sampleVariables[0]",
         "Expected a text, got null"},
        {R"({"view": "progressBar", "style": 1})", "style", "Expected a text, got integer"},
        {R"({"view": "progressBar", "target": "5"})", "target", "Expected a number, got string"},
        {R"({"view": "basicCalendar", "selectedMetrics": [1]})",
         "selectedMetrics[0]",
         "Expected a map, got integer"},
        {R"({"view": "chart", "series": [{"position": 1.0}]})",
         "series[0].position",
         "Expected an integer, got real number"},
        {R"({"view": "chart", "series": [{"position": "1"}]})",
         "series[0].position",
         "Expected an integer, got string"},
        {R"({"view": "chart", "series": [{"children": {}}]})",
         "series[0].children",
         "Expected a list, got object"},
        {R"({"view": "chart", "series": [{"rangeMetrics": [2]}]})",
         "series[0].rangeMetrics[0]",
         "Expected a map, got integer"},
        {R"({"view": "chart", "series": [{"limits": [{"value": "x"}]}]})",
         "series[0].limits[0].value",
         "Expected a number, got string"},
        {R"({"view": "chart", "differenceSeriesKeys": [true]})",
         "differenceSeriesKeys[0]",
         "Expected a text, got boolean"},
        {R"({"view": "chart", "xAxis": 4})", "xAxis", "Expected a text, got integer"},
    };
    testing::expectReadFailures(cases, readPresentation);
}

TEST(ChartPresentationTest, ReadsDefaultsAndWritesSeventeenKeysWithTheView)
{
    const auto presentation = readPresentation(R"({"view": "chart"})");
    ASSERT_TRUE(presentation.isSuccess());
    const ChartPresentation *chart = presentation->as<ChartPresentation>();
    ASSERT_NE(chart, nullptr);
    // Comparing with a default-built value ties the reader's defaults to the member defaults. If
    // only one side changes, this fails.
    EXPECT_EQ(*chart, ChartPresentation{});
    EXPECT_EQ(
        presentation->toMap().dump(),
        R"({"view":"chart","coordinatesType":"box","xAxisType":"date",)"
        R"("startYAxisFromZero":true,"showLegend":true,"legendStyle":"classic",)"
        R"("showYLabels":true,"showXLabels":true,"periodOverPeriodComparison":false,)"
        R"("fillBetweenPeriodOverPeriod":false,"differenceSeriesKeys":[],)"
        R"("showCorrelations":false,"correlationMode":"none","selectedCorrelationMetrics":[],)"
        R"("showTags":false,"showMissingPoints":false,"series":[]})");
    // The count includes the view key. Unset optionals, such as the x axis, add no key.
    EXPECT_EQ(presentation->toMap().size(), 17U);
}

TEST(ChartPresentationTest, BaseGraphTypeIsReadButNeverWritten)
{
    const auto stacked = readPresentation(R"({"view": "chart", "baseGraphType": "stackedBar"})");
    ASSERT_TRUE(stacked.isSuccess());
    EXPECT_EQ(stacked->as<ChartPresentation>()->baseGraphType, BaseGraphType::StackedBar);
    // Writing leaves the base graph type out, so StackedBar comes back as Basic and the two
    // presentations differ. A caller that writes and rereads a chart cannot rely on getting an
    // equal value.
    const auto again = WidgetPresentation::fromMap(stacked->toMap());
    ASSERT_TRUE(again.isSuccess());
    EXPECT_EQ(again->as<ChartPresentation>()->baseGraphType, BaseGraphType::Basic);
    EXPECT_NE(*again, *stacked);
}

TEST(ChartPresentationTest, SeriesDefaultsLabelsAndOlderChildren)
{
    const auto series = ChartSeries::fromMap(parseJson(R"({"key": "s_this", "graphType": "bar"})"));
    ASSERT_TRUE(series.isSuccess());
    // Naming only the two given fields checks that the rest of the series stays at its defaults.
    EXPECT_EQ(*series, (ChartSeries{.key = QStringLiteral("s_this"), .graphType = GraphType::Bar}));
    // The colour was not in the input, so this is the default, written as an unsigned number.
    // 4280391411 is 0xFF2196F3, which is more than a signed 32-bit integer can hold.
    EXPECT_EQ(series->toMap()["color"], Json(4280391411U));

    struct Case
    {
        const char *json;
        GraphValueLabelMode mode;
        std::size_t children;
        // Read only when children is above 0, so the rows without children leave it blank.
        const char *firstChildKey;
    };

    // A recognised valueLabelMode decides by itself. Otherwise showLabel true means All, which is
    // also what the wrongly cased "Extremes" ends up as. Child series may come from the older
    // rangeMetrics key, but a children list replaces it completely: with one entry in each, only
    // "c" remains. A null children counts as missing, so "lo" is used.
    const Case cases[] = {
        {R"({"showLabel": true})", GraphValueLabelMode::All, 0, ""},
        {R"({"showLabel": true, "valueLabelMode": "extremes"})",
         GraphValueLabelMode::Extremes,
         0,
         ""},
        {R"({"showLabel": true, "valueLabelMode": "Extremes"})", GraphValueLabelMode::All, 0, ""},
        {R"({"rangeMetrics": [{"key": "lo"}, {"key": "hi"}]})", GraphValueLabelMode::Off, 2, "lo"},
        {R"({"rangeMetrics": [{"key": "lo"}], "children": [{"key": "c", "color": "red"}]})",
         GraphValueLabelMode::Off,
         1,
         "c"},
        {R"({"rangeMetrics": [{"key": "lo"}], "children": null})",
         GraphValueLabelMode::Off,
         1,
         "lo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        // Within this loop the name means the series just read and hides the reader function
        // declared at the top.
        const auto readPresentation = ChartSeries::fromMap(parseJson(c.json));
        ASSERT_TRUE(readPresentation.isSuccess())
            << readPresentation.error().toString().toStdString();
        EXPECT_EQ(readPresentation->valueLabelMode, c.mode);
        // The size has to be asserted, not just expected, because the first child is accessed
        // below.
        ASSERT_EQ(readPresentation->children.size(), c.children);
        if (c.children > 0) {
            EXPECT_EQ(readPresentation->children[0].key, QString::fromUtf8(c.firstChildKey));
        }
        // Whichever key the children came from, they are written under children. Both label keys
        // are written as well, so readers of either one find a value.
        const Json written = readPresentation->toMap();
        EXPECT_TRUE(written.contains("children"));
        EXPECT_FALSE(written.contains("rangeMetrics"));
        EXPECT_TRUE(written.contains("showLabel") && written.contains("valueLabelMode"));
    }
}

TEST(ChartPresentationTest, UnreadableSeriesColoursTakeTheDefault)
{
    // A colour is the lenient exception among wrongly typed values: unknown text and even a
    // boolean give the default instead of failing the read. Names are matched without regard to
    // case or surrounding spaces, so " Red " is found.
    const auto series = ChartSeries::fromMap(
        parseJson(R"({"color": "no colour", "children": [{"color": true}, {"color": " Red "}]})"));
    ASSERT_TRUE(series.isSuccess());
    EXPECT_EQ(series->color, defaultSeriesColor);
    EXPECT_EQ(series->children[0].color, defaultSeriesColor);
    EXPECT_EQ(series->children[1].color, ArgbColor{0xFFF44336U});
}

TEST(ChartPresentationTest, MoreThanSixtyFourSeriesAreRefused)
{
    Json map = parseJson(R"({"view": "chart"})");
    // Empty maps are valid series, which leaves the length as the only reason for refusal.
    // Assigning to the key again below replaces the whole list, so the same map serves for 65 and
    // then 64 elements.
    map["series"] = Json(std::vector<Json>(65, Json::object()));
    const auto tooMany = WidgetPresentation::fromMap(map);
    ASSERT_FALSE(tooMany.isSuccess());
    EXPECT_EQ(tooMany.error().key, QStringLiteral("series"));
    map["series"] = Json(std::vector<Json>(64, Json::object()));
    EXPECT_TRUE(WidgetPresentation::fromMap(map).isSuccess());
}

} // namespace
} // namespace tavrolo::widget_spec
