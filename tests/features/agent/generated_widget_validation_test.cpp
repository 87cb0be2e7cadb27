#include "features/agent/generated_widget_validation.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::agent {
namespace {

using Json = widget_spec::Json;

/// A chart of one metric whose series matches it: passes every rule.
Json validChart()
{
    return Json::parse(R"({
        "version": 2, "id": "w1", "title": "Load", "kind": "visualization",
        "data": {"type": "metricsQuery",
                 "metrics": [{"key": "a", "metric": "training.distance", "name": "Distance"}]},
        "presentation": {"view": "chart", "series": [{"key": "a", "graphType": "bar"}]}})");
}

Json mapOf(const char *text)
{
    return Json::parse(text);
}

QString rule1()
{
    return QStringLiteral(
        "Invalid TavroloWidgetSpecV2: missing or wrong \"version\". Generated widget JSON must use "
        "V2 sections, set \"version\": 2 at the top level and use the \"data\" + \"presentation\" "
        "sections (not the legacy \"type\"/\"graphConfiguration\" shape).");
}

QString legacyType(const QString &type)
{
    return QStringLiteral("Invalid TavroloWidgetSpecV2: legacy top-level \"type\": \"") + type
           + QStringLiteral(
               "\" is not a V2 field. Generated widget JSON must use V2 sections, move the widget "
               "kind into \"kind\" (\"visualization\"/\"content\"), the data source into \"data\" "
               "(with \"data.type\"), and rendering into \"presentation\" (with "
               "\"presentation.view\"). Remove the top-level \"type\" field.");
}

const QString legacyField = QStringLiteral(
    "Invalid TavroloWidgetSpecV2: legacy field \"graphConfiguration\"/\"queryVariable\" is not a "
    "V2 field. Generated widget JSON must use V2 sections, move chart series into "
    "\"presentation.series\" and metric query fields into \"data.metrics\".");

const QString missingData = QStringLiteral(
    "Invalid TavroloWidgetSpecV2: missing required \"data\" section. Generated widget JSON must "
    "use a V2 \"data\" section with \"data.type\" (one of \"metricsQuery\", \"entitySelection\", "
    "\"staticContent\") and, for queries, a \"data.metrics\" array.");

const QString missingPresentation = QStringLiteral(
    "Invalid TavroloWidgetSpecV2: missing required \"presentation\" section. Generated widget JSON "
    "must use a V2 \"presentation\" section with \"presentation.view\" (e.g. \"chart\", "
    "\"statCard\", \"table\", \"note\").");

const QString emptyKind = QStringLiteral(
    "Invalid TavroloWidgetSpecV2: missing or empty \"kind\". Set \"kind\" to \"visualization\" "
    "(charts/cards/tables/maps/calendars) or \"content\" (note/markdown).");

const QString missingDataType = QStringLiteral(
    "Invalid TavroloWidgetSpecV2: \"data\" is missing the required \"type\" field. Set "
    "\"data.type\" to one of \"metricsQuery\", \"entitySelection\", \"staticContent\".");

const QString missingView = QStringLiteral(
    "Invalid TavroloWidgetSpecV2: \"presentation\" is missing the required \"view\" field. Set "
    "\"presentation.view\" (e.g. \"chart\", \"statCard\", \"table\", \"note\").");

const QString missingSeries = QStringLiteral(
    "Invalid TavroloWidgetSpecV2: chart presentation is missing a \"series\" array. Add at least "
    "one presentation.series item and make every presentation.series[*].key match a "
    "data.metrics[*].key.");

QString unmatchedSeries(int index, const QString &key)
{
    return QStringLiteral("Invalid TavroloWidgetSpecV2: presentation.series[%1].key \"%2\" does "
                          "not match any data.metrics[*].key. chart series keys must match "
                          "data.metrics keys; move chart styling into presentation.series and "
                          "metric query fields into data.metrics.")
        .arg(index)
        .arg(key);
}

QString badColour(const QString &value)
{
    return QStringLiteral(
               "Invalid TavroloWidgetSpecV2: presentation.series[0].color must be a valid ARGB32 "
               "integer or color string (for example 0xFF2196F3, #2196F3, #FF2196F3, or "
               "\"blue\"), not \"")
           + value + QStringLiteral("\".");
}

struct RuleCase
{
    const char *name;
    std::function<void(Json &)> change;
    /// Empty: the map is valid.
    QString error;
};

class ValidationRuleTest : public ::testing::TestWithParam<RuleCase>
{};

TEST_P(ValidationRuleTest, TheFirstBrokenRuleNamesWhatToChange)
{
    Json map = validChart();
    GetParam().change(map);
    const WidgetValidation validation = validateGeneratedWidgetV2(map);
    EXPECT_EQ(validation.valid, GetParam().error.isEmpty());
    EXPECT_EQ(validation.error, GetParam().error);
    EXPECT_EQ(toString(validation),
              GetParam().error.isEmpty() ? QStringLiteral("GeneratedWidgetValidation.valid")
                                         : GetParam().error);
}

const RuleCase ruleCases[] = {
    {"the valid chart", [](Json &) {}, {}},
    {"version 2.0", [](Json &m) { m["version"] = 2.0; }, {}},
    {"version as text", [](Json &m) { m["version"] = "2"; }, rule1()},
    {"no version", [](Json &m) { m.erase("version"); }, rule1()},
    {"version 3", [](Json &m) { m["version"] = 3; }, rule1()},
    {"legacy type graph", [](Json &m) { m["type"] = "graph"; }, legacyType("graph")},
    {"legacy type markDown", [](Json &m) { m["type"] = "markDown"; }, legacyType("markDown")},
    {"another top-level type", [](Json &m) { m["type"] = "chart"; }, {}},
    {"legacy type before legacy field",
     [](Json &m) {
         m["type"] = "queryValue";
         m["graphConfiguration"] = nullptr;
     },
     legacyType("queryValue")},
    {"graphConfiguration of any value", [](Json &m) { m["graphConfiguration"] = 1; }, legacyField},
    {"queryVariable", [](Json &m) { m["queryVariable"] = "x"; }, legacyField},
    {"no data", [](Json &m) { m.erase("data"); }, missingData},
    {"data a list", [](Json &m) { m["data"] = Json::array(); }, missingData},
    {"presentation a text", [](Json &m) { m["presentation"] = "chart"; }, missingPresentation},
    {"empty kind", [](Json &m) { m["kind"] = ""; }, emptyKind},
    {"kind a number", [](Json &m) { m["kind"] = 1; }, emptyKind},
    {"kind in another case",
     [](Json &m) { m["kind"] = "Visualization"; },
     QStringLiteral("Invalid TavroloWidgetSpecV2: \"kind\" \"Visualization\" is not a V2 widget "
                    "kind. Use one of: \"visualization\", \"content\".")},
    {"no data type", [](Json &m) { m["data"].erase("type"); }, missingDataType},
    {"unknown data type",
     [](Json &m) { m["data"]["type"] = "sql"; },
     QStringLiteral("Invalid TavroloWidgetSpecV2: \"data.type\" \"sql\" is not a V2 data type. "
                    "Use one of: \"metricsQuery\", \"entitySelection\", \"staticContent\".")},
    {"analytics query is a metrics query with the chart rules",
     [](Json &m) {
         m["data"]["type"] = "analyticsQuery";
         m["presentation"]["series"][0]["key"] = "b";
     },
     unmatchedSeries(0, "b")},
    {"no view", [](Json &m) { m["presentation"].erase("view"); }, missingView},
    {"unknown view",
     [](Json &m) { m["presentation"]["view"] = "graph"; },
     QStringLiteral(
         "Invalid TavroloWidgetSpecV2: \"presentation.view\" \"graph\" is not a V2 view. Use one "
         "of: \"chart\", \"statCard\", \"progressBar\", \"progressCalendar\", \"table\", "
         "\"basicCalendar\", \"clockGraph\", \"sessionMap\", \"trainingSessionSamples\", "
         "\"trainingSessionTemplate\", \"recentTraining\", \"recentSleep\", \"note\", "
         "\"markdown\", \"performanceManagement\", \"readiness\".")},
    {"styling on the first metric",
     [](Json &m) {
         m["data"]["metrics"][0]["color"] = "#FF0000";
         m["data"]["metrics"][0]["calculationType"] = "sum";
         m["data"]["metrics"][0]["showMin"] = true;
     },
     QStringLiteral("Invalid TavroloWidgetSpecV2: presentation-only field(s) \"color\", "
                    "\"showMin\" found on data.metrics[0]. Move chart styling (color, graphType, "
                    "yAxisSide, xAxisSide, ...) into presentation.series and keep only query "
                    "fields (key, metric, name, calculationType, filters, timeRange) in "
                    "data.metrics.")},
    {"styling in the entry's own key order after a skipped entry",
     [](Json &m) {
         m["data"]["metrics"] = mapOf(R"([5, {"key": "a", "showMax": true, "graphType": "line"}])");
     },
     QStringLiteral("Invalid TavroloWidgetSpecV2: presentation-only field(s) \"showMax\", "
                    "\"graphType\" found on data.metrics[1]. Move chart styling (color, "
                    "graphType, yAxisSide, xAxisSide, ...) into presentation.series and keep only "
                    "query fields (key, metric, name, calculationType, filters, timeRange) in "
                    "data.metrics.")},
    {"styling on static content is not looked at",
     [](Json &m) {
         m["data"]["type"] = "staticContent";
         m["data"]["metrics"][0]["color"] = "red";
     },
     {}},
    {"empty series", [](Json &m) { m["presentation"]["series"] = Json::array(); }, missingSeries},
    {"no series", [](Json &m) { m["presentation"].erase("series"); }, missingSeries},
    {"no metrics", [](Json &m) { m["data"].erase("metrics"); }, unmatchedSeries(0, "a")},
    {"a series that is no object",
     [](Json &m) { m["presentation"]["series"][0] = "a"; },
     QStringLiteral("Invalid TavroloWidgetSpecV2: presentation.series[0] is not an object. Each "
                    "presentation.series item must be an object with at least \"key\" and "
                    "\"graphType\".")},
    {"a series with an empty key",
     [](Json &m) { m["presentation"]["series"].push_back(mapOf(R"({"key": ""})")); },
     QStringLiteral("Invalid TavroloWidgetSpecV2: presentation.series[1].key is missing or empty. "
                    "chart series keys must match data.metrics keys; move chart styling into "
                    "presentation.series and metric query fields into data.metrics.")},
    {"a range series over a known child",
     [](Json &m) {
         m["presentation"]["series"][0] =
             mapOf(R"({"key": "range", "children": [3, {"key": "a"}]})");
     },
     {}},
    {"a range series without children",
     [](Json &m) { m["presentation"]["series"][0] = mapOf(R"({"key": "range"})"); },
     unmatchedSeries(0, "range")},
    {"a range series over unknown children",
     [](Json &m) {
         m["presentation"]["series"][0] = mapOf(R"({"key": "range", "children": [{"key": "b"}]})");
     },
     unmatchedSeries(0, "range")},
    {"colour in hex", [](Json &m) { m["presentation"]["series"][0]["color"] = "#2196F3"; }, {}},
    {"colour by name", [](Json &m) { m["presentation"]["series"][0]["color"] = "blue"; }, {}},
    {"colour as ARGB", [](Json &m) { m["presentation"]["series"][0]["color"] = 4280391411; }, {}},
    {"colour true",
     [](Json &m) { m["presentation"]["series"][0]["color"] = true; },
     badColour("boolean")},
    {"colour of an unknown name",
     [](Json &m) { m["presentation"]["series"][0]["color"] = "sunset"; },
     badColour("sunset")},
    {"a stat card needs no series",
     [](Json &m) { m["presentation"] = mapOf(R"({"view": "statCard"})"); },
     {}},
    {"a table needs no series",
     [](Json &m) { m["presentation"] = mapOf(R"({"view": "table"})"); },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Rules, ValidationRuleTest, ::testing::ValuesIn(ruleCases));

TEST(GeneratedWidgetValidationTest, AnythingButAMapFailsTheFirstRuleWithoutThrowing)
{
    for (const Json &value : {Json(), Json(2), mapOf(R"([{"version": 2}])"), Json("text")})
        EXPECT_EQ(validateGeneratedWidgetV2(value).error, rule1()) << value.dump();
    const GeneratedWidgetV2Validator validator;
    EXPECT_TRUE(validator.validateGeneratedWidgetV2(validChart()).valid);
}

TEST(ParseWidgetArgTest, ArgumentsAreReadCheckedAndRefusedWithAWarning)
{
    struct Case
    {
        const char *name;
        Json value;
        QString error;
    };

    Json invalid = validChart();
    invalid["kind"] = "";
    const Case cases[] = {
        {"absent", Json(), QStringLiteral("No widget data in response")},
        {"a list as text",
         Json("[1, 2]"),
         QStringLiteral("The agent returned a widget in an unexpected format")},
        {"a number",
         Json(42),
         QStringLiteral("The agent returned a widget in an unexpected format")},
        {"a list",
         Json::array(),
         QStringLiteral("The agent returned a widget in an unexpected format")},
        {"an invalid map", invalid, emptyKind},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tavrolo::testing::LogCapture log;
        const ParsedWidget parsed = parseAndValidateWidgetArg(c.value, QStringLiteral("Source"));
        EXPECT_FALSE(parsed.widgetJson);
        EXPECT_EQ(parsed.error, c.error);
        const QStringList warnings = log.messages(logging::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("Source: ")));
        EXPECT_TRUE(warnings.front().endsWith(c.error));
    }

    const ParsedWidget notJson = parseAndValidateWidgetArg(Json("{oops"), QStringLiteral("S"));
    ASSERT_TRUE(notJson.error);
    EXPECT_TRUE(notJson.error->startsWith(QStringLiteral("Failed to parse widget data: ")))
        << notJson.error->toStdString();
    EXPECT_GT(notJson.error->size(), 30);

    EXPECT_EQ(parseAndValidateWidgetArg(validChart(), QStringLiteral("S")).widgetJson,
              validChart());
    const ParsedWidget fromText =
        parseAndValidateWidgetArg(Json(validChart().dump()), QStringLiteral("S"));
    EXPECT_EQ(fromText.widgetJson, validChart());
    EXPECT_FALSE(fromText.error);
}

TEST(WidgetVersionTest, VersionsAreReadFromNumbersAndTexts)
{
    const std::pair<Json, std::optional<int>> cases[] = {
        {Json(2), 2},
        {Json(2.7), 2},
        {Json(-2.7), -2},
        {Json(" 3 "), 3},
        {Json("2.0"), std::nullopt},
        {Json("two"), std::nullopt},
        {Json::array(), std::nullopt},
        {Json(true), std::nullopt},
        {Json(1e300), std::nullopt},
    };
    for (const auto &[value, version] : cases)
        EXPECT_EQ(parseTavroloWidgetSpecVersion(value), version) << value.dump();

    EXPECT_EQ(normalizeTavroloWidgetSpecVersionFromMap(mapOf(R"({"id": "x"})")), 2);
    EXPECT_EQ(normalizeTavroloWidgetSpecVersionFromMap(mapOf(R"({"version": null})")), 2);
    EXPECT_EQ(normalizeTavroloWidgetSpecVersionFromMap(mapOf(R"({"version": 2.7})")), 2);
    EXPECT_EQ(normalizeTavroloWidgetSpecVersionFromMap(mapOf(R"({"version": " 3 "})")), 3);
    for (const char *text : {R"({"version": "abc"})", R"({"version": [1]})"}) {
        try {
            (void)normalizeTavroloWidgetSpecVersionFromMap(mapOf(text));
            ADD_FAILURE() << text << " was read";
        } catch (const WidgetVersionFormatError &error) {
            EXPECT_TRUE(
                QString::fromUtf8(error.what())
                    .startsWith(QStringLiteral("Invalid TavroloWidgetSpecV2 \"version\" value: ")));
        }
    }

    // A caller writes the read version back; the text "2" then passes the first rule.
    Json textVersion = validChart();
    textVersion["version"] = "2";
    ASSERT_FALSE(validateGeneratedWidgetV2(textVersion).valid);
    textVersion["version"] = normalizeTavroloWidgetSpecVersionFromMap(textVersion);
    EXPECT_TRUE(validateGeneratedWidgetV2(textVersion).valid);
}

} // namespace
} // namespace tavrolo::agent
