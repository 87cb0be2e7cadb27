/*
 * Runs turns of LocalAgentLoop against a scripted model and a fake tool host, then checks the
 * request the model was sent, the lines logged, the events streamed and the schemas used for
 * validation. Each test fills LocalAgentLoopOptions, moves them into a loop and hands the
 * generator from startTurn to runTurn, which reads the events into a transcript. Assertions come
 * after that, on what the provider, the log hook, the transcript or a recorder collected. Those
 * collectors are held by the test itself, so they stay readable once the loop has taken its
 * options.
 */
#include "agent_core/agent_log.h"
#include "agent_core/local_agent_loop.h"
#include "agent_core/local_tool_registry.h"
#include "runtime/clock.h"
#include "support/fake_tool_host.h"
#include "support/scripted_llm_provider.h"
#include "turn_reader.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using tavrolo::runtime::ManualClock;
using tavrolo::testing::FakeToolHost;
using tavrolo::testing::runTurn;
using tavrolo::testing::ScriptedLlmProvider;

namespace {

// The length is that of the tag plus the given number of dots: 20000 makes a message too long for
// the context, while 0 leaves exactly the tag, which the assertions can then compare as a whole.
LLMMessage spoken(LLMRole role, const QString &tag, int characters)
{
    return LLMMessage{role, tag + QString(characters, QLatin1Char('.')), {}, {}, {}};
}

} // namespace

// The loop's own advertiser, prompt builder and trimmer: what the model receives for one turn.
TEST(LocalAgentTurnPrompt, RoutedToolsDatedPromptAndTrimmedHistory)
{
    QStringList lines;
    // The hook writes into a local list through a reference, so it must not stay installed after
    // this test returns.
    setLocalAgentLogHook([&lines](LocalAgentLogLevel,
                                  const QString &message,
                                  const std::optional<QString> &,
                                  const std::optional<QString> &) { lines.append(message); });
    // One reply is enough because the turn should reach the model once; the request count is
    // asserted below.
    auto provider = std::make_shared<ScriptedLlmProvider>(
        std::vector<ScriptedLlmProvider::Reply>{ScriptedLlmProvider::text({QStringLiteral("ok")})});
    LocalAgentLoopOptions options;
    // A fixed local time makes the date section of the prompt predictable: 3 March 2025 must come
    // out as "Monday, 2025-03-03" in whatever zone the machine runs.
    options.clock =
        std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 3), QTime(10, 0), Qt::LocalTime));
    options.contextSize = 6000;
    // The host offers three tools, but the request should carry only two: list_tags is there to be
    // filtered out.
    LocalAgentLoop loop(provider,
                        std::make_shared<FakeToolHost>(QStringList{QStringLiteral("metric_query"),
                                                                   QStringLiteral("list_metrics"),
                                                                   QStringLiteral("list_tags")}),
                        std::move(options));

    TurnRequest request;
    // The message names no chart by itself. It only makes sense together with the earlier "chart
    // my sleep this year", which is what the intent check below relies on.
    request.userMessage = QStringLiteral("thanks, and the same for last year?");
    request.responseId = QStringLiteral("r");
    request.integrations = QStringList{QStringLiteral("oura")};
    // The old exchange is far over what the prompt leaves of 6000 tokens; the last one fits.
    request.history = {spoken(LLMRole::user, QStringLiteral("old"), 20000),
                       spoken(LLMRole::assistant, QStringLiteral("long answer"), 20000),
                       spoken(LLMRole::user, QStringLiteral("chart my sleep this year"), 0),
                       spoken(LLMRole::assistant, QStringLiteral("@@widget[s] {}"), 0)};
    runTurn(loop.startTurn(std::move(request)),
            std::make_shared<tavrolo::testing::TurnTranscript>());
    // Cleared before the first ASSERT, since a failing ASSERT returns from the test at once and
    // would leave the hook holding a reference to a dead list.
    setLocalAgentLogHook({});

    ASSERT_EQ(provider->requests().size(), 1u);
    const auto &sent = provider->requests()[0];
    ASSERT_TRUE(sent.tools.has_value());
    QStringList tools;
    for (const LLMToolDefinition &tool : *sent.tools)
        tools.append(tool.name);
    // The lists are compared in order, so this pins the ranking as well as the selection.
    EXPECT_EQ(tools, (QStringList{QStringLiteral("metric_query"), QStringLiteral("list_metrics")}));

    // Four of six possible messages remain: the system prompt, the short user and assistant pair,
    // and the new user message. The two messages of 20000 dots are gone.
    ASSERT_EQ(sent.messages.size(), 4u);
    // The content is optional; falling back to an empty string makes a missing prompt fail the
    // checks below instead of reading an empty optional.
    const QString system = sent.messages[0].content.value_or(QString());
    EXPECT_EQ(sent.messages[0].role, LLMRole::system);
    EXPECT_TRUE(system.contains(QStringLiteral("## Current date\nToday is Monday, 2025-03-03.")));
    // Matching the end pins the data sources, taken from the request's integrations, as the last
    // section of the prompt.
    EXPECT_TRUE(system.endsWith(QStringLiteral("\n\n## Active data sources\noura")));
    // The blank line after list_metrics shows that the list stops there, so the prompt names the
    // same two tools as the request's tool definitions.
    EXPECT_TRUE(system.contains(QStringLiteral("- metric_query (dateRange)\n- list_metrics\n\n")));
    // The earlier chart request reaches the intent rules through the recent context.
    EXPECT_TRUE(system.contains(QStringLiteral("## Request-specific rules\n- VISUALIZATION:")));
    // The first message after the system prompt is the start of the recent exchange, so trimming
    // removed the oldest messages and kept the order of the rest.
    EXPECT_EQ(sent.messages[1].content, QStringLiteral("chart my sleep this year"));
    EXPECT_EQ(sent.messages[3].content, QStringLiteral("thanks, and the same for last year?"));

    // More lines may follow, but the first two have a fixed order: tool selection, then prompt
    // metadata.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0],
              QStringLiteral("[LocalAgent] Tool selection: msg=\"thanks, and the same for last "
                             "year?\" mcpTools=3 bm25Selected=2 intent=true → advertised=2 "
                             "[metric_query, list_metrics]"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(
        "[LocalAgent] System prompt metadata: modules=[core_behavior, tool_calling,")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("intentRules=[visualization]")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(", tokenBudget=6000")));
}

TEST(LocalAgentTurnPrompt, GreetingGetsNoToolsAndItsAnswerStreamsLive)
{
    // The host offers every tool the local registry knows, so an absent tool list can only come
    // from the greeting, not from a host with nothing to offer.
    QStringList everyTool;
    for (const MCPTool &tool : LocalToolRegistry().getAllTools())
        everyTool.append(tool.name);
    auto provider = std::make_shared<ScriptedLlmProvider>(std::vector<ScriptedLlmProvider::Reply>{
        ScriptedLlmProvider::text({QStringLiteral("Hi"), QStringLiteral(" there")})});
    LocalAgentLoopOptions options;
    options.clock = std::make_shared<ManualClock>();
    LocalAgentLoop loop(provider, std::make_shared<FakeToolHost>(everyTool), std::move(options));
    TurnRequest request;
    request.userMessage = QStringLiteral("hello");
    const auto transcript = runTurn(loop.startTurn(std::move(request)),
                                    std::make_shared<tavrolo::testing::TurnTranscript>());
    ASSERT_EQ(provider->requests().size(), 1u);
    // The tools field must be absent altogether; an empty list would fail here.
    EXPECT_FALSE(provider->requests()[0].tools.has_value());
    const auto deltas = transcript->ofType(AgentEventType::assistantTextDelta);
    // Each chunk of the scripted reply must arrive as its own event. A loop that held the text
    // back and sent "Hi there" once would give a count of 1.
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_EQ(deltas[0].delta, QStringLiteral("Hi"));
    EXPECT_EQ(deltas[1].delta, QStringLiteral(" there"));
}

namespace {

// Asks the user before one tool and lets the others pass, so a single turn can be interrupted and
// a later call in its continuation is not.
class TemplatesNeedApproval final : public ConfirmationGate
{
public:
    std::optional<ConfirmationRequestData>
    requestFor(const QString &tool, const QString &, const QString &) override
    {
        if (tool != QStringLiteral("create_training_template"))
            return std::nullopt;
        // The test answers with the same ids, "ask-1" for the question and "yes" for the option.
        return ConfirmationRequestData{QStringLiteral("ask-1"),
                                       QStringLiteral("Create?"),
                                       QString(),
                                       {{QStringLiteral("yes"), QStringLiteral("Create"), true}}};
    }

    ConfirmationResolution resolve(const ConfirmationResponsePayload &, const QString &) override
    {
        // Approves whatever the response holds; the test is about what happens after approval, not
        // about how an answer is read.
        return {ConfirmationOutcome::approved, std::nullopt};
    }
};

// Every schema a call was validated against, by tool name.
class SchemaRecorder final : public ToolCallValidator
{
public:
    std::optional<QString> validate(const LLMToolCall &call,
                                    const std::optional<nlohmann::ordered_json> &schema) override
    {
        // Recorded before reporting success, so a call leaves an entry even when its schema is
        // absent.
        seen.emplace_back(call.name, schema);
        return std::nullopt;
    }

    QString correctionLine(const LLMToolCall &,
                           const QString &error,
                           const std::optional<nlohmann::ordered_json> &) override
    {
        // Hands the error back unchanged; validate above never produces one.
        return error;
    }

    // A vector of pairs keeps the order of the calls and any repeats, which the test needs to tell
    // the first turn's call from the resumed turn's.
    std::vector<std::pair<QString, std::optional<nlohmann::ordered_json>>> seen;
};

} // namespace

// A turn resumed by the user's approval validates its later calls as the turn it continues did:
// against the input schemas of every loaded tool, not only the advertised tools' short forms.
TEST(LocalAgentTurnPrompt, ApprovedTurnValidatesAgainstTheLoadedSchemas)
{
    auto recorder = std::make_shared<SchemaRecorder>();
    LocalAgentLoopOptions options;
    options.clock = std::make_shared<ManualClock>();
    options.seams.confirmations = std::make_shared<TemplatesNeedApproval>();
    options.seams.validator = recorder;
    // The replies are shared by both turns: the first turn takes the template call and stops at
    // the question, and the approved one goes on with metric_query and the closing text.
    auto provider = std::make_shared<ScriptedLlmProvider>(std::vector<ScriptedLlmProvider::Reply>{
        ScriptedLlmProvider::toolCall(
            QStringLiteral("t"), QStringLiteral("create_training_template"), QStringLiteral("{}")),
        ScriptedLlmProvider::toolCall(
            QStringLiteral("q"), QStringLiteral("metric_query"), QStringLiteral("{}")),
        ScriptedLlmProvider::text({QStringLiteral("Done")})});
    LocalAgentLoop loop(
        provider,
        std::make_shared<FakeToolHost>(QStringList{QStringLiteral("create_training_template"),
                                                   QStringLiteral("metric_query")}),
        std::move(options));
    auto answering = std::make_shared<tavrolo::testing::TurnTranscript>();
    // Plays the client that runs the tools: each tool instruction is answered with a success
    // result from inside the callback, before the reader asks the generator for its next event.
    answering->onEvent = [&loop](const AgentEvent &event) {
        if (event.type == AgentEventType::toolInstruction)
            loop.completeToolResult(*event.toolCallId, {{"status", "success"}});
    };
    TurnRequest request;
    request.userMessage = QStringLiteral("Create a workout template");
    runTurn(loop.startTurn(std::move(request)), answering);
    TurnRequest approval;
    // The resuming turn carries only the answer, with no user message; the loop has to remember
    // what was being asked.
    approval.confirmationResponse =
        ConfirmationResponsePayload{QStringLiteral("ask-1"), QStringLiteral("yes")};
    runTurn(loop.startTurn(std::move(approval)), answering);

    // Two entries, one for each scripted tool call: the approved template call is not validated a
    // second time when it is resumed.
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[1].first, QStringLiteral("metric_query"));
    ASSERT_TRUE(recorder->seen[1].second.has_value());
    // A schema that is merely present would not prove much; the nested type of "metrics" shows
    // that the tool's detailed input schema was passed.
    EXPECT_EQ((*recorder->seen[1].second)["properties"]["metrics"]["type"], "array");
}
