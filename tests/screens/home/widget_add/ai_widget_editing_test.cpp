/*
 * Checks how widget JSON written by an assistant reaches the widget in the editor. A patch is
 * deep-merged over the current widget's map, the widget's own id and version win over the patch's,
 * a validator judges the result, and what passes is read into a typed spec. The tool call wraps
 * that path: it previews the result in the open editor and answers with a JSON map. Accepting a
 * drawn widget instead takes a whole spec and puts it in the editor's own lane and section. The
 * last test covers the text that carries the user's message together with the current widget.
 */
#include "features/agent/tool_executor.h"
#include "features/agent/widget_generation.h"
#include "screens/home/widget_add/ai_widget_merge.h"
#include "screens/home/widget_add/ai_widget_message_decorator.h"
#include "screens/home/widget_add/ai_widget_tool.h"
#include "screens/home/widget_add/widget_type_catalog.h"
#include "widget_add_fixture.h"

#include <nlohmann/json.hpp>

namespace tavrolo::home_widget_add::testing {
namespace {

using widget_spec::Json;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloTimeRangeQuickSelection;
using Kind = AcceptedWidgetFeedback::Kind;

/// Wants version 2 and a kind, as the generated-widget rules do; a title "invalid" is refused
/// too. Keeps the last map it saw.
class FakeValidator final : public agent::GeneratedWidgetValidator
{
public:
    // The checks run in order and the first that fails gives the message, so a map with version 1
    // and no kind is refused for its version. An empty map fails at the same place, because a
    // missing version reads as 0.
    agent::WidgetValidation validateGeneratedWidgetV2(const Json &map) const override
    {
        // Stored before the checks, so a test can look at a refused map as well as an accepted
        // one.
        seen = map;
        if (map.value("version", 0) != 2)
            return {false, QStringLiteral("Invalid TavroloWidgetSpecV2: version must be 2")};
        // contains() has to come first: operator[] on a const Json must not be given a missing
        // key. is_string() then turns away a null, a number or a map under "kind".
        if (!map.contains("kind") || !map["kind"].is_string() || map["kind"] == "")
            return {false, QStringLiteral("Invalid TavroloWidgetSpecV2: kind is required")};
        if (map.contains("title") && map["title"] == "invalid")
            return {false,
                    QStringLiteral("Invalid TavroloWidgetSpecV2: series key matches no metric")};
        return {true, {}};
    }

    // Mutable because the overridden method is const and still has to record its argument.
    mutable Json seen;
};

/// A chart of three metrics over the past 28 days.
TavroloWidgetSpecV2 loadChart()
{
    widget_spec::MetricsQueryData query;
    query.dataset = QStringLiteral("training");
    for (const char *key : {"acute", "chronic", "form"})
        query.metrics.push_back({.key = QString::fromLatin1(key),
                                 .metric = QStringLiteral("training.") + QString::fromLatin1(key),
                                 .name = QString::fromLatin1(key)});
    widget_spec::ChartPresentation chart;
    // Each series takes the key of its metric, since the key is what ties the two together. A
    // metric renamed in the list above therefore keeps its series.
    for (const auto &metric : query.metrics)
        chart.series.push_back({.key = metric.key, .color = {0xFF2563EBU}});
    return specOfView(newWidgetSpec(QStringLiteral("load"), 0, 0),
                      WidgetView::Chart,
                      QStringLiteral("Training load"))
        .copyWith({.data = query,
                   .presentation = chart,
                   .timeRange = TavroloTimeRange{
                       .type = TavroloTimeRangeQuickSelection::PastRolling28Days}});
}

// Copies the "data" part into the caller's holder and returns a reference to that, so the result
// lives as long as the holder and not just as long as the map toMap() hands back. A second call
// with the same holder overwrites what the first one returned.
const Json &dataOf(const TavroloWidgetSpecV2 &spec, Json &holder)
{
    holder = spec.toMap()["data"];
    return holder;
}

TEST(DeepMergeWidgetMapsTest, PatchesMergeMapsAndReplaceEverythingElse)
{
    // The same custom time range stands at the top level and inside "data", so that replacing one
    // can be told apart from replacing the other. Its "start" and "end" would show up in the
    // result if a time range were merged key by key like other maps.
    const Json base = Json::parse(R"({
        "title": "Load", "kind": "visualization",
        "data": {"type": "metricsQuery", "dataset": "training",
                 "metrics": [{"key": "a"}, {"key": "b"}, {"key": "c"}],
                 "timeRange": {"type": "custom", "start": "2024-01-01", "end": "2024-02-01"}},
        "timeRange": {"type": "custom", "start": "2024-01-01", "end": "2024-02-01"},
        "layout": {"x": 1, "y": 2, "width": 4}})");

    // In the null case title stays "Load" and x stays 1 while y goes from 2 to 5: a null inside a
    // nested map is skipped just like one at the top. Lists are not merged by element, so one
    // metric in the patch leaves one and not three.
    const struct
    {
        const char *name;
        const char *patch;
        const char *expectedChanges; // merged over base by hand
    } cases[] = {
        {"a title alone", R"({"title": "X"})", R"({"title": "X"})"},
        {"one metric replaces three, other data keys stay",
         R"({"data": {"metrics": [{"key": "z"}]}})",
         R"({"data": {"type": "metricsQuery", "dataset": "training", "metrics": [{"key": "z"}],
             "timeRange": {"type": "custom", "start": "2024-01-01", "end": "2024-02-01"}}})"},
        {"a time range is replaced whole",
         R"({"timeRange": {"type": "pastRolling7Days"}})",
         R"({"timeRange": {"type": "pastRolling7Days"}})"},
        {"so is a nested one",
         R"({"data": {"timeRange": {"type": "allTime"}}})",
         R"({"data": {"type": "metricsQuery", "dataset": "training",
             "metrics": [{"key": "a"}, {"key": "b"}, {"key": "c"}],
             "timeRange": {"type": "allTime"}}})"},
        {"null keeps the base value",
         R"({"title": null, "layout": {"x": null, "y": 5}})",
         R"({"layout": {"x": 1, "y": 5, "width": 4}})"},
        {"a map over a plain value replaces it",
         R"({"kind": {"odd": true}})",
         R"({"kind": {"odd": true}})"},
        {"a plain value over a map replaces it", R"({"layout": 3})", R"({"layout": 3})"},
        {"new keys are added in order",
         R"({"content": {"text": "hi"}})",
         R"({"content": {"text": "hi"}})"},
    };

    for (const auto &[name, patchText, changes] : cases) {
        SCOPED_TRACE(name);
        const Json patch = Json::parse(patchText);
        // Only top-level keys are assigned over the base, without any merging. A case that changes
        // something inside "data" or "layout" must therefore spell out that whole map, including
        // the keys that stay.
        Json expected = base;
        const Json changed = Json::parse(changes);
        for (const auto &[key, value] : changed.items())
            expected[key] = value;
        // Copies taken before the call show afterwards that the merge built a new map and left
        // both of its arguments alone.
        const Json baseBefore = base;
        const Json patchBefore = patch;
        EXPECT_EQ(deepMergeWidgetMaps(base, patch), expected);
        EXPECT_EQ(base, baseBefore);
        EXPECT_EQ(patch, patchBefore);
    }
}

TEST(MergeWidgetFromAiJsonTest, TheEditedWidgetKeepsWhatThePatchDoesNotSay)
{
    const TavroloWidgetSpecV2 current = loadChart();
    FakeValidator validator;
    Json data;

    const AiWidgetMerge titled =
        mergeWidgetFromAiJson(Json::parse(R"({"title": "X"})"), current, validator);
    ASSERT_FALSE(titled.rejection || titled.failure);
    // Comparing whole specs, and not just titles, proves that the patch changed nothing besides
    // the title.
    EXPECT_EQ(titled.widget, current.copyWith({.title = QStringLiteral("X")}));

    // FakeValidator does not compare series with metrics, so a patch that leaves a single metric
    // under a chart made with three series still passes here.
    const AiWidgetMerge oneMetric = mergeWidgetFromAiJson(
        Json::parse(R"({"data": {"metrics": [{"key": "acute", "metric": "training.acute"}]}})"),
        current,
        validator);
    ASSERT_FALSE(oneMetric.rejection || oneMetric.failure);
    EXPECT_EQ(dataOf(oneMetric.widget, data)["metrics"].size(), 1U);
    // Reads the holder that dataOf() filled in the check just before, so the two checks must keep
    // this order.
    EXPECT_EQ(data["dataset"], "training");

    // The patch cannot move the widget to another id or schema.
    const AiWidgetMerge renamed = mergeWidgetFromAiJson(
        Json::parse(R"({"id": "other", "version": 1, "title": null})"), current, validator);
    ASSERT_FALSE(renamed.rejection || renamed.failure);
    EXPECT_EQ(renamed.widget.id(), current.id());
    EXPECT_EQ(renamed.widget.title(), current.title());
    // The patch said version 1, which the validator would refuse. That it saw 2 shows the widget's
    // own version and id are restored before validation, not after it.
    EXPECT_EQ(validator.seen["version"], 2);
    EXPECT_EQ(validator.seen["id"], "load");

    // Without "kind" the merged map still has the current widget's.
    const AiWidgetMerge kindless = mergeWidgetFromAiJson(
        Json::parse(R"({"kind": null, "title": "Form"})"), current, validator);
    // The null does not erase "kind": the merge keeps the base value, so the validator's kind
    // check still finds one.
    EXPECT_FALSE(kindless.rejection);
}

TEST(MergeWidgetFromAiJsonTest, AViewChangeKeepsTheChartKeysThatTheTableIgnores)
{
    FakeValidator validator;
    const AiWidgetMerge table = mergeWidgetFromAiJson(
        Json::parse(R"({"presentation": {"view": "table"}})"), loadChart(), validator);
    ASSERT_FALSE(table.rejection || table.failure)
        << table.failure.value_or(QString()).toStdString();
    EXPECT_EQ(table.widget.view(), WidgetView::Table);
    // The merge does not prune what the new view has no use for. The chart's series are still in
    // the map given to the validator, and the spec is read as a table all the same.
    EXPECT_TRUE(validator.seen["presentation"].contains("series"));
}

TEST(MergeWidgetFromAiJsonTest, AChartTakesItsQuerysOwnTimeRange)
{
    // The patch touches only the range inside "data", while the chart carries PastRolling28Days as
    // its own. The merged widget must report the query's range, otherwise the preview would go on
    // showing 28 days.
    FakeValidator validator;
    const AiWidgetMerge merged = mergeWidgetFromAiJson(
        Json::parse(R"({"data": {"timeRange": {"type": "currentCalendarYear"}}})"),
        loadChart(),
        validator);
    ASSERT_FALSE(merged.rejection || merged.failure);
    EXPECT_EQ(merged.widget.timeRange().type, TavroloTimeRangeQuickSelection::CurrentCalendarYear);
}

// There are two ways to fail. A rejection carries the validator's text unchanged, while a failure
// means that the map passed validation but could not be read into a spec, and its text starts with
// the name of the bad field. Both hand back the current widget, so a caller can use the widget
// member without looking at the outcome first.
TEST(MergeWidgetFromAiJsonTest, RefusedOrUnreadableMergesLeaveTheWidgetAsItWas)
{
    const TavroloWidgetSpecV2 current = loadChart();
    FakeValidator validator;
    const AiWidgetMerge refused =
        mergeWidgetFromAiJson(Json::parse(R"({"title": "invalid"})"), current, validator);
    EXPECT_EQ(refused.rejection,
              QStringLiteral("Invalid TavroloWidgetSpecV2: series key matches no metric"));
    EXPECT_EQ(refused.widget, current);

    // The number 5 gets past FakeValidator, which only compares the title with "invalid". The
    // error therefore comes from reading the spec.
    const AiWidgetMerge unreadable =
        mergeWidgetFromAiJson(Json::parse(R"({"title": 5})"), current, validator);
    ASSERT_TRUE(unreadable.failure);
    EXPECT_TRUE(unreadable.failure->startsWith(QStringLiteral("title: ")))
        << unreadable.failure->toStdString();
    EXPECT_EQ(unreadable.widget, current);
}

// Wraps an empty object in the given number of "layout" maps: 0 gives {}, and 2 gives {"layout":
// {"layout": {}}}. The tests ask for 70 to go past the limit of 64 that the error texts name.
Json nestedWidget(int depth)
{
    Json value = Json::object();
    for (int level = 0; level < depth; ++level)
        value = Json{{"layout", value}};
    return value;
}

// Runs tool calls against the editor that open() set up, with a validator whose last seen map
// stays readable.
class AiWidgetToolTest : public WidgetAddTest
{
protected:
    Json call(const Json &arguments)
    {
        // The editor pointer is fetched on each call, so a test that opens a new editor in a loop
        // reaches the new one.
        return applyWidgetToolCall(arguments, editor.get(), validator);
    }

    FakeValidator validator;
};

TEST_F(AiWidgetToolTest, RefusedCallsAnswerWhyAndChangeNothing)
{
    auto &dialog = open({.initialWidget = loadChart()});
    const TavroloWidgetSpecV2 before = dialog.currentWidget();

    // The cases follow the path of a call: parameter missing, wrong type, text that does not
    // parse, merge, validation, reading. Text made of 70 brackets is refused for its depth and not
    // for being an array, so depth is checked before the object check. A parsed map of similar
    // depth gets past the parameter checks and fails at the merge, hence its different wording.
    const struct
    {
        Json arguments;
        const char *error;   // the start of it
        const char *message; // the start of it
        // True only for the validator's refusal: there the call was well formed and another
        // attempt with a corrected widget can succeed.
        bool retryable;
    } cases[] = {
        {Json::object(),
         "tavrolo_widget parameter is required",
         "tavrolo_widget parameter is required",
         false},
        {Json{{"tavrolo_widget", nullptr}},
         "tavrolo_widget parameter is required",
         "tavrolo_widget parameter is required",
         false},
        {Json{{"tavrolo_widget", 5}},
         "tavrolo_widget must be Map or JSON string, got: number",
         "Invalid widget format",
         false},
        {Json{{"tavrolo_widget", Json::array()}},
         "tavrolo_widget must be Map or JSON string, got: array",
         "Invalid widget format",
         false},
        {Json{{"tavrolo_widget", "{\"title\": "}},
         "Invalid JSON string for tavrolo_widget parameter: ",
         "Failed to parse widget JSON: ",
         false},
        {Json{{"tavrolo_widget", "[1, 2]"}},
         "Invalid JSON string for tavrolo_widget parameter: expected a JSON object",
         "Failed to parse widget JSON: expected a JSON object",
         false},
        {Json{{"tavrolo_widget", std::string(70, '[') + std::string(70, ']')}},
         "Invalid JSON string for tavrolo_widget parameter: JSON is nested deeper than 64",
         "Failed to parse widget JSON: JSON is nested deeper than 64",
         false},
        {Json{{"tavrolo_widget", nestedWidget(70)}},
         "Failed to merge widget changes: JSON is nested deeper than 64",
         "Invalid widget configuration: JSON is nested deeper than 64",
         false},
        {Json{{"tavrolo_widget", {{"title", "invalid"}}}},
         "Invalid TavroloWidgetSpecV2: series key matches no metric",
         "Invalid TavroloWidgetSpecV2: series key matches no metric",
         true},
        {Json{{"tavrolo_widget", {{"title", 5}}}},
         "Failed to merge widget changes: title: ",
         "Invalid widget configuration: title: ",
         false},
    };

    // All cases share one editor. That works because a refused call must leave the widget equal to
    // "before", which is checked again after each of them.
    for (const auto &[arguments, error, message, retryable] : cases) {
        SCOPED_TRACE(error);
        const Json answer = call(arguments);
        EXPECT_EQ(answer["success"], false);
        // Only the start is compared, because the parser's or reader's own wording follows the
        // fixed part in several cases.
        EXPECT_TRUE(answer["error"].get<std::string>().starts_with(error)) << answer.dump();
        EXPECT_TRUE(answer["message"].get<std::string>().starts_with(message)) << answer.dump();
        // A missing "retryable" counts as false, so an answer may leave the key out when a retry
        // is of no use.
        EXPECT_EQ(answer.value("retryable", false), retryable);
        EXPECT_EQ(dialog.currentWidget(), before);
        EXPECT_FALSE(dialog.showHighlight());
    }
}

TEST_F(AiWidgetToolTest, AMapOrItsTextIsPreviewedHighlightedAndNamed)
{
    for (const Json &widget : {Json{{"title", "Fitness"}}, Json("{\"title\": \"Fitness\"}")}) {
        SCOPED_TRACE(widget.dump());
        // A new editor for each form, so the second pass starts from "Training load" again and
        // cannot pass on the title left by the first.
        auto &dialog = open({.initialWidget = loadChart()});
        const QString id = dialog.currentWidget().id();
        const Json answer = call({{"tavrolo_widget", widget}});
        // The whole answer is compared, so an added key fails the test too. The id is the editor's
        // own, and the type is the view's name, not the widget's "kind".
        EXPECT_EQ(
            answer,
            Json({{"success", true},
                  {"message", "Widget preview updated successfully. Click Save to apply changes."},
                  {"widget_id", id.toStdString()},
                  {"widget_name", "Fitness"},
                  {"widget_type", "chart"},
                  {"action", "previewed"}}));
        EXPECT_EQ(dialog.currentWidget().title(), QStringLiteral("Fitness"));
        EXPECT_EQ(dialog.currentWidget().id(), id);
        EXPECT_EQ(dialog.title(), QStringLiteral("Fitness"));
        EXPECT_TRUE(dialog.showHighlight());
        // The widget handed to the caller still has its three metrics, although the patch named
        // nothing but a title.
        EXPECT_EQ(dialog.widgetForCaller().toMap()["data"]["metrics"].size(), 3U);
    }
}

TEST_F(AiWidgetToolTest, ANewViewIsResizedToItsDefaults)
{
    auto &dialog = open({.initialWidget = loadChart()});
    // The doubled braces matter: {{"view", "table"}} becomes an object, whereas {"view", "table"}
    // would become an array of two strings.
    const Json answer = call({{"tavrolo_widget", {{"presentation", {{"view", "table"}}}}}});
    EXPECT_EQ(answer["widget_type"], "table");
    // The expected size is read from the same defaults that the editor uses, so the test keeps
    // holding when those numbers change. The patch itself names no size.
    const auto size = widget_spec::defaultWidgetDimensions(WidgetView::Table);
    EXPECT_EQ(dialog.currentWidget().layout().width, size.width);
    EXPECT_EQ(dialog.currentWidget().layout().height, size.height);
    EXPECT_EQ(dialog.selectedView(), WidgetView::Table);
}

TEST_F(AiWidgetToolTest, ACallAfterTheEditorClosedIsAFailedResultAndChangesNothing)
{
    auto &dialog = open({.initialWidget = loadChart()});
    const TavroloWidgetSpecV2 before = dialog.currentWidget();
    dialog.close();
    const Json answer = call({{"tavrolo_widget", {{"title", "Late"}}}});
    // Unlike a refused call, this answer has no "message" key, and the exact comparison keeps it
    // that way.
    EXPECT_EQ(answer, Json({{"success", false}, {"error", "Widget editor closed"}}));
    EXPECT_EQ(dialog.currentWidget(), before);
    EXPECT_EQ(agent::toolResultFromMap(answer),
              (agent::AgentToolResult{
                  .success = false, .error = QStringLiteral("Widget editor closed"), .data = {}}));
    // A null editor gets the same answer as a closed one, so a caller need not tell the two apart.
    EXPECT_EQ(applyWidgetToolCall({{"tavrolo_widget", {{"title", "Late"}}}}, nullptr, validator),
              answer);
}

// A drawn widget is a complete spec and not a patch, so it must bring version 2 itself. A tool
// patch, by contrast, may leave the version out or even state a wrong one.
TEST_F(AiWidgetToolTest, AcceptingADrawnWidgetPlacesItOrSaysWhyNot)
{
    // One text serves three cases: an old version, a version given as text and no version at all
    // are answered alike. Their title is not blank, so only the version can be the reason.
    const auto unsupported = [] {
        return AcceptedWidgetFeedback{
            Kind::Error,
            QStringLiteral("Error"),
            QStringLiteral("Failed to apply widget changes: Unsupported widget schema version. "
                           "Expected TavroloWidgetSpecV2 with version: 2.")};
    };

    const struct
    {
        const char *name;
        Json config;
        AcceptedWidgetFeedback expected;
    } cases[] = {
        {"version 1", {{"version", 1}, {"title", "New"}}, unsupported()},
        {"version as text", {{"version", "2"}, {"title", "New"}}, unsupported()},
        {"no version", {{"title", "New"}}, unsupported()},
        {"blank title",
         {{"version", 2}, {"title", "   "}},
         {Kind::ValidationError,
          QStringLiteral("Validation error"),
          QStringLiteral("Widget title cannot be empty")}},
        {"nested beyond the caps",
         {{"version", 2}, {"title", "Deep"}, {"layout", nestedWidget(70)}},
         {Kind::Error,
          QStringLiteral("Error"),
          QStringLiteral("Failed to apply widget changes: JSON is nested deeper than 64 levels")}},
        {"unreadable",
         {{"version", 2}, {"title", 7}},
         {Kind::Error,
          QStringLiteral("Error"),
          QStringLiteral("Failed to apply widget changes: title: ")}},
    };

    for (const auto &[name, config, expected] : cases) {
        SCOPED_TRACE(name);
        auto &dialog = open({.initialWidget = loadChart(), .laneIndex = 2, .sectionIndex = 3});
        const TavroloWidgetSpecV2 before = dialog.currentWidget();
        const AcceptedWidgetFeedback feedback = acceptWidgetChange(config, dialog);
        EXPECT_EQ(feedback.kind, expected.kind);
        EXPECT_EQ(feedback.title, expected.title);
        // A prefix is enough here, as the unreadable title is followed by the reader's own
        // explanation.
        EXPECT_TRUE(feedback.text.startsWith(expected.text)) << feedback.text.toStdString();
        EXPECT_EQ(dialog.currentWidget(), before);
    }

    auto &dialog = open({.initialWidget = loadChart(), .laneIndex = 2, .sectionIndex = 3});
    const QString id = dialog.currentWidget().id();
    Json drawn = loadChart()
                     .copyWith({.id = QStringLiteral("drawn"), .title = QStringLiteral("Form")})
                     .toMap();
    // The drawn x of 7 must lose to the slot the editor was opened for: lane 2 becomes x and
    // section 3 becomes y.
    drawn["layout"]["x"] = 7;
    // A version of 2.0 counts as 2, although the text "2" is refused above. JSON writers do not
    // agree on how to print whole numbers.
    drawn["version"] = 2.0;
    EXPECT_EQ(acceptWidgetChange(drawn, dialog),
              (AcceptedWidgetFeedback{Kind::Success,
                                      QStringLiteral("Success"),
                                      QStringLiteral("Widget updated successfully")}));
    EXPECT_EQ(dialog.currentWidget().id(), id);
    EXPECT_EQ(dialog.currentWidget().title(), QStringLiteral("Form"));
    EXPECT_EQ(dialog.currentWidget().layout().x, 2);
    EXPECT_EQ(dialog.currentWidget().layout().y, 3);
    // The highlight belongs to previews made by the tool; accepting a widget leaves it off.
    EXPECT_FALSE(dialog.showHighlight());
}

TEST(AiWidgetMessageDecoratorTest, TheMessageTravelsInsideTheInstructionsWithTheWidget)
{
    const QString text = aiWidgetMessageDecorator(QStringLiteral("Make it weekly"),
                                                  QStringLiteral("{\"id\":\"w\"}"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 24);
    const std::pair<int, const char *> expected[] = {
        {0, "<extra_instructions>"},
        {2, ""},
        {7,
         "IMPORTANT: If the user asks for \"this year\" or \"current year\", use "
         "`currentCalendarYear` instead of `pastRolling28Days`."},
        {9, "Current widget state:"},
        {11, "{\"id\":\"w\"}"},
        {15, "- \"✓ Created a new Sleep Analysis chart\""},
        {21, "Make it weekly"},
        {23, "</extra_instructions>"},
    };
    for (const auto &[index, line] : expected)
        EXPECT_EQ(lines[index], QString::fromUtf8(line)) << index;

    const TavroloWidgetSpecV2 chart = loadChart();
    const QString sent = decorateWidgetEditorMessage(QStringLiteral("Make it weekly"), chart);
    // dump() without an indent writes the map on one line and escapes line breaks inside strings,
    // so a widget cannot shift the lines around it.
    EXPECT_TRUE(sent.startsWith(aiWidgetMessageDecorator(
        QStringLiteral("Make it weekly"), QString::fromStdString(chart.toMap().dump()))));
    // The session note comes after the closing tag, set off by an empty line, and so stands
    // outside the instruction block.
    EXPECT_TRUE(sent.endsWith(QStringLiteral("\n\n[Widget editor session] Always respond by "
                                             "calling the create_or_update_dashboard_widget tool "
                                             "with the complete, updated tavrolo_widget "
                                             "reflecting the user's request. The host previews "
                                             "it, do not use @@widget embeds here.")));
}

} // namespace
} // namespace tavrolo::home_widget_add::testing
