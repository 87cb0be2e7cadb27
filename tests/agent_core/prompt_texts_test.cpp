/*
 * Pins down those parts of the built-in prompt texts that other code or the model relies on:
 * headings, the characters at the edges, literals to be copied, and the one-line intent rules. The
 * texts are fetched through builtInPromptText and builtInIntentRule and checked on their own,
 * without building a prompt. The budget rule finds its pieces by heading and the builder joins the
 * texts as they are, so a small change of wording or of a line break here can change what is cut
 * or how the prompt is spaced.
 */
#include "agent_core/prompt/prompt_texts.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tavrolo::agent_core;

namespace {

// Collects the level-two and level-three headings that begin a line, in text order. A heading
// inside a line is not counted, nor is one without the space after the signs.
QStringList headingLines(const QString &text)
{
    QStringList headings;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("## ")) || line.startsWith(QLatin1String("### ")))
            headings.append(line);
    }
    return headings;
}

} // namespace

// The budget rule cuts the prompt at "## " headings, so every heading of every text is fixed,
// in its order, and no other line of a text may start a level-two piece.
TEST(BuiltInPromptTexts, HeadingsStandInTheirOrder)
{
    struct Case
    {
        PromptText text;
        QStringList headings;
    };

    // The toolCalling text has a level-two heading right after its metric reference, which lets
    // the budget drop that reference and keep the rest. The guide and its add-ons have level-three
    // headings only, so they never start a piece of their own. An empty list is a check too: such
    // a text must stay part of the section before it.
    const Case cases[] = {
        {PromptText::core, {"## Behavior", "## Explicit Constraints Lock (CRITICAL)"}},
        {PromptText::toolCalling,
         {"## Tool calling",
          "## Metric reference",
          "## dateRange (CRITICAL, match the user's time words!)",
          "## Filters",
          "## Anti-retry rule",
          "## Valid dateRange types"}},
        {PromptText::queryRules, {"## Query rules", "### Data Query Behavior"}},
        {PromptText::widgetEmbed,
         {"## Widget embedding (inline visualization)",
          "### TavroloWidgetSpecV2 shape (canonical, required)",
          "### Mapping user requests to V2 fields",
          "### Period-over-period (e.g. \"this year vs last year\", \"compare to last month\", "
          "\"same week last year\")",
          "### timeRange.type values",
          "### Canonical V2 example, average sleep score, this year vs last year:"}},
        {PromptText::runCodeGuide,
         {"### run_code (Dart sandbox)",
          "### Sandbox globals",
          "### Training template enums",
          "### metric_query (inside sandbox)",
          "### sqlite_query (inside sandbox)",
          "### Pitfalls",
          "### Return value",
          "### Direct visualizations",
          "### Example"}},
        {PromptText::planning, {"## Multi-step planning (optional)"}},
        {PromptText::widgetAttachment, {"## Attached widget context (user_attached_context)"}},
        {PromptText::entityEmbed, {"## Entity embedding (records already in tool results)"}},
        {PromptText::runCodeTrainingAddon, {"### Batched training program (run_code)"}},
        {PromptText::runCodeTagAddon, {"### Tag create-or-reuse (run_code)"}},
        {PromptText::availableToolsHeader, {"## Available tools"}},
        {PromptText::toolCallingExamples, {}},
        {PromptText::skillsHeader, {"## Skills"}},
        {PromptText::userPreferencesHeading, {"## User preferences"}},
        {PromptText::dateHeading, {"## Current date"}},
        {PromptText::dateClosing, {}},
    };
    // The enum's number is printed on failure, as it tells which text is wrong.
    for (const Case &c : cases)
        EXPECT_EQ(headingLines(builtInPromptText(c.text)), c.headings) << static_cast<int>(c.text);
}

// The builder joins sections and tool lines around these texts, so where a text starts and
// ends decides the prompt's blank lines.
TEST(BuiltInPromptTexts, EdgesTheBuilderJoinsAt)
{
    EXPECT_TRUE(
        builtInPromptText(PromptText::core)
            .startsWith("You are Tavrolo, an AI assistant for training, health, and fitness "
                        "data.\n"));
    EXPECT_TRUE(
        builtInPromptText(PromptText::availableToolsHeader).startsWith("## Available tools\n"));
    // The tool lines are put directly after this text, so it has to end with a line break and
    // without a blank line.
    EXPECT_TRUE(builtInPromptText(PromptText::availableToolsHeader).endsWith(":\n"));
    // The two line breaks end the last tool line and leave one blank line before the examples.
    EXPECT_TRUE(builtInPromptText(PromptText::toolCallingExamples).startsWith("\n\nIMPORTANT:"));
    // The opening tag ends its line, so that the first skill starts on the next one.
    EXPECT_TRUE(builtInPromptText(PromptText::skillsHeader).endsWith(".\n\n<available_skills>\n"));
    EXPECT_TRUE(
        builtInPromptText(PromptText::userPreferencesHeading).endsWith(".\n<user_preferences>\n"));
    // The date is inserted between this text and dateClosing, giving "Today is Monday, 2025-03-03.
    // All dates ...". That is why the one ends in a space and the other starts with a full stop.
    EXPECT_EQ(builtInPromptText(PromptText::dateHeading), "## Current date\nToday is ");
    EXPECT_TRUE(builtInPromptText(PromptText::dateClosing)
                    .startsWith(". All dates are in the user's local timezone.\n"));
    // The guide ends with exactly one line break, unlike the texts in the loop below, so it is
    // missing from that list.
    EXPECT_TRUE(builtInPromptText(PromptText::runCodeGuide).endsWith("\n"));
    EXPECT_FALSE(builtInPromptText(PromptText::runCodeGuide).endsWith("\n\n"));
    // Texts joined by blank lines carry none of their own at either end.
    for (PromptText text : {PromptText::core,
                            PromptText::toolCalling,
                            PromptText::queryRules,
                            PromptText::widgetEmbed,
                            PromptText::planning,
                            PromptText::widgetAttachment,
                            PromptText::entityEmbed,
                            PromptText::runCodeTrainingAddon,
                            PromptText::runCodeTagAddon,
                            PromptText::toolCallingExamples,
                            PromptText::dateClosing}) {
        const QString &body = builtInPromptText(text);
        // Sections are joined with two line breaks; one more at the end of a text would show up as
        // an extra blank line.
        EXPECT_FALSE(body.endsWith('\n')) << static_cast<int>(text);
        EXPECT_FALSE(body.trimmed().isEmpty()) << static_cast<int>(text);
    }
}

TEST(BuiltInPromptTexts, MetricReferenceIsFiveGroupLinesThenABlankLine)
{
    const QString &text = builtInPromptText(PromptText::toolCalling);
    const qsizetype start = text.indexOf("## Metric reference\n");
    // The search starts at the line break before the heading, so the cut-out text ends just ahead
    // of it.
    const qsizetype next = text.indexOf("\n## dateRange");
    ASSERT_GE(start, 0);
    // This also catches a missing heading, for which indexOf returns -1.
    ASSERT_GT(next, start);
    const QStringList lines = text.mid(start, next - start).split('\n');
    // Seven parts: the heading, five group lines, and an empty string from the line break that
    // ends the last group. The size has to be certain before lines are read by index.
    ASSERT_EQ(lines.size(), 7);
    const char *groups[] = {"Training: ", "Sleep: ", "Activity: ", "Stress/Recovery: ", "Body: "};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(QLatin1String(groups[i])))
            << lines[i + 1].toStdString();
    EXPECT_EQ(lines[6], "");
    // The whole line is compared, so a second key in the Body group fails here.
    EXPECT_EQ(lines[5], "Body: body.weight");
    for (const char *key : {"training.polar_cardio_load",
                            "sleep.light_sleep_duration",
                            "activity.distance_in_meters",
                            "wellness.readiness_score"})
        EXPECT_TRUE(lines.join('\n').contains(QLatin1String(key))) << key;
}

TEST(BuiltInPromptTexts, LiteralsTheModelMustCopyExactly)
{
    struct Case
    {
        PromptText text;
        const char *literal;
    };

    // The quotes and backticks inside these strings belong to what is searched for, and case
    // counts. The check is only that a literal occurs somewhere in its text, not where or how
    // often.
    const Case cases[] = {
        {PromptText::core, "`list_metrics`"},
        {PromptText::core, "\"no data\""},
        {PromptText::toolCalling,
         "| in YYYY, for year YYYY, year YYYY | {\"start\": \"YYYY-01-01\", "
         "\"end\": \"YYYY-12-31\"}"},
        {PromptText::toolCalling,
         "{\"metric\": \"training.type\", \"comparison\": \"=\", "
         "\"values\": [\"running\"]}"},
        {PromptText::toolCalling, "\"training.sport\""},
        {PromptText::toolCalling, "\"previousYearPastRolling6Months\""},
        {PromptText::toolCalling, "\"customDynamicFromCurrentDate\""},
        {PromptText::queryRules, "\"get_planned_sessions\""},
        {PromptText::queryRules, "\"@@widget[id] { ...TavroloWidgetSpecV2... }\""},
        {PromptText::queryRules, "\"tavrolo_widget\""},
        {PromptText::widgetEmbed, "\"presentation.periodOverPeriodComparison\""},
        {PromptText::widgetEmbed, "\"data.metrics[].key\""},
        {PromptText::entityEmbed, "\"@@sleep[YYYY-MM-DD|oura]\""},
        {PromptText::entityEmbed, "\"@@activity[YYYY-MM-DD]\""},
        {PromptText::entityEmbed, "\"@@training_session[id]\""},
        {PromptText::widgetAttachment, "\"<user_attached_context>\""},
        {PromptText::runCodeGuide, "Map.putIfAbsent"},
        {PromptText::runCodeGuide, "emit_visualization()"},
        {PromptText::runCodeGuide, "{ success, result, logs, errors, visualizations }"},
        {PromptText::planning, "`todo_write`"},
        {PromptText::planning, "`todo_read`"},
        {PromptText::runCodeTagAddon, "alreadyExisted"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(builtInPromptText(c.text).contains(QString::fromUtf8(c.literal))) << c.literal;
}

TEST(BuiltInPromptTexts, CanonicalWidgetExampleIsAWholeVersionTwoWidget)
{
    // The example is found by its marker and parsed as JSON, so it must remain valid and stay on a
    // single line.
    const QString &text = builtInPromptText(PromptText::widgetEmbed);
    const QString marker = QStringLiteral("@@widget[sleep_yoy] ");
    const qsizetype at = text.indexOf(marker);
    ASSERT_GE(at, 0);
    // Takes the rest of the marker's line; the JSON ends where the line does.
    const QString line = text.mid(at + marker.size()).section('\n', 0, 0);
    const auto widget = nlohmann::ordered_json::parse(line.toStdString());
    EXPECT_EQ(widget["version"], 2);
    EXPECT_EQ(widget["kind"], "visualization");
    // The extra parentheses keep the commas between the braces from being read as macro arguments.
    // Key order counts in this comparison, as ordered_json compares its entries in sequence.
    EXPECT_EQ(widget["layout"], (nlohmann::ordered_json{{"x", 0}, {"y", 0}, {"w", 5}, {"h", 4}}));
    const auto &metrics = widget["data"]["metrics"];
    // Reading past the end of a const JSON array is undefined, so the sizes are asserted before
    // the entries are read.
    ASSERT_EQ(metrics.size(), 2u);
    EXPECT_EQ(metrics[0]["metric"], "sleep.sleep_score");
    EXPECT_EQ(metrics[1]["timeRange"]["type"], "previousCalendarYear");
    const auto &series = widget["presentation"]["series"];
    ASSERT_EQ(series.size(), 2u);
    // Each series must name the metric at the same position by its key, or the example would show
    // a link that does not hold.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(series[i]["key"], metrics[i]["key"]);
    EXPECT_EQ(series[0]["graphType"], "bar");
    EXPECT_EQ(series[1]["graphType"], "line");
    EXPECT_EQ(widget["presentation"]["periodOverPeriodComparison"], true);
    EXPECT_EQ(widget["timeRange"]["type"], "currentCalendarYear");
}

TEST(BuiltInPromptTexts, IntentRulesOneLineEachByKind)
{
    const std::pair<const char *, const char *> rules[] = {
        {"visualization", "- VISUALIZATION:"},
        {"training_management", "- TRAINING MANAGEMENT:"},
        {"schedule_management", "- SCHEDULE MANAGEMENT:"},
        {"analysis", "- ANALYSIS:"},
    };
    // The builder puts each rule on its own line with a single line break between them, so a break
    // inside a rule would make it look like two.
    for (const auto &[kind, start] : rules) {
        const auto rule = builtInIntentRule(QString::fromLatin1(kind));
        // Has to stop the test on failure, since the rule is dereferenced next.
        ASSERT_TRUE(rule.has_value()) << kind;
        EXPECT_TRUE(rule->startsWith(QLatin1String(start))) << kind;
        EXPECT_FALSE(rule->contains('\n')) << kind;
    }
    // An unknown kind gives no value rather than an empty rule, so a caller must check before
    // using the result.
    EXPECT_FALSE(builtInIntentRule(QStringLiteral("coaching")).has_value());
}
