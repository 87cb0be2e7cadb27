/*
 * Runs whole turns of the local agent loop against a scripted model and a hand-driven clock, then
 * checks two records: the events a listener received and the requests the provider was sent. A
 * fixture joins the loop, provider and clock, and its run call plays one user message to its end,
 * with tool calls answered by a canned result or by an event hook. Scripted replies are used up in
 * order across the turns of one fixture, so a script must match the number of model requests
 * expected. Tests that need another validator or confirmation rule pass it in through the seams.
 */
#include "agent_core/local_agent_loop.h"

#include "agent_core/agent_log.h"
#include "loop_fixture.h"
#include "runtime/clock.h"
#include "support/fake_tool_host.h"
#include "support/scripted_llm_provider.h"
#include "turn_reader.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::runtime::ManualClock;
using tavrolo::testing::FakeToolHost;
using tavrolo::testing::LoopFixture;
using tavrolo::testing::runTurn;
using tavrolo::testing::ScriptedLlmProvider;
using tavrolo::testing::TurnTranscript;
using Type = AgentEventType;

namespace {

// The model is sent only the inner "result" of this envelope, so a call answered with it shows up
// in the next request as {"rows":3}.
const ordered_json success{{"status", "success"}, {"result", {{"rows", 3}}}};

// Metric queries name their range: the validator holds them to the tool schema's required fields.
const QString weekQuery = QStringLiteral(R"({"dateRange":{"type":"pastRolling7Days"}})");

// Keeps no state and gives the same refusal on each attempt, so the number of attempts seen in a
// test comes from the loop's own limit.
class RefuseEveryCall final : public ToolCallValidator
{
public:
    std::optional<QString> validate(const LLMToolCall &,
                                    const std::optional<ordered_json> &) override
    {
        return QStringLiteral("missing metrics");
    }

    // The loop places this line under its own heading in the repair message. For metric_query it
    // gives "metric_query needs fixing: missing metrics", which the repair test compares word for
    // word.
    QString correctionLine(const LLMToolCall &call,
                           const QString &error,
                           const std::optional<ordered_json> &) override
    {
        return call.name + QStringLiteral(" needs fixing: ") + error;
    }
};

} // namespace

// With no tools on offer the text is passed on piece by piece, so two scripted pieces give two
// delta events. The next test shows the opposite behaviour once tools are offered.
TEST(LocalAgentTurn, AnswerWithoutToolsStreamsEachPiece)
{
    LoopFixture fixture({ScriptedLlmProvider::text({QStringLiteral("Hel"), QStringLiteral("lo")})});
    const auto transcript = fixture.run(QStringLiteral("Hello"));
    EXPECT_EQ(transcript->types(),
              (std::vector<Type>{Type::assistantMessageStart,
                                 Type::assistantTextDelta,
                                 Type::assistantTextDelta,
                                 Type::assistantMessageDone,
                                 Type::done}));
    // Index 0 holds the start event, so the first piece of text sits at 1.
    EXPECT_EQ(transcript->events[1].delta, QStringLiteral("Hel"));
    EXPECT_EQ(transcript->events[2].delta, QStringLiteral("lo"));
    // An ASSERT, because the line below takes element 0 and would read past the end if no request
    // had been made.
    ASSERT_EQ(fixture.provider->requests().size(), 1u);
    const auto &request = fixture.provider->requests()[0];
    // The absence of tools is an empty optional, not an empty list. The token limit depends on it
    // too: 8192 here, 2048 in the request that offers metric_query.
    EXPECT_FALSE(request.tools.has_value());
    EXPECT_EQ(request.options.responseId, QStringLiteral("resp-1"));
    EXPECT_EQ(request.options.maxTokens, 8192);
    // Two messages are the system prompt and the user's text; a fresh loop adds no earlier
    // conversation.
    ASSERT_EQ(request.messages.size(), 2u);
    EXPECT_EQ(request.messages[0].role, LLMRole::system);
    EXPECT_EQ(request.messages[1].content, QStringLiteral("Hello"));
}

// When tools are offered, text is collected and sent as one delta: "A" and "B" arrive as "AB".
TEST(LocalAgentTurn, TextAnswerDespiteToolsComesWholeAndEmptyReplyOnlyFrames)
{
    LoopFixture withTools({ScriptedLlmProvider::text({QStringLiteral("A"), QStringLiteral("B")})},
                          {QStringLiteral("metric_query")});
    const auto whole = withTools.run(QStringLiteral("How did I sleep?"));
    ASSERT_EQ(whole->ofType(Type::assistantTextDelta).size(), 1u);
    EXPECT_EQ(whole->ofType(Type::assistantTextDelta)[0].delta, QStringLiteral("AB"));

    // A reply with no events at all is not a failure. The turn still opens and closes normally,
    // and no empty delta is sent.
    LoopFixture empty({ScriptedLlmProvider::Reply{}});
    EXPECT_EQ(
        empty.run(QStringLiteral("Hi"))->types(),
        (std::vector<Type>{Type::assistantMessageStart, Type::assistantMessageDone, Type::done}));
}

TEST(LocalAgentTurn, ModelThatAlwaysCallsAToolStopsAfterThirtyStepsAndSaysSo)
{
    // One reply is scripted but 30 requests are expected; the trailing true lets that reply serve
    // all of them. Each round repeats the same call with the same arguments and still runs it, so
    // duplicates are dropped within one reply, not across rounds.
    LoopFixture fixture({ScriptedLlmProvider::toolCall(
                            QStringLiteral("c"),
                            QStringLiteral("metric_query"),
                            QStringLiteral(R"({"metrics":["training.distance"],)"
                                           R"("dateRange":{"type":"pastRolling7Days"}})"))},
                        {QStringLiteral("metric_query")},
                        true);
    const auto transcript = fixture.run(QStringLiteral("distance"), fixture.answeringWith(success));
    EXPECT_EQ(fixture.provider->requests().size(), 30u);
    EXPECT_EQ(transcript->ofType(Type::toolInstruction).size(), 30u);
    // No answer came: the turn ends with the reason rather than with no text at all.
    const auto types = transcript->types();
    // Guards the calls to back() below, which are undefined on an empty sequence.
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), Type::error);
    EXPECT_TRUE(transcript->ofType(Type::done).empty());
    const AgentEvent &error = transcript->events.back();
    EXPECT_EQ(error.message,
              QStringLiteral("I stopped after 30 rounds of tool calls without reaching an answer. "
                             "Try asking for one part at a time."));
    // The limit also travels as data beside the sentence. A change of the limit touches four
    // expectations here: the request count, the instruction count, the message text and maxSteps.
    EXPECT_EQ((*error.data)["errorCode"], "stepLimitReached");
    EXPECT_EQ((*error.data)["maxSteps"], 30);
}

// Forces a tool call first, then relaxes: the first request must use a tool, and after a
// successful result the model may answer in words.
TEST(LocalAgentTurn, ToolChoiceIsRequiredUntilAToolSucceeded)
{
    LoopFixture fixture({ScriptedLlmProvider::toolCall(
                             QStringLiteral("c"), QStringLiteral("metric_query"), weekQuery),
                         ScriptedLlmProvider::text({QStringLiteral("Done")})},
                        {QStringLiteral("metric_query")});
    const auto transcript = fixture.run(QStringLiteral("distance"), fixture.answeringWith(success));
    const auto &requests = fixture.provider->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].options.toolChoice, LLMToolChoice::required);
    EXPECT_EQ(requests[0].options.maxTokens, 2048);
    EXPECT_EQ(requests[1].options.toolChoice, LLMToolChoice::automatic);
    // The model sees its call and the result.
    ASSERT_EQ(requests[1].messages.size(), 4u);
    // The four messages are system, user, the assistant's call at index 2 and the tool's result at
    // index 3. The result has lost its status envelope and is compact JSON.
    EXPECT_EQ(requests[1].messages[2].toolCalls->size(), 1u);
    EXPECT_EQ(requests[1].messages[3].content, QStringLiteral(R"({"rows":3})"));
    EXPECT_EQ(transcript->ofType(Type::toolInstruction)[0].message,
              QStringLiteral("Executing metric_query..."));
}

// Covers two ways to fail: the provider call itself fails, or the stream breaks after some text.
// Both must end in an error event.
TEST(LocalAgentTurn, FailuresBecomeOneFinalErrorEvent)
{
    LoopFixture fixture({});
    // The script is empty because the call fails before any reply would be read.
    fixture.provider->failAtCall(QStringLiteral("Agent provider not ready"));
    const auto transcript = fixture.run(QStringLiteral("Hello"));
    // The start event goes out before the provider is called, so it precedes the error. An error
    // closes the turn by itself, with no done after it.
    EXPECT_EQ(transcript->types(), (std::vector<Type>{Type::assistantMessageStart, Type::error}));
    EXPECT_EQ(transcript->events.back().message, QStringLiteral("Agent provider not ready"));
    EXPECT_EQ(transcript->events.back().data, (ordered_json{{"source", "local_agent_loop"}}));

    // The exception's own text, "socket closed", must not reach the user. An error arriving inside
    // the stream is replaced by a general sentence, while the provider message above is passed on
    // unchanged.
    const auto thrown = std::make_exception_ptr(std::runtime_error("socket closed"));
    LoopFixture failing({ScriptedLlmProvider::Reply{LLMTextDeltaEvent{QStringLiteral("x")},
                                                    LLMErrorEvent{thrown}}});
    const auto other = failing.run(QStringLiteral("Hello"));
    EXPECT_EQ(other->types().back(), Type::error);
    EXPECT_EQ(other->events.back().message,
              QStringLiteral("The local agent encountered an error. Please try again."));
}

TEST(LocalAgentTurn, InvalidCallsAreRepairedTwiceThenTheTurnGivesUp)
{
    LocalAgentSeams seams;
    seams.validator = std::make_shared<RefuseEveryCall>();
    LoopFixture fixture({ScriptedLlmProvider::toolCall(QStringLiteral("c"),
                                                       QStringLiteral("metric_query"),
                                                       QStringLiteral("[1]"))},
                        {QStringLiteral("metric_query")},
                        true,
                        seams);
    // The successful answer is never used: a refused call is not handed to the tool host, which
    // the check for no tool instructions confirms.
    const auto transcript = fixture.run(QStringLiteral("distance"), fixture.answeringWith(success));
    const auto validations = transcript->ofType(Type::schemaValidation);
    ASSERT_EQ(validations.size(), 3u);
    // Attempts count from 1 and retries exclude the first try, so max_retries 2 gives attempts 1,
    // 2 and 3. The third refusal ends the turn.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(validations[i].data->at("attempt_number"), i + 1);
        EXPECT_EQ(validations[i].data->at("max_retries"), 2);
    }
    // "[1]" is valid JSON but not an object, so it cannot serve as named arguments. The event
    // carries the original text under "raw" instead.
    EXPECT_EQ(validations[0].data->at("arguments"), (ordered_json{{"raw", "[1]"}}));
    // Described from the catalogue's schema of the tool, not the simplified one the model saw.
    EXPECT_TRUE(validations[0]
                    .data->at("schema_description")
                    .get<std::string>()
                    .starts_with("{required: dateRange, properties: metrics,"));
    EXPECT_EQ(transcript->types().back(), Type::error);
    EXPECT_EQ(transcript->events.back().message,
              QStringLiteral("Something went wrong. Please try rephrasing your request."));
    // This source differs from the plain "local_agent_loop" of a provider failure, so a listener
    // can tell exhausted repairs from a failed request.
    EXPECT_EQ(transcript->events.back().data,
              (ordered_json{{"source", "local_agent_loop_tool_repair"}}));
    EXPECT_TRUE(transcript->ofType(Type::done).empty());
    EXPECT_TRUE(transcript->ofType(Type::toolInstruction).empty());
    // One original request plus two repairs. No fourth request follows the last refusal.
    ASSERT_EQ(fixture.provider->requests().size(), 3u);
    const auto &repair = fixture.provider->requests()[1].messages;
    // The repair request ends with two added messages: a placeholder for the refused call, then
    // the correction. The correction has to come last, as it is what the model must respond to.
    EXPECT_EQ(repair.back().content,
              QStringLiteral(
                  "Your tool call(s) were invalid:\nmetric_query needs fixing: missing metrics"));
    EXPECT_EQ(repair[repair.size() - 2].content,
              QStringLiteral("(attempted an invalid tool call)"));
}

TEST(LocalAgentTurn, SecondStartOnAnIndexReplacesTheFirstAndStrayDeltasAreDropped)
{
    // Deltas carry only an index, so the loop must match them to the call currently open there.
    // Call b takes index 0 from a, and a's {"lost":1} goes with it. Nothing was started at index
    // 7, so that delta has no owner. The last two pieces join to {"code":"1"}.
    LoopFixture fixture(
        {ScriptedLlmProvider::Reply{
             LLMToolCallStartEvent{QStringLiteral("a"), QStringLiteral("metric_query"), 0},
             LLMToolCallDeltaEvent{0, QStringLiteral(R"({"lost":1})")},
             LLMToolCallDeltaEvent{7, QStringLiteral(R"({"stray":1})")},
             LLMToolCallStartEvent{QStringLiteral("b"), QStringLiteral("run_code"), 0},
             LLMToolCallDeltaEvent{0, QStringLiteral(R"({"code":)")},
             LLMToolCallDeltaEvent{0, QStringLiteral(R"("1"})")}},
         ScriptedLlmProvider::text({})},
        {QStringLiteral("metric_query"), QStringLiteral("run_code")});
    const auto transcript = fixture.run(QStringLiteral("go"), fixture.answeringWith(success));
    const auto calls = transcript->ofType(Type::toolInstruction);
    ASSERT_EQ(calls.size(), 1u);
    // If the old arguments were kept, b's text would follow {"lost":1} and no longer parse as one
    // object.
    EXPECT_EQ(calls[0].toolCallId, QStringLiteral("b"));
    EXPECT_EQ(calls[0].tool, QStringLiteral("run_code"));
    EXPECT_EQ(calls[0].arguments, (ordered_json{{"code", "1"}}));
}

TEST(LocalAgentTurn, CallsDifferingOnlyInKeyOrderRunOnce)
{
    // The ids and the key order differ, also inside the nested "q", but tool and values are equal.
    // ordered_json keeps keys as they were written, so comparing the dumped text would treat these
    // as two calls; the comparison has to ignore order at every depth.
    LoopFixture fixture(
        {ScriptedLlmProvider::Reply{
             LLMToolCallStartEvent{QStringLiteral("a"), QStringLiteral("x"), 0},
             LLMToolCallDeltaEvent{0, QStringLiteral(R"({"p":1,"q":{"s":2,"r":3}})")},
             LLMToolCallStartEvent{QStringLiteral("b"), QStringLiteral("x"), 1},
             LLMToolCallDeltaEvent{1, QStringLiteral(R"({"q":{"r":3,"s":2},"p":1})")}},
         ScriptedLlmProvider::text({})},
        {QStringLiteral("x")});
    const auto transcript = fixture.run(QStringLiteral("go"), fixture.answeringWith(success));
    EXPECT_EQ(transcript->ofType(Type::toolInstruction).size(), 1u);
}

// Once the code tool reports that its charts are on screen, the loop writes the answer itself,
// skipping both the second call of the batch and a further model request.
TEST(LocalAgentTurn, RunCodeThatShowedItsChartsAnswersDirectly)
{
    const ScriptedLlmProvider::Reply twoCalls{
        LLMToolCallStartEvent{QStringLiteral("a"), QStringLiteral("run_code"), 0},
        LLMToolCallDeltaEvent{0, QStringLiteral(R"j({"code":"plot()"})j")},
        LLMToolCallStartEvent{QStringLiteral("b"), QStringLiteral("metric_query"), 1},
        LLMToolCallDeltaEvent{1, weekQuery}};
    LoopFixture fixture({twoCalls}, {QStringLiteral("run_code"), QStringLiteral("metric_query")});
    // In the initializer, pairs that start with a string become object members, while {1, 2}
    // becomes an array. Its length of two is the number named in the answer.
    const ordered_json charts{
        {"status", "success"},
        {"result", {{"visualization_emitted", true}, {"visualizations", {1, 2}}}}};
    const auto transcript = fixture.run(QStringLiteral("go"), fixture.answeringWith(charts));
    // There is a single tool instruction, for run_code; metric_query was requested in the same
    // reply but is never started.
    EXPECT_EQ(transcript->types(),
              (std::vector<Type>{Type::assistantMessageStart,
                                 Type::toolInstruction,
                                 Type::assistantTextDelta,
                                 Type::assistantMessageDone,
                                 Type::done}));
    EXPECT_EQ(transcript->events[2].delta,
              QStringLiteral("Here are the 2 generated visualizations."));
    EXPECT_EQ(fixture.provider->requests().size(), 1u);
}

// An empty result list is answered by the loop in its own words. Only one reply is scripted, and
// it is the tool call, so the sentence does not come from the model.
TEST(LocalAgentTurn, EmptyMetricQueryIsAnsweredOnlyWithTheWorkaroundsOn)
{
    LoopFixture fixture(
        {ScriptedLlmProvider::toolCall(
            QStringLiteral("a"),
            QStringLiteral("metric_query"),
            QStringLiteral(R"({"metrics":["sleep.score"],"dateRange":{"type":"last7Days"}})"))},
        {QStringLiteral("metric_query")});
    const auto transcript =
        fixture.run(QStringLiteral("sleep"),
                    fixture.answeringWith(ordered_json{{"result", ordered_json::array()}}));
    ASSERT_EQ(transcript->ofType(Type::assistantTextDelta).size(), 1u);
    // The sentence is filled from the call's own arguments: the range type last7Days and the
    // metric sleep.score.
    EXPECT_EQ(transcript->ofType(Type::assistantTextDelta)[0].delta,
              QStringLiteral(
                  "I could not find any matching data for last7Days (sleep.score), so I cannot "
                  "calculate an average from the local results."));
}

// The application hands back a failed tool under the status "success" with "success" false:
// the model reads the error, never an empty result it might take for "no data".
TEST(LocalAgentTurn, AResultReportingFailureUnderTheStatusSuccessReachesTheModelAsItsError)
{
    // Both shapes must give the model the same message. The first also carries an empty result
    // list, which by itself would set off the "could not find any matching data" answer of the
    // test above, so failure has to be recognised before emptiness.
    const ordered_json failures[] = {
        {{"status", "success"},
         {"success", false},
         {"error", "Timeout"},
         {"result", ordered_json::array()}},
        {{"status", "error"}, {"error", "Timeout"}},
    };
    for (const ordered_json &failure : failures) {
        // Names the failing shape in the test output, since both passes run the same checks.
        SCOPED_TRACE(failure.dump());
        // A new fixture for each shape, so that the script starts from its first reply and the
        // request count from zero.
        LoopFixture fixture(
            {ScriptedLlmProvider::toolCall(QStringLiteral("a"),
                                           QStringLiteral("metric_query"),
                                           QStringLiteral(R"({"metrics":["sleep.score"],)"
                                                          R"("dateRange":{"type":"last7Days"}})")),
             ScriptedLlmProvider::text({QStringLiteral("It timed out.")})},
            {QStringLiteral("metric_query")});
        const auto transcript =
            fixture.run(QStringLiteral("sleep"), fixture.answeringWith(failure));
        const auto &requests = fixture.provider->requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].messages.back().content, QStringLiteral(R"({"error":"Timeout"})"));
        ASSERT_EQ(transcript->ofType(Type::assistantTextDelta).size(), 1u);
        EXPECT_EQ(transcript->ofType(Type::assistantTextDelta)[0].delta,
                  QStringLiteral("It timed out."));
    }
}

TEST(LocalAgentTurn, ToolWaitTimesOutAfter120SecondsAndALateResultIsDropped)
{
    LoopFixture fixture({ScriptedLlmProvider::toolCall(
                             QStringLiteral("a"), QStringLiteral("metric_query"), weekQuery),
                         ScriptedLlmProvider::text({QStringLiteral("Sorry")})},
                        {QStringLiteral("metric_query")});
    auto transcript = std::make_shared<TurnTranscript>();
    // The hook runs while the turn is waiting for the tool, the only moment at which the wait can
    // be observed. It gives no result; it moves the clock instead, so the timeout is reached
    // without real waiting.
    transcript->onEvent = [&fixture](const AgentEvent &event) {
        if (event.type != Type::toolInstruction)
            return;
        EXPECT_TRUE(fixture.loop->isAwaiting(QStringLiteral("a")));
        // Tests the exact boundary: at 119,999 ms the call is still awaited, and one more
        // millisecond makes 120,000 ms, or 120 s, which ends the wait.
        fixture.clock->advance(std::chrono::milliseconds(119'999));
        EXPECT_TRUE(fixture.loop->isAwaiting(QStringLiteral("a")));
        fixture.clock->advance(std::chrono::milliseconds(1));
    };
    fixture.run(QStringLiteral("go"), transcript);
    EXPECT_FALSE(fixture.loop->isAwaiting(QStringLiteral("a")));
    // The result arrives after the turn has finished. It must change nothing: the checks below
    // still find two requests and the timeout error as the tool's answer.
    fixture.loop->completeToolResult(QStringLiteral("a"), success);
    ASSERT_EQ(fixture.provider->requests().size(), 2u);
    EXPECT_EQ(fixture.provider->requests()[1].messages.back().content,
              QStringLiteral(R"j({"error":"Tool execution timed out (120s)"})j"));
    // A timeout counts as a failed tool, not a failed turn: the model gets the error, answers, and
    // the turn ends normally.
    EXPECT_EQ(transcript->types().back(), Type::done);
    EXPECT_EQ(fixture.clock->pendingTimers(), 0);
}

TEST(LocalAgentTurn, StopDuringAToolWaitEndsTheTurnWithoutAnotherRequest)
{
    // The two calls differ in "n"; with equal arguments they would be merged into one, and the
    // test could not show that the second is skipped.
    const ScriptedLlmProvider::Reply twoCalls{
        LLMToolCallStartEvent{QStringLiteral("a"), QStringLiteral("metric_query"), 0},
        LLMToolCallDeltaEvent{0,
                              QStringLiteral(R"({"n":1,"dateRange":{"type":"pastRolling7Days"}})")},
        LLMToolCallStartEvent{QStringLiteral("b"), QStringLiteral("metric_query"), 1},
        LLMToolCallDeltaEvent{
            1, QStringLiteral(R"({"n":2,"dateRange":{"type":"pastRolling7Days"}})")}};
    // The second reply is there to be left unused; a loop that carried on after the stop would
    // request it.
    LoopFixture fixture({twoCalls, ScriptedLlmProvider::text({QStringLiteral("more")})},
                        {QStringLiteral("metric_query")});
    auto transcript = std::make_shared<TurnTranscript>();
    // Cancels from inside the event callback, so the loop must cope with losing its wait while it
    // is still delivering the event that announced it.
    transcript->onEvent = [&fixture](const AgentEvent &event) {
        if (event.type == Type::toolInstruction)
            fixture.loop->cancelPending();
    };
    fixture.run(QStringLiteral("go"), transcript);
    // A stop is an orderly end: the message is closed and done follows, with no error. Call b gets
    // no instruction.
    EXPECT_EQ(transcript->types(),
              (std::vector<Type>{Type::assistantMessageStart,
                                 Type::toolInstruction,
                                 Type::assistantMessageDone,
                                 Type::done}));
    EXPECT_EQ(fixture.provider->requests().size(), 1u);
    EXPECT_EQ(fixture.provider->cancelCount(), 1);
    // An approval given now must not run: the loop no longer waits for the call.
    EXPECT_FALSE(fixture.loop->isAwaiting(QStringLiteral("a")));
    EXPECT_EQ(fixture.clock->pendingTimers(), 0);
}

TEST(LocalAgentTurn, ListenerThatStopsReadingEndsTheProviderStream)
{
    LoopFixture fixture({ScriptedLlmProvider::text(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})});
    auto transcript = std::make_shared<TurnTranscript>();
    // The reader leaves after the start event and "a", with two pieces still to come. The
    // provider's stream must be closed then, not left open until its text runs out.
    transcript->stopAfter = 2;
    fixture.run(QStringLiteral("Hello"), transcript);
    EXPECT_EQ(transcript->events.size(), 2u);
    EXPECT_EQ(fixture.provider->openStreams(), 0);
}

// An answer to a chart request is held back until it has been checked for a widget. Without one
// the model is asked again, once; the second answer is accepted even though it has no chart
// either.
TEST(LocalAgentTurn, GraphRequestWithoutAWidgetIsAskedOnceMore)
{
    LoopFixture fixture({ScriptedLlmProvider::text({QStringLiteral("Your sleep was fine")}),
                         ScriptedLlmProvider::text({QStringLiteral("Still no chart")})});
    const auto transcript = fixture.run(QStringLiteral("Chart my sleep"));
    // One delta only: the first answer is never shown to the user, although no tools are on offer
    // here.
    EXPECT_EQ(transcript->types(),
              (std::vector<Type>{Type::assistantMessageStart,
                                 Type::assistantTextDelta,
                                 Type::assistantMessageDone,
                                 Type::done}));
    EXPECT_EQ(transcript->events[1].delta, QStringLiteral("Still no chart"));
    ASSERT_EQ(fixture.provider->requests().size(), 2u);
    const auto &retry = fixture.provider->requests()[1].messages;
    // The rejected answer stays in the conversation just before the reminder, so that "your
    // previous answer" refers to something the model can see.
    EXPECT_EQ(retry[retry.size() - 2].content, QStringLiteral("Your sleep was fine"));
    EXPECT_TRUE(retry.back().content->startsWith(
        QStringLiteral("Your previous answer did not include a visualization.")));

    // The widget marker in the text is enough to satisfy the check, so no second request is made.
    LoopFixture withWidget({ScriptedLlmProvider::text({QStringLiteral("@@widget[w1] {\"a\":1}")})});
    withWidget.run(QStringLiteral("Chart my sleep"));
    EXPECT_EQ(withWidget.provider->requests().size(), 1u);
}

// Stops a model from repeating a failing call: tools are still offered after the first failed
// batch, but withdrawn after the second, which leaves words as the only possible answer.
TEST(LocalAgentTurn, SecondBatchWithoutASuccessMakesTheModelExplainInWords)
{
    const auto call = ScriptedLlmProvider::toolCall(
        QStringLiteral("c"), QStringLiteral("metric_query"), weekQuery);
    LoopFixture fixture({call, call, ScriptedLlmProvider::text({QStringLiteral("It failed")})},
                        {QStringLiteral("metric_query")});
    const auto transcript = fixture.run(
        QStringLiteral("distance"),
        fixture.answeringWith(ordered_json{{"status", "error"}, {"error", "db locked"}}));
    const auto &requests = fixture.provider->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].tools.has_value());
    EXPECT_TRUE(requests[1].tools.has_value());
    EXPECT_FALSE(requests[2].tools.has_value());
    EXPECT_EQ(requests[1].messages.back().content, QStringLiteral(R"({"error":"db locked"})"));
    EXPECT_EQ(transcript->types().back(), Type::done);
}

TEST(LocalAgentTurn, LogLinesReachTheHook)
{
    struct Line
    {
        LocalAgentLogLevel level;
        QString message;
        std::optional<QString> error;
    };

    std::vector<Line> lines;
    // The hook is set through a free function and holds a reference to the local vector, so it
    // must be removed before this test returns.
    setLocalAgentLogHook([&lines](LocalAgentLogLevel level,
                                  const QString &message,
                                  const std::optional<QString> &error,
                                  const std::optional<QString> &) {
        lines.push_back({level, message, error});
    });
    LoopFixture fixture({});
    fixture.provider->failAtCall(QStringLiteral("Agent provider not ready"));
    fixture.run(QStringLiteral("Hello"));
    // Removed before the first ASSERT, which would leave the function on failure and keep a hook
    // pointing at a destroyed vector.
    setLocalAgentLogHook({});
    ASSERT_FALSE(lines.empty());
    // Only the first and last lines are checked, so log lines added between them do not disturb
    // the test.
    EXPECT_EQ(lines.front().level, LocalAgentLogLevel::debug);
    EXPECT_TRUE(lines.front().message.startsWith(
        QStringLiteral("[LocalAgent] Tool selection: msg=\"Hello\"")));
    EXPECT_EQ(lines.back().level, LocalAgentLogLevel::error);
    EXPECT_EQ(lines.back().message, QStringLiteral("LocalAgentLoop error"));
    EXPECT_EQ(lines.back().error, QStringLiteral("Agent provider not ready"));
}

namespace {

/// One rule: "delete_tag" needs approval. Each request is pending until answered once.
class DeleteNeedsApproval final : public ConfirmationGate
{
public:
    std::optional<ConfirmationRequestData>
    requestFor(const QString &tool, const QString &, const QString &) override
    {
        if (tool != QStringLiteral("delete_tag"))
            return std::nullopt;
        // Counts up before use, so the ids are confirm-1, confirm-2 and so on. Asking twice for
        // the same tool gives two separate questions.
        const QString id = QStringLiteral("confirm-%1").arg(++m_made);
        m_pending.insert(id);
        return ConfirmationRequestData{id,
                                       QStringLiteral("Delete tag?"),
                                       QStringLiteral("This removes it."),
                                       {{QStringLiteral("approve"), QStringLiteral("Delete"), true},
                                        {QStringLiteral("cancel"), QStringLiteral("Keep"), false}}};
    }

    ConfirmationResolution resolve(const ConfirmationResponsePayload &response,
                                   const QString &) override
    {
        // Erasing both checks and consumes the id: zero elements removed means it was never issued
        // or has been answered. The first answer uses it up whichever option was chosen.
        if (!m_pending.erase(response.confirmationId))
            return {ConfirmationOutcome::invalid,
                    QStringLiteral("This confirmation was already answered.")};
        // Any option other than "approve" cancels, so an unknown option id cannot let a deletion
        // through.
        return {response.optionId == QStringLiteral("approve") ? ConfirmationOutcome::approved
                                                               : ConfirmationOutcome::cancelled,
                std::nullopt};
    }

private:
    int m_made = 0;
    std::set<QString> m_pending;
};

} // namespace

TEST(LocalAgentTurn, GuardedCallWaitsForTheUsersAnswer)
{
    LocalAgentSeams seams;
    seams.confirmations = std::make_shared<DeleteNeedsApproval>();
    const auto deleteCall = ScriptedLlmProvider::toolCall(
        QStringLiteral("d"), QStringLiteral("delete_tag"), QStringLiteral(R"({"tag":"old"})"));
    // The three replies serve three moments in order: the first request to delete, the text after
    // the approved call has run, and the later request that the user turns down.
    LoopFixture fixture(
        {deleteCall, ScriptedLlmProvider::text({QStringLiteral("Deleted")}), deleteCall},
        {QStringLiteral("delete_tag")},
        false,
        seams);
    const auto asked =
        fixture.run(QStringLiteral("delete the old tag"), fixture.answeringWith(success));
    // The turn does not stay open for the answer. It ends with done after the question, and the
    // guarded call is kept for a later turn.
    EXPECT_EQ(asked->types(),
              (std::vector<Type>{Type::assistantMessageStart,
                                 Type::confirmationRequest,
                                 Type::assistantMessageDone,
                                 Type::done}));
    ASSERT_TRUE(asked->events[1].confirmation.has_value());
    const QString id = asked->events[1].confirmation->confirmationId;
    EXPECT_EQ(asked->events[1].confirmation->options.size(), 2u);

    // An answer is a turn of its own, with a confirmation response and no user text. It must go to
    // the same loop that asked, as that is where the call is being held.
    const auto answer = [&fixture](const QString &confirmationId, const char *option) {
        TurnRequest request;
        request.confirmationResponse =
            ConfirmationResponsePayload{confirmationId, QString::fromUtf8(option)};
        return runTurn(fixture.loop->startTurn(std::move(request)), fixture.answeringWith(success));
    };
    const auto approved = answer(id, "approve");
    EXPECT_EQ(approved->types(),
              (std::vector<Type>{Type::assistantMessageStart,
                                 Type::toolInstruction,
                                 Type::assistantTextDelta,
                                 Type::assistantMessageDone,
                                 Type::done}));
    EXPECT_EQ(approved->events[1].tool, QStringLiteral("delete_tag"));
    // The chat runs an approved call without asking again.
    EXPECT_EQ(approved->events[1].data, (ordered_json{{"confirmed", true}}));
    // The approved call runs without asking the model again: one request proposed it, the second
    // carries its result, so the last message has the tool role.
    ASSERT_EQ(fixture.provider->requests().size(), 2u);
    EXPECT_EQ(fixture.provider->requests()[1].messages.back().role, LLMRole::tool);

    // A repeated approval must not delete twice. The gate no longer knows the id, and the turn
    // consists of the error alone, without even a start event.
    const auto again = answer(id, "approve");
    EXPECT_EQ(again->types(), (std::vector<Type>{Type::error}));
    EXPECT_EQ(again->events[0].message, QStringLiteral("This confirmation was already answered."));
    EXPECT_EQ(again->events[0].data, (ordered_json{{"errorCode", "invalidConfirmationResponse"}}));

    // Uses up the last scripted reply and receives a new id, since the first one is spent.
    const auto second = fixture.run(QStringLiteral("delete it"), fixture.answeringWith(success));
    const auto cancelled = answer(second->events[1].confirmation->confirmationId, "cancel");
    ASSERT_EQ(cancelled->ofType(Type::assistantTextDelta).size(), 1u);
    // The refusal is acknowledged with a fixed sentence from the loop; the script has no replies
    // left at this point.
    EXPECT_EQ(
        cancelled->ofType(Type::assistantTextDelta)[0].delta,
        QStringLiteral(
            "Okay, I won't make that change. Let me know if you'd like to adjust the request."));
    EXPECT_TRUE(cancelled->ofType(Type::toolInstruction).empty());
}

TEST(LocalAgentTurn, AnswerForAnotherLoopsConfirmationIsNoLongerValid)
{
    // This loop has asked nothing, so it holds no call for the id "gone". As with a repeated
    // answer, the error is the only event.
    LoopFixture fixture({});
    TurnRequest request;
    request.confirmationResponse =
        ConfirmationResponsePayload{QStringLiteral("gone"), QStringLiteral("approve")};
    const auto transcript = runTurn(fixture.loop->startTurn(std::move(request)));
    EXPECT_EQ(transcript->types(), (std::vector<Type>{Type::error}));
    EXPECT_EQ(transcript->events[0].message, QStringLiteral("Invalid confirmation response."));
}

TEST(LocalAgentTurn, ListenerLeavingDuringAToolCallLeavesNoWaitBehind)
{
    LoopFixture fixture({ScriptedLlmProvider::toolCall(
                            QStringLiteral("a"), QStringLiteral("metric_query"), weekQuery)},
                        {QStringLiteral("metric_query")});
    auto transcript = std::make_shared<TurnTranscript>();
    // The two events are the start and the tool instruction, so the reader leaves exactly while
    // the call is waiting for its result.
    transcript->stopAfter = 2;
    fixture.run(QStringLiteral("go"), transcript);
    ASSERT_EQ(transcript->events.back().type, Type::toolInstruction);
    // A result for a turn nobody reads any more must not be run.
    EXPECT_FALSE(fixture.loop->isAwaiting(QStringLiteral("a")));
    fixture.loop->completeToolResult(QStringLiteral("a"), success);
    // Leaving must also cancel the 120-second timer; otherwise it would fire later for a turn that
    // has ended.
    EXPECT_EQ(fixture.clock->pendingTimers(), 0);
}
