/*
 * Runs whole turns of the agent loop against a scripted model and checks what the user sees, what
 * the model is sent next and what is logged. LoopFixture plays the scripted replies in order and
 * keeps the requests, while TurnTranscript collects the events. A tool call is announced by an
 * event, and the turn goes on once completeToolResult has been called with the same id. Tests swap
 * in their own advertiser, prompt or trimmer through LocalAgentSeams. The log hook is global, so
 * CapturedLog has to exist before the turn whose lines it should hold.
 */
#include "local_agent_core/agent_log.h"
#include "local_agent_core/local_agent_loop.h"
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
// lines, and (with the small-model workarounds on) the patterns and interpreters.

namespace {

/// Every line the core logs while it lives.
class CapturedLog
{
public:
    // The hook keeps a pointer to this object, so the object must not move or be copied while it
    // is installed; the deleted copy operations see to that. Of what the hook receives, only level
    // and message are kept.
    CapturedLog()
    {
        setLocalAgentLogHook([this](LocalAgentLogLevel level,
                                    const QString &message,
                                    const std::optional<QString> &,
                                    const std::optional<QString> &) {
            m_lines.push_back({level, message});
        });
    }

    // An empty function takes the hook away, so that nothing logged later writes into the
    // destroyed list.
    ~CapturedLog() { setLocalAgentLogHook({}); }

    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    /// The first line that starts with `prefix`, or an empty text.
    [[nodiscard]] QString
    lineStartingWith(const QString &prefix,
                     LocalAgentLogLevel level = LocalAgentLogLevel::debug) const
    {
        // The level has to match exactly; a warning is not found by a search at the default debug
        // level. As a miss gives an empty text, tests can use isEmpty to prove that a line was or
        // was not logged.
        for (const auto &[lineLevel, message] : m_lines) {
            if (lineLevel == level && message.startsWith(prefix))
                return message;
        }
        return {};
    }

private:
    std::vector<std::pair<LocalAgentLogLevel, QString>> m_lines;
};

// Joins the streamed pieces in order into the answer as the user would read it. An event without a
// piece adds nothing.
QString deltasOf(const TurnTranscript &transcript)
{
    QString text;
    for (const AgentEvent &event : transcript.ofType(Type::assistantTextDelta))
        text += event.delta.value_or(QString());
    return text;
}

// Gives the announced calls in order as "tool#id", for example "list_tags#call_text_0", so one
// comparison covers the tools, their ids and their order.
QStringList announcedOf(const TurnTranscript &transcript)
{
    QStringList calls;
    for (const AgentEvent &event : transcript.ofType(Type::toolInstruction))
        calls.append(event.tool.value_or(QString()) + QLatin1Char('#')
                     + event.toolCallId.value_or(QString()));
    return calls;
}

/// Loads two tools but offers only list_tags this turn.
class OffersListTagsOnly final : public ToolAdvertiser
{
public:
    std::vector<LLMToolDefinition> advertisedTools(const QString &,
                                                   const std::vector<LLMMessage> &) override
    {
        return {listTags()};
    }

    // The first list is what the model is offered, the second what is loaded. metric_query stands
    // only in the second and requires "metrics", so a call without that field shows whether the
    // loop checks a tool it did not offer against the tool's real schema.
    ToolSelection selectTools(const QString &, const std::vector<LLMMessage> &) override
    {
        const LLMToolDefinition metricQuery{
            QStringLiteral("metric_query"),
            QString(),
            ordered_json{{"type", "object"}, {"required", {"metrics"}}}};
        return ToolSelection{{listTags()}, {metricQuery, listTags()}, 2, true};
    }

private:
    // Shared by both methods above, so that they cannot disagree on what is offered.
    static LLMToolDefinition listTags()
    {
        return {QStringLiteral("list_tags"), QString(), ordered_json{{"type", "object"}}};
    }
};

/// A prompt of a fixed estimate, with a trimmer that records the budget it was given.
class EstimatedPrompt final : public PromptSource
{
public:
    // The estimate is set apart from the text, so a test can claim a prompt of 20000 tokens while
    // sending one short sentence.
    explicit EstimatedPrompt(int tokens)
        : m_tokens(tokens)
    {}

    QString systemPrompt(const QString &, const std::vector<LLMToolDefinition> &) override
    {
        return QStringLiteral("You are a coach.");
    }

    SystemPrompt buildSystemPrompt(const SystemPromptRequest &) override
    {
        // Text, token estimate and metadata travel together: the text goes to the model, the
        // estimate sizes the history and the metadata ends up in the log.
        return {QStringLiteral("You are a coach."), m_tokens, QStringLiteral("modules=[core]")};
    }

private:
    int m_tokens;
};

// Hands the history back untouched, so the number of messages sent does not depend on whether it
// was called. The recorded budgets alone tell that: an empty list means that the loop never asked
// for trimming.
class RecordingTrimmer final : public HistoryTrimmer
{
public:
    std::vector<LLMMessage> trim(std::vector<LLMMessage> history, int budget) override
    {
        budgets.push_back(budget);
        return history;
    }

    std::vector<int> budgets;
};

} // namespace

TEST(LocalAgentTurnAids, ToolCallsWrittenAsTextRunAndTheirMarkupStaysOutOfTheAnswer)
{
    const CapturedLog log;
    // The first reply holds a call only as text, without an id, so the loop has to make one up,
    // "call_text_0". The second reply is used once the tool's result has come back.
    LoopFixture fixture({ScriptedLlmProvider::text({QStringLiteral(
                             "Let me look. <tool_call>{\"name\": \"list_tags\"}</tool_call>")}),
                         ScriptedLlmProvider::text({QStringLiteral("You have 2 tags.")})},
                        {QStringLiteral("list_tags")});
    const auto transcript = fixture.run(
        QStringLiteral("list my tags"),
        fixture.answeringWith(ordered_json{{"status", "success"}, {"result", {"a", "b"}}}));
    EXPECT_EQ(announcedOf(*transcript), QStringList{QStringLiteral("list_tags#call_text_0")});
    // "Let me look." is missing as well as the markup: text that came along with a recovered call
    // is not part of the answer.
    EXPECT_EQ(deltasOf(*transcript), QStringLiteral("You have 2 tags."));
    EXPECT_EQ(transcript->types().back(), Type::done);
    EXPECT_FALSE(log.lineStartingWith(QStringLiteral("[LocalAgent] Recovered 1 tool call(s) from "
                                                     "assistant text"))
                     .isEmpty());

    // A call of a tool that is not offered is no call; its markup is still kept from the user.
    const CapturedLog unreadable;
    // The tag is never closed and names a tool outside the offered list. One scripted reply is
    // enough, as the loop ends the turn here instead of asking the model again.
    LoopFixture stray({ScriptedLlmProvider::text(
                          {QStringLiteral("Done. <tool_call>{\"name\": \"delete_everything\"")})},
                      {QStringLiteral("list_tags")});
    const auto answered = stray.run(QStringLiteral("list my tags"));
    EXPECT_TRUE(answered->ofType(Type::toolInstruction).empty());
    // The text before the markup survives, without the space that stood between them.
    EXPECT_EQ(deltasOf(*answered), QStringLiteral("Done."));
    // The level is passed because this line is a warning. Unlike the answer, the log keeps the
    // model's output whole, markup included, so the failed parse can be studied.
    EXPECT_EQ(
        unreadable.lineStartingWith(
            QStringLiteral("[LocalAgent] Assistant text looked like a tool call"),
            LocalAgentLogLevel::warning),
        QStringLiteral("[LocalAgent] Assistant text looked like a tool call but could not be "
                       "parsed. modelOutput=Done. <tool_call>{\"name\": \"delete_everything\""));
}

TEST(LocalAgentTurnAids, TheValidatorsErrorGoesBackToTheModelForRepair)
{
    // The arguments are valid JSON, but "body" is no known metric domain. The call is therefore
    // refused on its content, before any tool is announced as failed or answered by this test.
    LoopFixture fixture(
        {ScriptedLlmProvider::toolCall(QStringLiteral("c1"),
                                       QStringLiteral("tavrolo_query"),
                                       QStringLiteral(R"({"metrics":["body.weight"]})")),
         ScriptedLlmProvider::text({QStringLiteral("Sorry.")})},
        {QStringLiteral("tavrolo_query")});
    const auto transcript = fixture.run(QStringLiteral("my weight"));
    const auto refused = transcript->ofType(Type::schemaValidation);
    // Exactly one refusal is needed before its message is read; front() on an empty list would be
    // undefined.
    ASSERT_EQ(refused.size(), 1u);
    const QString error = QStringLiteral(
        "ERROR: Unknown metric domain \"body\" in \"body.weight\".\nSUGGESTION: Use a known domain "
        "(sleep, training, activity, etc.) or prefix custom metrics with \"custom.\".");
    EXPECT_EQ(refused.front().message, error);
    ASSERT_EQ(fixture.provider->requests().size(), 2u);
    // The repair message wraps the validator's text, suggestion included, between the tool's name
    // and the expected schema. The model gets the same wording as the event carried, so both are
    // compared with one string.
    EXPECT_EQ(
        fixture.provider->requests()[1].messages.back().content,
        QStringLiteral("Your tool call(s) were invalid:\nInvalid arguments for tavrolo_query: ")
            + error
            + QStringLiteral(". Expected schema: {}. Please try again with correct "
                             "arguments."));
}

TEST(LocalAgentTurnAids, ToolResultsReachTheModelCompactedAndTheLogSummarised)
{
    // Distances run from 0 to 25 over 26 rows, which is where the expected row count of 26 and
    // maximum of 25 below come from.
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < 26; ++i)
        rows.push_back({{"date", "2025-02-" + std::to_string(i + 1)}, {"distance", i}});
    const CapturedLog log;
    LoopFixture fixture({ScriptedLlmProvider::toolCall(QStringLiteral("c1"),
                                                       QStringLiteral("metric_query"),
                                                       QStringLiteral(R"({"metrics":["a.b"]})")),
                         ScriptedLlmProvider::toolCall(QStringLiteral("c2"),
                                                       QStringLiteral("run_code"),
                                                       QStringLiteral(R"({"code":"x"})")),
                         ScriptedLlmProvider::text({QStringLiteral("Done.")})},
                        {QStringLiteral("metric_query"), QStringLiteral("run_code")});
    auto transcript = std::make_shared<TurnTranscript>();
    // The two tools need different answers, one a success and one an error, so the handler chooses
    // by tool name. It answers from within the event and captures the fixture and rows by
    // reference, so both must outlive the turn.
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
    fixture.run(QStringLiteral("distance"), transcript);
    ASSERT_EQ(fixture.provider->requests().size(), 3u);
    const auto &messages = fixture.provider->requests()[2].messages;
    // The third request ends with the metric_query result, the assistant's run_code call and the
    // run_code result. The first of these is therefore third from the end and the last is back().
    const ordered_json queried = ordered_json::parse(
        messages[messages.size() - 3].content.value_or(QString()).toStdString());
    // The model gets a row count and statistics per field with the result, so it can state a
    // maximum without going through the rows.
    EXPECT_EQ(queried["rowCount"], 26);
    EXPECT_EQ(queried["fieldStats"]["distance"]["max"], 25);
    const ordered_json failed =
        ordered_json::parse(messages.back().content.value_or(QString()).toStdString());
    EXPECT_EQ(failed["error"], "TypeError");
    // A failed result keeps its own error and gains an instruction to retry beside it.
    EXPECT_TRUE(failed.contains("retry_instruction"));
    // The log names only the size of the result, here a length of 26, not the rows; a large result
    // therefore does not fill the log.
    EXPECT_EQ(log.lineStartingWith(QStringLiteral("[LocalAgent] Tool result for metric_query")),
              QStringLiteral("[LocalAgent] Tool result for metric_query: status=success, "
                             "summary={\"status\":\"success\",\"result\":{\"length\":26}}"));
}

TEST(LocalAgentTurnAids, ALoadedToolTheTurnDidNotOfferIsValidatedAgainstItsOwnSchema)
{
    const CapturedLog log;
    LocalAgentSeams seams;
    // Replaces the default choice of tools, so that metric_query is loaded for the turn without
    // being offered.
    seams.advertiser = std::make_shared<OffersListTagsOnly>();
    LoopFixture fixture({ScriptedLlmProvider::toolCall(QStringLiteral("c1"),
                                                       QStringLiteral("metric_query"),
                                                       QStringLiteral("{}")),
                         ScriptedLlmProvider::text({QStringLiteral("Sorry.")})},
                        {QStringLiteral("metric_query"), QStringLiteral("list_tags")},
                        false,
                        seams);
    const auto transcript = fixture.run(QStringLiteral("how far did I run"));
    const auto refused = transcript->ofType(Type::schemaValidation);
    ASSERT_EQ(refused.size(), 1u);
    // The refusal names the missing field, which proves that the loaded schema was used: an
    // unknown tool has no required fields to report.
    EXPECT_EQ(refused.front().message, QStringLiteral("Missing required field: metrics"));
    EXPECT_EQ(refused.front().data.value_or(ordered_json())["schema_description"],
              "{required: metrics}");
    // Both tools are counted as loaded, but only list_tags appears after the arrow. The line is
    // compared whole, so a change to its format must be made here too.
    EXPECT_EQ(log.lineStartingWith(QStringLiteral("[LocalAgent] Tool selection:")),
              QStringLiteral("[LocalAgent] Tool selection: msg=\"how far did I run\" mcpTools=2 "
                             "bm25Selected=2 intent=true → advertised=1 [list_tags]"));
    EXPECT_FALSE(log.lineStartingWith(QStringLiteral("[LocalAgent] Tool call metric_query was not "
                                                     "advertised this turn but is registered; "
                                                     "validating permissively"))
                     .isEmpty());
    // An offered tool must not lead to the line about unadvertised calls.
    EXPECT_TRUE(
        log.lineStartingWith(QStringLiteral("[LocalAgent] Tool call list_tags was not")).isEmpty());
}

TEST(LocalAgentTurnAids, ThePromptsEstimateSizesTheHistoryAndItsMetadataIsLogged)
{
    const std::vector<LLMMessage> history{
        LLMMessage{LLMRole::user, QStringLiteral("earlier"), {}, {}, {}},
        LLMMessage{LLMRole::assistant, QStringLiteral("reply"), {}, {}, {}}};

    // The budget is 16384 less the estimate less 500, so an estimate of 1000 leaves 14884. An
    // estimate of 15884 leaves exactly 0 and 20000 leaves less than nothing; in both cases the
    // trimmer is not called, rather than given a budget it could not meet.
    const struct
    {
        int estimate;
        std::vector<int> budgets; // none: the history stays untrimmed
    } cases[] = {{1000, {16384 - 1000 - 500}}, {16384 - 500, {}}, {20000, {}}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.estimate);
        // A new log, trimmer and fixture for each case, as a line or budget left from the case
        // before would be found first.
        const CapturedLog log;
        auto trimmer = std::make_shared<RecordingTrimmer>();
        LocalAgentSeams seams;
        seams.prompt = std::make_shared<EstimatedPrompt>(c.estimate);
        seams.trimmer = trimmer;
        LoopFixture fixture({ScriptedLlmProvider::text({QStringLiteral("Hi.")})}, {}, false, seams);
        TurnRequest request;
        request.userMessage = QStringLiteral("Hello");
        request.history = history;
        // The turn is started directly because the request carries an earlier history besides the
        // new message.
        tavrolo::testing::runTurn(fixture.loop->startTurn(std::move(request)));
        EXPECT_EQ(trimmer->budgets, c.budgets);
        EXPECT_EQ(fixture.provider->requests().front().messages.front().content,
                  QStringLiteral("You are a coach."));
        // The system prompt, two earlier messages and the new one make four. The count is the same
        // where no budget was left, so the history is then sent whole, not dropped.
        EXPECT_EQ(fixture.provider->requests().front().messages.size(), 4u);
        EXPECT_EQ(log.lineStartingWith(QStringLiteral("[LocalAgent] System prompt metadata: ")),
                  QStringLiteral("[LocalAgent] System prompt metadata: modules=[core]"));
    }
}

TEST(LocalAgentTurnAids, RunningYearComparisonIsAnsweredFromThePreparedQueries)
{
    const auto modelCall =
        ScriptedLlmProvider::toolCall(QStringLiteral("m1"),
                                      QStringLiteral("metric_query"),
                                      QStringLiteral(R"({"metrics":["training.distance"]})"));
    const QStringList tools{QStringLiteral("metric_query"), QStringLiteral("list_sport_types")};
    // Builds a transcript that answers each call at once. Ids ending in "_current_year" get a
    // distance of 420 and others 400, including the sport type query and the model's own call. The
    // handler refers to the fixture, which must still exist when the turn runs.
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
    // The second reply must never be used. It is there so that a needless further request would
    // show up in the answer and in the request count.
    LoopFixture aided(
        {modelCall, ScriptedLlmProvider::text({QStringLiteral("unused")})}, tools, false, seams);
    const auto transcript = aided.run(message, answer(aided));
    // The model's single call is replaced by three, with ids formed from its own "m1" and a
    // suffix. Those suffixes are what the answering handler goes by.
    EXPECT_EQ(announcedOf(*transcript),
              (QStringList{QStringLiteral("list_sport_types#m1_sport_types"),
                           QStringLiteral("metric_query#m1_current_year"),
                           QStringLiteral("metric_query#m1_previous_year")}));
    EXPECT_TRUE(
        deltasOf(*transcript).startsWith(QStringLiteral("Running year-over-year comparison:")));
    // 420 less 400 gives +20.0, so the sign shows that last year is subtracted from this year.
    EXPECT_TRUE(deltasOf(*transcript).endsWith(QStringLiteral("Distance change: +20.0 km.")));
    EXPECT_EQ(aided.provider->requests().size(), 1u);
    EXPECT_EQ(transcript->types().back(), Type::done);

    // Without the workarounds the model's own call runs and the model words the result.
    LoopFixture plain(
        {modelCall, ScriptedLlmProvider::text({QStringLiteral("More than last year.")})},
        tools,
        false,
        seams,
        false);
    // The same message, tools and seams as before are used, so the difference in outcome comes
    // from the switch alone.
    const auto unaided = plain.run(message, answer(plain));
    EXPECT_EQ(announcedOf(*unaided), QStringList{QStringLiteral("metric_query#m1")});
    EXPECT_EQ(deltasOf(*unaided), QStringLiteral("More than last year."));
}

TEST(LocalAgentTurnAids, AStepTotalRunsTheBuiltInProgramAndIsAnsweredInWords)
{
    // One scripted reply is enough although a tool runs: the final answer is put together by the
    // loop, without a second request to the model.
    LoopFixture fixture(
        {ScriptedLlmProvider::toolCall(QStringLiteral("m1"),
                                       QStringLiteral("metric_query"),
                                       QStringLiteral(R"({"metrics":["activity.steps"]})"))},
        {QStringLiteral("metric_query"), QStringLiteral("run_code")});
    // The result is nested twice: the outer status belongs to the tool call, the inner success to
    // the program it ran, and the totals lie below that. The numbers are canned; no program is run
    // here.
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
    ASSERT_EQ(announced.size(), 1u);
    // The model asked for metric_query, but run_code is announced in its place, with a program
    // that reads the metric the model had named.
    EXPECT_EQ(announced.front().tool, QStringLiteral("run_code"));
    EXPECT_EQ(announced.front().arguments.value_or(ordered_json())["mode"], "data");
    EXPECT_NE(announced.front().arguments.value_or(ordered_json())["code"].get<std::string>().find(
                  "activity.steps"),
              std::string::npos);
    // The chart lines come first, then the totals, each taken from the canned result. The
    // comparison covers the whole text, blank lines included.
    EXPECT_EQ(
        deltasOf(*transcript),
        QStringLiteral("Daily steps for past 7 days:\n\n2025-03-01: ############ 12000\n\n"
                       "Total: 12000 steps\nAverage: 12000 steps/day\nDays at or above 10k: 1"));
}
