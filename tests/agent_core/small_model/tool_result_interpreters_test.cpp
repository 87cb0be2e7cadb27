/*
 * Checks which tool results are turned directly into an answer text, and the exact wording of that
 * text. Each check goes through interpret, which parses the result and asks a new registry with
 * the user's message, the call and the earlier messages. The call's id and name tell the prepared
 * steps apart, and the year comparison also takes this year's figures from the history. An empty
 * optional means that there is no ready answer for that result.
 */
#include "agent_core/small_model/tool_result_interpreters.h"

#include "query_tool_names.h"
#include "tests/agent_core/json_text.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::testing::jsonOf;
using tavrolo::testing::QueryToolNames;

namespace {

const QString comparisonMessage = QStringLiteral("compare my running this year vs last year");

ToolResultInterpreterRegistry interpreterRegistry()
{
    return ToolResultInterpreterRegistry(std::make_shared<QueryToolNames>());
}

// The arguments are always an empty object, so only the id and the name can tell the interpreters
// which prepared step a result belongs to.
LLMToolCall preparedCall(const char *id, const char *name)
{
    return LLMToolCall{QString::fromLatin1(id), QString::fromLatin1(name), QStringLiteral("{}")};
}

// The tool name goes into the last field, which is what sets a metric_query result in the history
// apart from those of other tools.
LLMMessage toolMessage(const char *name, const char *content)
{
    return LLMMessage{LLMRole::tool,
                      QString::fromUtf8(content),
                      std::nullopt,
                      QStringLiteral("t"),
                      QString::fromLatin1(name)};
}

// A new registry for each call means that nothing can carry over from one check to the next. The
// history must therefore be passed in whenever an answer needs earlier figures.
std::optional<QString> interpret(const QString &message,
                                 const LLMToolCall &call,
                                 const char *result,
                                 const std::vector<LLMMessage> &history = {})
{
    return interpreterRegistry().interpret(message, call, jsonOf(result), history);
}

} // namespace

TEST(ToolResultInterpreters, TemplatesAreAnsweredAfterTheIntervalTemplateOnly)
{
    const QString created = QStringLiteral(
        "Created 3 running templates:\n\n"
        "- Easy Recovery Run: warm-up, easy Zone 1-2 active block, cool-down.\n"
        "- Tempo Run: warm-up, Zone 3 tempo/threshold active block, cool-down.\n"
        "- Speed Intervals: warm-up, Zone 4-5 high-intensity interval block, cool-down.");
    const QString message = QStringLiteral("create a running workout");
    // A result without a status counts as a success, just like an explicit one below. Only the
    // error status keeps the answer back.
    EXPECT_EQ(
        interpret(message, preparedCall("m1_interval_template", "create_training_template"), "{}"),
        created);
    EXPECT_EQ(interpret(message,
                        preparedCall("m1_interval_template", "create_training_template"),
                        R"({"status":"success"})"),
              created);
    // The first two of the three template calls stay silent, so the summary appears once, after
    // the last one.
    for (const char *id : {"m1_easy_template", "m1_tempo_template"})
        EXPECT_FALSE(interpret(message, preparedCall(id, "create_training_template"), "{}")) << id;
    EXPECT_FALSE(interpret(message,
                           preparedCall("m1_interval_template", "create_training_template"),
                           R"({"status":"error"})"));
}

TEST(ToolResultInterpreters, RunningYearsAreComparedInATable)
{
    // This year's figures lie directly under metadata, while last year's sit one level deeper
    // under result, so both shapes have to be read. The later list_sport_types message has
    // metadata too, but must not be taken for this year's figures.
    const std::vector<LLMMessage> history{
        toolMessage("metric_query",
                    R"({"metadata":{"total_sessions":40,"total_distance":420.5,)"
                    R"("total_duration":2400,"avg_pace":5.7}})"),
        toolMessage("list_sport_types", R"({"metadata":{"x":1}})")};
    // avg_pace is left out on purpose: a missing figure is printed as null in its cell and does
    // not suppress the table.
    const char *lastYear = R"({"result":{"metadata":{"total_sessions":35,"total_distance":400,)"
                           R"("total_duration":2200}}})";
    const QString table =
        QStringLiteral("Running year-over-year comparison:\n\n"
                       "| Period | Sessions | Distance | Duration | Avg pace |\n"
                       "| --- | ---: | ---: | ---: | ---: |\n"
                       "| This year | 40 | 420.5 km | 2400 min | 5.7 min/km |\n"
                       "| Last year | 35 | 400 km | 2200 min | null min/km |\n\n");
    // The prepared calls carry the query tool's current name, older models its former one.
    for (const char *tool : {"metric_query", "tavrolo_query"}) {
        SCOPED_TRACE(tool);
        EXPECT_EQ(
            interpret(comparisonMessage, preparedCall("m1_previous_year", tool), lastYear, history),
            table + QStringLiteral("\nDistance change: +20.5 km."));
    }
    // A distance that is not a number is still printed in its cell, but no change can be worked
    // out, so the text ends with the table. If there were no answer, value_or would give an empty
    // string and the check would fail.
    EXPECT_EQ(
        interpret(comparisonMessage,
                  preparedCall("m1_previous_year", "metric_query"),
                  R"({"result":{"metadata":{"total_distance":"n/a"}}})",
                  history)
            .value_or(QString())
            .endsWith(QStringLiteral("| Last year | null | n/a km | null min | null min/km |\n\n")),
        true);
    // A distance alone is enough for this year's side. The change is this year minus last year
    // with its sign and one decimal: 390 - 400 gives -10.0, as 420.5 - 400 gave +20.5 above.
    const std::vector<LLMMessage> shorter{
        toolMessage("metric_query", R"({"metadata":{"total_distance":390}})")};
    EXPECT_TRUE(
        interpret(
            comparisonMessage, preparedCall("m1_previous_year", "metric_query"), lastYear, shorter)
            .value_or(QString())
            .endsWith(QStringLiteral("\nDistance change: -10.0 km.")));

    // Each row changes one thing in the combination that works above, be it the message, the id,
    // the result or the history, so a failing row points to the condition that was lost.
    const struct
    {
        const char *why;
        QString message;
        const char *id;
        const char *result;
        std::vector<LLMMessage> history;
    } silent[] = {
        {"not a comparison",
         QStringLiteral("show my running"),
         "m1_previous_year",
         lastYear,
         history},
        {"this year's query", comparisonMessage, "m1_current_year", lastYear, history},
        {"no figures of this year", comparisonMessage, "m1_previous_year", lastYear, {}},
        {"no figures of last year",
         comparisonMessage,
         "m1_previous_year",
         R"({"result":[]})",
         history},
    };

    for (const auto &c : silent) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(interpret(c.message, preparedCall(c.id, "metric_query"), c.result, c.history));
    }
}

TEST(ToolResultInterpreters, ProgramFiguresArePutIntoWords)
{
    const LLMToolCall runCode = preparedCall("m1", "run_code");
    const QString message = QStringLiteral("calculate my total daily steps");
    // The program's output is nested twice under result, once for the tool's envelope and once for
    // the program's own return value. A pace and a distance lead to the running sentence.
    EXPECT_EQ(interpret(message,
                        runCode,
                        R"({"result":{"result":{"period":"past 14 days","workoutCount":3,)"
                        R"("totalDistanceKm":21.5,"avgPace":5.25}}})"),
              QStringLiteral("For past 14 days: average running pace was 5.25 min/km, total "
                             "distance was 21.5 km, across 3 runs."));
    // Chart lines that are already text are copied as they stand, bars included. Without a title
    // the heading is the general one.
    EXPECT_EQ(
        interpret(message,
                  runCode,
                  R"({"status":"success","result":{"result":{"totalSteps":21000,)"
                  R"("averageSteps":10500,"daysAt10k":1,"chart":["d1: ## 2000","d2: 19000"]}}})"),
        QStringLiteral("Daily steps for the requested period:\n\nd1: ## 2000\nd2: 19000\n\n"
                       "Total: 21000 steps\nAverage: 10500 steps/day\nDays at or above 10k: 1"));
    // Other key names are accepted here, avgSteps and goalMetDays, and the bars are drawn from
    // data. They fit one mark per thousand steps, rounded: 2500 gives three and 12499 gives
    // twelve. Steps that are not a number count as 0, a missing day leaves the label empty, a
    // negative count has no bar, and the bare 7 is skipped. The total is the program's own 14999,
    // not a sum over the rows.
    EXPECT_EQ(
        interpret(message,
                  runCode,
                  R"({"result":{"result":{"title":"Steps","totalSteps":14999,"avgSteps":5000,)"
                  R"("goalMetDays":0,"highestDay":"d2","data":[{"day":"d1","steps":2500.9},)"
                  R"({"date":"d2","steps":12499},{"steps":"x"},{"day":"d4","steps":-1600},7]}}})"),
        QStringLiteral("Steps:\n\nd1 | ### 2500\nd2 | ############ 12499\n |  0\nd4 |  -1600\n\n"
                       "Total: 14999 steps\nAverage: 5000 steps/day\nDays at or above 10k: 0\n"
                       "Highest day: d2"));
    // In turn: a list in place of an object, figures under an error status, an object with only a
    // period, and a result that is plain text.
    for (const char *result :
         {R"({"result":{"result":[1,2]}})",
          R"({"status":"error","result":{"result":{"avgPace":1,"totalDistanceKm":1}}})",
          R"({"result":{"result":{"period":"x"}}})",
          R"({"result":"text"})"}) {
        SCOPED_TRACE(result);
        EXPECT_FALSE(interpret(message, runCode, result));
    }
    // Program figures are read only from a run_code call; the same shape under another tool's name
    // gets no answer.
    EXPECT_FALSE(interpret(message,
                           preparedCall("m1", "metric_query"),
                           R"({"result":{"result":{"avgPace":1,"totalDistanceKm":1}}})"));
}
