/*
 * Checks how one tool call from a model is replaced by prepared calls when the user's message fits
 * a pattern. Each test builds a registry over QueryToolNames, so tavrolo_query and metric_query
 * count as the same tool, and hands normalize a message with a call. An empty optional means that
 * the model's call stays as it is. The first test fixes which calls come back and in what order,
 * the second which arguments they carry.
 */
#include "agent_core/small_model/tool_call_patterns.h"

#include "agent_core/small_model/built_in_programs.h"
#include "query_tool_names.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::testing::QueryToolNames;

namespace {

ToolCallPatternRegistry patternRegistry()
{
    return ToolCallPatternRegistry(std::make_shared<QueryToolNames>());
}

// The id m1 matters because prepared ids are built on it, as in m1_easy_template. The arguments
// are always an empty object, so any arguments found in a result were put there by the pattern.
LLMToolCall modelCall(const char *name)
{
    return LLMToolCall{QStringLiteral("m1"), QString::fromLatin1(name), QStringLiteral("{}")};
}

// Joins name and id as name#id so that one list comparison covers both, and the order too. An
// empty optional and an empty vector both give an empty list, which is why the caller checks
// has_value separately.
QStringList idsOf(const std::optional<std::vector<LLMToolCall>> &calls)
{
    QStringList ids;
    for (const LLMToolCall &call : calls.value_or(std::vector<LLMToolCall>{}))
        ids.append(call.name + QLatin1Char('#') + call.id);
    return ids;
}

} // namespace

TEST(ToolCallPatterns, MatchingRequestsGetTheirPreparedCalls)
{
    const QStringList comparison{QStringLiteral("list_sport_types#m1_sport_types"),
                                 QStringLiteral("metric_query#m1_current_year"),
                                 QStringLiteral("metric_query#m1_previous_year")};
    const QStringList templates{QStringLiteral("create_training_template#m1_easy_template"),
                                QStringLiteral("create_training_template#m1_tempo_template"),
                                QStringLiteral("create_training_template#m1_interval_template")};
    // A single replacement keeps the model's own id, without a suffix.
    const QStringList runCode{QStringLiteral("run_code#m1")};

    const struct
    {
        const char *message;
        const char *tool;
        QStringList calls; // empty: the call stays
    } cases[] = {
        {"Compare my RUNNING this year vs last year", "metric_query", comparison},
        {"compare my running this years vs last years", "tavrolo_query", comparison},
        {"compare my cycling this year vs last year", "metric_query", {}},
        {"compare my running this year vs last year", "list_metrics", {}},
        {"create a running workout", "metric_query", templates},
        {"build me a run session", "tavrolo_query", templates},
        {"create a running chart workout", "metric_query", {}},
        {"create a cycling workout", "metric_query", {}},
        {"what did I eat at brunch", "create_training_template", templates},
        {"make a swim template", "create_training_template", {}},
        {"calculate my total daily steps", "metric_query", runCode},
        {"Calculate average running pace", "metric_query", runCode},
        {"calculate my steps", "metric_query", {}},
        {"what is my average pace", "metric_query", {}},
        {"calculate the total distance", "run_code", {}},
    };

    // One registry serves all rows, so a row must not depend on what an earlier one matched.
    ToolCallPatternRegistry patterns = patternRegistry();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.message) + " / " + c.tool);
        const auto calls = patterns.normalize(QString::fromLatin1(c.message), modelCall(c.tool));
        EXPECT_EQ(calls.has_value(), !c.calls.isEmpty());
        EXPECT_EQ(idsOf(calls), c.calls);
    }
}

TEST(ToolCallPatterns, PreparedCallsCarryTheirArguments)
{
    ToolCallPatternRegistry patterns = patternRegistry();
    const auto comparison = patterns.normalize(
        QStringLiteral("compare my running this year vs last year"), modelCall("metric_query"));
    // A fatal check, since the lines below dereference the optional and index into it.
    ASSERT_TRUE(comparison && comparison->size() == 3);
    EXPECT_EQ((*comparison)[0].arguments, QStringLiteral("{}"));
    // Compared as text, so key order and spacing count as well as values. The two year queries
    // differ only in the range type that replaces %1.
    const QString yearQuery = QStringLiteral(
        R"({"dateRange":{"type":"%1"},"metrics":["training.distance","training.duration",)"
        R"("training.pace_average","training.hr_average","training.type"],"filters":[{"metric":)"
        R"("training.type","comparison":"=","values":["running"]}]})");
    EXPECT_EQ((*comparison)[1].arguments, yearQuery.arg(QStringLiteral("currentCalendarYear")));
    EXPECT_EQ((*comparison)[2].arguments, yearQuery.arg(QStringLiteral("previousCalendarYear")));

    const auto templates =
        patterns.normalize(QStringLiteral("create a running workout"), modelCall("metric_query"));
    ASSERT_TRUE(templates && templates->size() == 3);
    EXPECT_EQ(
        (*templates)[1].arguments,
        QStringLiteral(R"({"title":"Tempo Run","workoutType":"run","structure":[)"
                       R"({"name":"Warm up","durationMinutes":10,"intensityClass":"warmUp",)"
                       R"("intensityTarget":"easy Zone 1-2"},{"name":"Tempo Run",)"
                       R"("durationMinutes":25,"intensityClass":"active","intensityTarget":)"
                       R"("Zone 3 tempo / threshold"},{"name":"Cool down","durationMinutes":10,)"
                       R"("intensityClass":"coolDown","intensityTarget":"easy Zone 1"}]})"));
    // Parsed instead of compared as text, so only the title and the middle block of the interval
    // template are pinned here.
    const ordered_json intervals = ordered_json::parse((*templates)[2].arguments.toStdString());
    EXPECT_EQ(intervals["title"], "Speed Intervals");
    EXPECT_EQ(intervals["structure"][1]["intensityTarget"], "Zone 4-5 high intensity");

    const auto steps = patterns.normalize(QStringLiteral("calculate my total daily steps"),
                                          modelCall("metric_query"));
    ASSERT_TRUE(steps && steps->size() == 1);
    // ordered_json keeps insertion order, so the expected text has mode before code, and dump
    // escapes the program's line breaks and quotes.
    EXPECT_EQ(
        steps->front().arguments,
        QString::fromStdString(
            ordered_json{{"mode", "data"}, {"code", dailyStepsProgram.toStdString()}}.dump()));
    const auto pace = patterns.normalize(QStringLiteral("calculate average running pace"),
                                         modelCall("metric_query"));
    ASSERT_TRUE(pace && pace->size() == 1);
    EXPECT_EQ(ordered_json::parse(pace->front().arguments.toStdString())["code"],
              runningPaceProgram.toStdString());
}
