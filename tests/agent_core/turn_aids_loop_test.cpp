/*
 * Runs whole turns of the local agent loop with its default aids and checks them from outside.
 * Each test scripts the model's replies in a LoopFixture, answers the announced tool calls, and
 * then reads three places: the events in the transcript, the requests the provider received, and
 * the captured log lines. Results are supplied when a toolInstruction event arrives, and the loop
 * uses them to go on to its next request or its answer. The scripted replies are used in order, so
 * the number of requests shows whether the model was asked again.
 */
#include "agent_core/agent_log.h"
#include "agent_core/local_agent_loop.h"
#include "loop_fixture.h"
#include "small_model/query_tool_names.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::testing::LoopFixture;
using tavrolo::testing::QueryToolNames;
using tavrolo::testing::ScriptedLlmProvider;
using tavrolo::testing::TurnTranscript;
using Type = AgentEventType;

// The loop with the default aids in place: text recovery, validation, result shaping, the log
// lines, and (with the small-model workarounds on) the patterns and interpreters. The calls
// carry what the tool catalogue's schemas require, and the messages the words its routing
// offers them for.

namespace {

/// Every line the core logs while it lives.
class CapturedLog
{
public:
    // The hook holds a pointer to this object, so the object has to stay at one address and remain
    // alive while the hook is set.
    CapturedLog()
    {
        setLocalAgentLogHook([this](LocalAgentLogLevel level,
                                    const QString &message,
                                    const std::optional<QString> &,
                                    const std::optional<QString> &) {
            m_lines.push_back({level, message});
        });
    }

    // Takes the hook away before m_lines is destroyed, so a later log line cannot write to a dead
    // object.
    ~CapturedLog() { setLocalAgentLogHook({}); }

    // A copy would receive no lines, since the hook points at the first object, and destroying the
    // copy would remove that object's hook.
    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    /// The first line that starts with `prefix`, or an empty text.
    [[nodiscard]] QString
    lineStartingWith(const QString &prefix,
                     LocalAgentLogLevel level = LocalAgentLogLevel::debug) const
    {
        // The level has to match exactly. A warning is not found under the default of debug, so a
        // test looking for one must pass the level.
        for (const auto &[lineLevel, message] : m_lines) {
            if (lineLevel == level && message.startsWith(prefix))
                return message;
        }
        return {};
    }

private:
    std::vector<std::pair<LocalAgentLogLevel, QString>> m_lines;
};

// Joins the streamed pieces into the answer as the user sees it, so the tests do not depend on how
// the text was split.
QString deltasOf(const TurnTranscript &transcript)
{
    QString text;
    for (const AgentEvent &event : transcript.ofType(Type::assistantTextDelta))
        text += event.delta.value_or(QString());
    return text;
}

// Writes each announced call as tool#id, for example metric_query#m1, so one list comparison
// covers the names, the ids and the order.
QStringList announcedOf(const TurnTranscript &transcript)
{
    QStringList calls;
    for (const AgentEvent &event : transcript.ofType(Type::toolInstruction))
        calls.append(event.tool.value_or(QString()) + QLatin1Char('#')
                     + event.toolCallId.value_or(QString()));
    return calls;
}

} // namespace

TEST(LocalAgentTurnAids, ToolCallsWrittenAsTextRunAndTheirMarkupStaysOutOfTheAnswer)
{
    // Created before the fixture so that it catches lines from the start of the turn and is
    // destroyed after the loop.
    const CapturedLog log;
    LoopFixture fixture(
        {ScriptedLlmProvider::text({QStringLiteral(
             "Let me look. <tool_call>{\"name\": \"metric_query\", \"arguments\": {\"metrics\": "
             "[\"sleep.duration\"], \"dateRange\": {\"type\": "
             "\"pastRolling7Days\"}}}</tool_call>")}),
         ScriptedLlmProvider::text({QStringLiteral("You slept 7 hours a night.")})},
        {QStringLiteral("metric_query")});
    const auto transcript = fixture.run(
        QStringLiteral("my sleep this week"),
        fixture.answeringWith(ordered_json{{"status", "success"}, {"result", {{"rows", 7}}}}));
    // A call found in text has no id from the model, so the loop makes one up; the result is
    // matched to the call by it.
    EXPECT_EQ(announcedOf(*transcript), QStringList{QStringLiteral("metric_query#call_text_0")});
    // The words before the markup are missing too: a reply that turns out to be a tool call adds
    // nothing to the answer, so "Let me look." is not shown.
    EXPECT_EQ(deltasOf(*transcript), QStringLiteral("You slept 7 hours a night."));
    EXPECT_EQ(transcript->types().back(), Type::done);
    EXPECT_FALSE(log.lineStartingWith(QStringLiteral("[LocalAgent] Recovered 1 tool call(s) from "
                                                     "assistant text"))
                     .isEmpty());

    // A call of a tool that is not offered is no call; its markup is still kept from the user.
    const CapturedLog unreadable;
    // The call is cut off before its end and names a tool that is not offered. No call is
    // announced, so the turn needs no tool answer and ends with the remaining text.
    LoopFixture stray({ScriptedLlmProvider::text(
                          {QStringLiteral("Done. <tool_call>{\"name\": \"delete_everything\"")})},
                      {QStringLiteral("metric_query")});
    const auto answered = stray.run(QStringLiteral("my sleep this week"));
    EXPECT_TRUE(answered->ofType(Type::toolInstruction).empty());
    EXPECT_EQ(deltasOf(*answered), QStringLiteral("Done."));
    // The log keeps the model's full output, markup included, while the user sees just "Done.", so
    // the cause can still be found there.
    EXPECT_EQ(
        unreadable.lineStartingWith(
            QStringLiteral("[LocalAgent] Assistant text looked like a tool call"),
            LocalAgentLogLevel::warning),
        QStringLiteral("[LocalAgent] Assistant text looked like a tool call but could not be "
                       "parsed. modelOutput=Done. <tool_call>{\"name\": \"delete_everything\""));
}

TEST(LocalAgentTurnAids, TheValidatorsErrorGoesBackToTheModelForRepair)
{
    LoopFixture fixture(
        {ScriptedLlmProvider::toolCall(QStringLiteral("c1"),
                                       QStringLiteral("tavrolo_query"),
                                       QStringLiteral(R"({"metrics":["body.weight"]})")),
         ScriptedLlmProvider::text({QStringLiteral("Sorry.")})},
        {QStringLiteral("metric_query"), QStringLiteral("tavrolo_query")});
    const auto transcript = fixture.run(QStringLiteral("my weight this week"));
    // The refusal is announced as an event and also sent to the model; the same error text is
    // checked in both places.
    const auto refused = transcript->ofType(Type::schemaValidation);
    ASSERT_EQ(refused.size(), 1u);
    const QString error = QStringLiteral(
        "ERROR: Unknown metric domain \"body\" in \"body.weight\".\nSUGGESTION: Use a known domain "
        "(sleep, training, activity, etc.) or prefix custom metrics with \"custom.\".");
    EXPECT_EQ(refused.front().message, error);
    ASSERT_EQ(fixture.provider->requests().size(), 2u);
    // Index 1 is the second request, made after the refusal. Its last message holds the repair
    // text: the error, the expected schema and the request to try again.
    const QString repair =
        fixture.provider->requests()[1].messages.back().content.value_or(QString());
    EXPECT_TRUE(repair.startsWith(
        QStringLiteral("Your tool call(s) were invalid:\nInvalid arguments for tavrolo_query: ")
        + error + QStringLiteral(". Expected schema: ")))
        << repair.toStdString();
    EXPECT_TRUE(repair.endsWith(QStringLiteral(". Please try again with correct arguments.")));
}

TEST(LocalAgentTurnAids, ToolResultsReachTheModelCompactedAndTheLogSummarised)
{
    // 26 rows is the shortest list that is turned into statistics, with distance running from 0 to
    // 25.
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < 26; ++i)
        rows.push_back({{"date", "2025-02-" + std::to_string(i + 1)}, {"distance", i}});
    const CapturedLog log;
    LoopFixture fixture({ScriptedLlmProvider::toolCall(
                             QStringLiteral("c1"),
                             QStringLiteral("metric_query"),
                             QStringLiteral(R"({"metrics":["training.distance"],)"
                                            R"("dateRange":{"type":"pastRolling7Days"}})")),
                         ScriptedLlmProvider::toolCall(QStringLiteral("c2"),
                                                       QStringLiteral("run_code"),
                                                       QStringLiteral(R"({"code":"x"})")),
                         ScriptedLlmProvider::text({QStringLiteral("Done.")})},
                        {QStringLiteral("metric_query"), QStringLiteral("run_code")});
    auto transcript = std::make_shared<TurnTranscript>();
    // Completes each call from inside the event that announces it. Both captured references stay
    // valid because the fixture and the rows outlive the run. The query succeeds and run_code
    // fails, so one turn covers both ways of shaping a result.
    transcript->onEvent = [&fixture, &rows](const AgentEvent &event) {
        if (event.type != Type::toolInstruction)
            return;
        if (event.tool == QStringLiteral("metric_query"))
            fixture.loop->completeToolResult(*event.toolCallId,
                                             {{"status", "success"}, {"result", rows}});
        else
            fixture.loop->completeToolResult(*event.toolCallId,
                                             {{"status", "error"}, {"error", "TypeError"}});
    };
    fixture.run(QStringLiteral("distance this week"), transcript);
    // One request for the query, one for run_code and one for the closing text; the third contains
    // both results.
    ASSERT_EQ(fixture.provider->requests().size(), 3u);
    const auto &messages = fixture.provider->requests()[2].messages;
    // The last message is the run_code result and the third from the end is the query's. Counting
    // from the end keeps the check independent of how many messages come before.
    const ordered_json queried = ordered_json::parse(
        messages[messages.size() - 3].content.value_or(QString()).toStdString());
    EXPECT_EQ(queried["rowCount"], 26);
    EXPECT_EQ(queried["fieldStats"]["distance"]["max"], 25);
    const ordered_json failed =
        ordered_json::parse(messages.back().content.value_or(QString()).toStdString());
    EXPECT_EQ(failed["error"], "TypeError");
    EXPECT_TRUE(failed.contains("retry_instruction"));
    // The summary is made from the result as the tool gave it: it shows a list of length 26, not
    // the rowCount and fieldStats the model receives.
    EXPECT_EQ(log.lineStartingWith(QStringLiteral("[LocalAgent] Tool result for metric_query")),
              QStringLiteral("[LocalAgent] Tool result for metric_query: status=success, "
                             "summary={\"status\":\"success\",\"result\":{\"length\":26}}"));
}

TEST(LocalAgentTurnAids, RunningYearComparisonIsAnsweredFromThePreparedQueries)
{
    const auto modelCall = ScriptedLlmProvider::toolCall(
        QStringLiteral("m1"),
        QStringLiteral("metric_query"),
        QStringLiteral(R"({"metrics":["training.distance"],)"
                       R"("dateRange":{"type":"currentCalendarYear"}})"));
    const QStringList tools{QStringLiteral("metric_query"), QStringLiteral("list_sport_types")};
    // Builds a transcript that answers calls for the given fixture, which is captured by reference
    // and so must outlive the run. The id's suffix decides the distance: _current_year gets 420
    // and any other call 400, including the sport type lookup and the model's own m1.
    const auto answer = [](LoopFixture &fixture) {
        auto transcript = std::make_shared<TurnTranscript>();
        transcript->onEvent = [&fixture](const AgentEvent &event) {
            if (event.type != Type::toolInstruction)
                return;
            const bool thisYear = event.toolCallId->endsWith(QStringLiteral("_current_year"));
            const int distance = thisYear ? 420 : 400;
            fixture.loop->completeToolResult(*event.toolCallId,
                                             {{"status", "success"},
                                              {"result",
                                               {{"metadata",
                                                 {{"total_sessions", 40},
                                                  {"total_distance", distance},
                                                  {"total_duration", 2400},
                                                  {"avg_pace", 5.5}}}}}});
        };
        return transcript;
    };
    const QString message = QStringLiteral("compare my running this year vs last year");

    LocalAgentSeams seams;
    seams.names = std::make_shared<QueryToolNames>();
    // The second scripted reply should stay unused. If the loop asked the model to word the
    // answer, that text would appear and the checks below would fail.
    LoopFixture aided(
        {modelCall, ScriptedLlmProvider::text({QStringLiteral("unused")})}, tools, false, seams);
    const auto transcript = aided.run(message, answer(aided));
    // One call from the model becomes three, and their ids are built from its id m1, which is what
    // the answering function's suffix check relies on.
    EXPECT_EQ(announcedOf(*transcript),
              (QStringList{QStringLiteral("list_sport_types#m1_sport_types"),
                           QStringLiteral("metric_query#m1_current_year"),
                           QStringLiteral("metric_query#m1_previous_year")}));
    EXPECT_TRUE(
        deltasOf(*transcript).startsWith(QStringLiteral("Running year-over-year comparison:")));
    // 420 - 400 gives the +20.0 km, so the comparison is computed from the two yearly results.
    EXPECT_TRUE(deltasOf(*transcript).endsWith(QStringLiteral("Distance change: +20.0 km.")));
    // A single request means that the answer was put together without going back to the model.
    EXPECT_EQ(aided.provider->requests().size(), 1u);
    EXPECT_EQ(transcript->types().back(), Type::done);

    // Without the workarounds the model's own call runs and the model words the result.
    LoopFixture plain(
        {modelCall, ScriptedLlmProvider::text({QStringLiteral("More than last year.")})},
        tools,
        false,
        seams,
        false);
    const auto unaided = plain.run(message, answer(plain));
    EXPECT_EQ(announcedOf(*unaided), QStringList{QStringLiteral("metric_query#m1")});
    EXPECT_EQ(deltasOf(*unaided), QStringLiteral("More than last year."));
}

TEST(LocalAgentTurnAids, AStepTotalRunsTheBuiltInProgramAndIsAnsweredInWords)
{
    // There is just one scripted reply and no closing text, so the answer has to come from the
    // loop itself.
    LoopFixture fixture(
        {ScriptedLlmProvider::toolCall(QStringLiteral("m1"),
                                       QStringLiteral("metric_query"),
                                       QStringLiteral(R"({"metrics":["activity.steps"]})"))},
        {QStringLiteral("metric_query"), QStringLiteral("run_code")});
    // The result is nested twice: the outer map is the tool's answer with its status, the next one
    // the run_code envelope with success, and the innermost holds the values the program computed.
    const auto transcript =
        fixture.run(QStringLiteral("calculate my total daily steps"),
                    fixture.answeringWith({{"status", "success"},
                                           {"result",
                                            {{"success", true},
                                             {"result",
                                              {{"period", "past 7 days"},
                                               {"totalSteps", 12000},
                                               {"averageSteps", 12000},
                                               {"daysAt10k", 1},
                                               {"chart", {"2025-03-01: ############ 12000"}}}}}}}));
    const auto announced = transcript->ofType(Type::toolInstruction);
    // The model asked for metric_query, yet the one announced call is run_code, so its call was
    // replaced and not run as well. The size is asserted first because front() needs an element.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.front().tool, QStringLiteral("run_code"));
    EXPECT_EQ(announced.front().arguments.value_or(ordered_json())["mode"], "data");
    // Looks for the metric name in the program instead of comparing the whole text, so the program
    // can change as long as it still reads the steps.
    EXPECT_NE(announced.front().arguments.value_or(ordered_json())["code"].get<std::string>().find(
                  "activity.steps"),
              std::string::npos);
    // Each figure comes from the result as given, and the chart lines stand between the heading
    // and the totals.
    EXPECT_EQ(
        deltasOf(*transcript),
        QStringLiteral("Daily steps for past 7 days:\n\n2025-03-01: ############ 12000\n\n"
                       "Total: 12000 steps\nAverage: 12000 steps/day\nDays at or above 10k: 1"));
}
