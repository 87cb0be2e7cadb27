/*
 * Checks the Anthropic provider in two ways: the JSON request body is built and compared directly,
 * and a provider is run against a fake HTTP server whose answers each test queues before making
 * its calls. Streamed answers go in as raw server-sent events, come out of chatCompletion as
 * provider events, and are compared as one text line per event. The later tests cover cancelling,
 * whole answers through complete, the rule on where a key may be sent, and use after dispose.
 * Failures arrive as a last error event from chatCompletion but as an exception from complete, so
 * the two are awaited and checked differently.
 */
#include "features/agent/llm/anthropic_provider.h"

#include "agent_core/agent_errors.h"
#include "http/http_client.h"
#include "llm_stream_steps.h"
#include "runtime/clock.h"
#include "support/json_object_keys.h"
#include "support/llm_preset.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_llm {
namespace {

using agent_core::LLMCompletionOptions;
using agent_core::LLMMessage;
using agent_core::LLMRole;
using agent_core::LLMToolCall;
using agent_core::LLMToolDefinition;
using nlohmann::ordered_json;
using tavrolo::testing::AnthropicStreamBuilder;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::keysOf;
using tavrolo::testing::LlmPreset;
using tavrolo::testing::ScriptedResponse;
using testing::awaitEvents;
using testing::describe;
using testing::metricQueryTool;
using testing::StreamCase;

// Fills only the role and the text; the other three fields stay empty, so a test that needs tool
// calls assigns toolCalls afterwards.
LLMMessage message(LLMRole role, const QString &text)
{
    return LLMMessage{role, text, {}, {}, {}};
}

// The call id is optional so that a result without one can be built too; the body test expects
// such a result to be sent with an empty tool_use_id.
LLMMessage toolResult(std::optional<QString> callId, const QString &text)
{
    return LLMMessage{LLMRole::tool, text, {}, std::move(callId), QStringLiteral("metric_query")};
}

// The key is set to a non-empty text here, which brings the rule on key transport into play for
// every provider built from this config. A test that wants no key has to clear it.
AnthropicConfig anthropicConfig(const QString &baseUrl)
{
    AnthropicConfig config;
    config.apiKey = QStringLiteral("ak-test");
    config.model = QStringLiteral("claude");
    config.baseUrl = baseUrl;
    return config;
}

// Eight messages shrink to three: the system texts leave the list for the top-level "system" key,
// the user and assistant messages stay, and the three tool results in a row share one user
// message. The system message without text adds nothing to the join, so the result is "A\n\nB"
// with no trailing blank lines.
TEST(AnthropicBodyTest, SystemTextsGoToTheTopAndToolResultsBecomeOneUserMessage)
{
    LLMMessage assistant = message(LLMRole::assistant, QStringLiteral("Checking."));
    // Arguments are held as text, while the request needs an object. One call parses and the other
    // does not, which covers both outcomes of that conversion.
    assistant.toolCalls = std::vector<LLMToolCall>{
        {QStringLiteral("t1"), QStringLiteral("metric_query"), QStringLiteral("{\"a\":1}")},
        {QStringLiteral("t2"), QStringLiteral("metric_query"), QStringLiteral("not json")}};
    const std::vector<LLMMessage> conversation{
        message(LLMRole::system, QStringLiteral("A")),
        message(LLMRole::user, QStringLiteral("Hi")),
        message(LLMRole::system, QStringLiteral("B")),
        LLMMessage{LLMRole::system, {}, {}, {}, {}},
        assistant,
        toolResult(QStringLiteral("t1"), QStringLiteral("1")),
        toolResult(QStringLiteral("t2"), QStringLiteral("2")),
        toolResult(std::nullopt, QStringLiteral("3"))};
    LLMCompletionOptions options;
    options.temperature = 0.5;
    // Becomes {"type": "any"} in the streamed body, and stays set for the two later bodies to show
    // when it is left out.
    options.toolChoice = agent_core::LLMToolChoice::required;

    const ordered_json streamed = anthropicRequestBody(
        QStringLiteral("claude"), conversation, metricQueryTool(), options, true);

    // Vectors are compared here, so the order of the keys counts as well as their presence. A key
    // added to the body, or moved within it, has to be changed here too.
    EXPECT_EQ(keysOf(streamed),
              (std::vector<std::string>{"model",
                                        "max_tokens",
                                        "messages",
                                        "stream",
                                        "system",
                                        "temperature",
                                        "tools",
                                        "tool_choice"}));
    EXPECT_EQ(streamed["system"], "A\n\nB");
    // The options set no maxTokens at this point, so this is the fallback value.
    EXPECT_EQ(streamed["max_tokens"], 4096);
    EXPECT_EQ(streamed["tool_choice"], ordered_json({{"type", "any"}}));
    EXPECT_EQ(streamed["tools"][0],
              ordered_json({{"name", "metric_query"},
                            {"description", "Reads metrics"},
                            {"input_schema", {{"type", "object"}}}}));
    const ordered_json &messages = streamed["messages"];
    // An assertion that stops the test, because the lines below index into a const array, where
    // reading past the end is undefined behaviour.
    ASSERT_EQ(messages.size(), 3U);
    EXPECT_EQ(messages[0], ordered_json({{"role", "user"}, {"content", "Hi"}}));
    EXPECT_EQ(messages[1]["content"][0], ordered_json({{"type", "text"}, {"text", "Checking."}}));
    EXPECT_EQ(messages[1]["content"][1]["input"], ordered_json({{"a", 1}}));
    // Text that is not JSON turns into an empty object, so the call stays in the conversation and
    // its result "t2" still has a partner.
    EXPECT_EQ(messages[1]["content"][2]["input"], ordered_json::object());
    EXPECT_EQ(messages[2]["role"], "user");
    ASSERT_EQ(messages[2]["content"].size(), 3U);
    // The missing call id is sent as an empty string; neither the key nor the result is dropped.
    EXPECT_EQ(messages[2]["content"][2],
              ordered_json({{"type", "tool_result"}, {"tool_use_id", ""}, {"content", "3"}}));

    // The whole-answer request neither streams nor names a tool choice.
    options.maxTokens = 4;
    const ordered_json whole = anthropicRequestBody(
        QStringLiteral("claude"), conversation, metricQueryTool(), options, false);
    EXPECT_EQ(keysOf(whole),
              (std::vector<std::string>{
                  "model", "max_tokens", "messages", "system", "temperature", "tools"}));
    // A maxTokens given in the options replaces the fallback of 4096.
    EXPECT_EQ(whole["max_tokens"], 4);

    // With an empty tool list both "tools" and "tool_choice" disappear, although the options still
    // ask for a required tool and the body is a streamed one. Without a system message there is no
    // "system" key either.
    const ordered_json plain = anthropicRequestBody(QStringLiteral("claude"),
                                                    {message(LLMRole::user, QStringLiteral("Hi"))},
                                                    std::vector<LLMToolDefinition>{},
                                                    options,
                                                    true);
    EXPECT_EQ(
        keysOf(plain),
        (std::vector<std::string>{"model", "max_tokens", "messages", "stream", "temperature"}));
}

class AnthropicStreamTest : public ::testing::TestWithParam<StreamCase>
{};

// Runs once per StreamCase: the bytes are queued as the server's answer, the provider reads them
// to the end, and the resulting lines must match in content, order and number.
TEST_P(AnthropicStreamTest, TheStreamBecomesProviderEvents)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueueStream(GetParam().events, 5);
    AnthropicProvider provider(anthropicConfig(preset.rootUrl()));

    const auto events =
        awaitEvents(provider.chatCompletion({message(LLMRole::user, "Hi")}, {}, metricQueryTool()));

    EXPECT_EQ(describe(events), GetParam().expected);
}

// In toolUse the empty JSON fragment yields no delta, "end 1" is expected twice, and the usage
// adds up as 10 + 5 = 15. Blocks without an index are numbered in order of arrival, 0 and then 1,
// and both are closed when the message stops. A stream that breaks off without a message stop
// still closes its open call and reports done. Data before any event line and pings yield nothing,
// and "done -" stands for a stream that reported no usage. The two error cases end in the error
// line, with no done after it.
INSTANTIATE_TEST_SUITE_P(
    Streams,
    AnthropicStreamTest,
    ::testing::Values(
        StreamCase{"toolUse",
                   AnthropicStreamBuilder()
                       .messageStart(10)
                       .textBlock(0, "Let me check.")
                       .toolUseStart(1, "t1", "metric_query")
                       .inputJson(1, "{\"a\"")
                       .inputJson(1, "")
                       .inputJson(1, ":1}")
                       .blockStop(1)
                       .messageDelta(5)
                       .messageStop()
                       .bytes(),
                   {"text Let me check.",
                    "start 1 t1 metric_query",
                    "delta 1 {\"a\"",
                    "delta 1 :1}",
                    "end 1",
                    "end 1",
                    "done 10/5/15"}},
        StreamCase{"blocksWithoutIndex",
                   AnthropicStreamBuilder()
                       .toolUseStart(-1, "t1", "a")
                       .toolUseStart(-1, "t2", "b")
                       .messageStop()
                       .bytes(),
                   {"start 0 t1 a", "start 1 t2 b", "end 0", "end 1", "done -"}},
        StreamCase{"endsWithoutMessageStop",
                   AnthropicStreamBuilder()
                       .messageStart(7)
                       .toolUseStart(0, "t1", "a")
                       .inputJson(0, "{}")
                       .bytes(),
                   {"start 0 t1 a", "delta 0 {}", "end 0", "done 7/1/8"}},
        StreamCase{"dataBeforeAnyEventAndThinking",
                   QByteArray("data: {\"index\":0}\n\n")
                       + AnthropicStreamBuilder()
                             .event("content_block_delta",
                                    {{"delta", {{"type", "thinking_delta"}, {"thinking", "hmm"}}}})
                             .event("ping", {{"type", "ping"}})
                             .messageStop()
                             .bytes(),
                   {"thinking hmm", "done -"}},
        // A server error mid-answer fails the stream instead of finishing it as done.
        StreamCase{"serverError",
                   AnthropicStreamBuilder()
                       .messageStart(3)
                       .textBlock(0, "Par")
                       .error("Overloaded")
                       .bytes(),
                   {"text Par", "error Model provider error (claude): Overloaded"}},
        StreamCase{
            "toolBlockWithoutId",
            AnthropicStreamBuilder()
                .event("content_block_start",
                       {{"index", 0}, {"content_block", {{"type", "tool_use"}, {"name", "a"}}}})
                .messageStop()
                .bytes(),
            {"error A tool-use block has no \"id\""}}),
    [](const auto &info) { return std::string(info.param.name); });

// A 401 is reported as keyRefused here, and the detail "bad key" is taken from the nested error
// object of the answer. The configured base URL has no path, so "/v1/messages" is added by the
// provider, and the response id from the options travels as a header.
TEST(AnthropicProviderTest, TheRequestCarriesItsHeadersAndARefusalSaysWhatTheServerSaid)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueue(ScriptedResponse::json(401, R"({"error":{"message":"bad key"}})"));
    AnthropicProvider provider(anthropicConfig(preset.rootUrl()));
    LLMCompletionOptions options;
    options.responseId = QStringLiteral("r-1");

    const auto events =
        awaitEvents(provider.chatCompletion({message(LLMRole::user, "Hi")}, options, std::nullopt));

    EXPECT_EQ(describe(events),
              QStringList({"error LLMHttpException(status: 401, kind: keyRefused, detail: bad "
                           "key)"}));
    const auto &request = server.requests().at(0);
    EXPECT_EQ(request.path(), QStringLiteral("/v1/messages"));
    EXPECT_EQ(request.header("x-api-key"), "ak-test");
    EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(request.header("X-Tavrolo-Response-Id"), "r-1");
    EXPECT_EQ(provider.providerId(), QStringLiteral("anthropic_claude"));
}

// Reads one event, cancels, then keeps reading. The generator is taken by value so that it lives
// in the coroutine's own frame, while the provider is only pointed to and must outlive the task.
QCoro::Task<QStringList>
cancelAfterFirstEvent(QCoro::AsyncGenerator<agent_core::LLMStreamEvent> events,
                      AnthropicProvider *provider)
{
    QStringList seen;
    // Runs the stream up to its first event. The dereference below needs one to exist, so callers
    // must script an answer that begins with some output.
    auto it = co_await events.begin();
    seen.append(describe(*it));
    provider->cancel();
    // Reads on to the end instead of returning, so that an event delivered after the cancel would
    // show up as an extra line.
    for (co_await ++it; it != events.end(); co_await ++it)
        seen.append(describe(*it));
    co_return seen;
}

TEST(AnthropicProviderTest, CancelEndsTheStreamAtOnceAndAbortsItsRequest)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    // Nothing follows the first piece: only an abort ends the request.
    preset.enqueueStalledStream(AnthropicStreamBuilder().textBlock(0, "Hi").bytes());
    // Shared by the test and the client, so that the test can count the timers left on it
    // afterwards. Nothing here moves the clock forward.
    auto clock = std::make_shared<runtime::ManualClock>();
    http::HttpClientOptions options;
    options.baseUrl = server.baseUrl();
    options.clock = clock;
    AnthropicProvider provider(anthropicConfig(preset.rootUrl()),
                               std::make_shared<http::HttpClient>(options));

    const QStringList seen = tavrolo::testing::awaitTask(cancelAfterFirstEvent(
        provider.chatCompletion({message(LLMRole::user, "Hi")}, {}, std::nullopt), &provider));

    EXPECT_EQ(seen, QStringList({"text Hi"}));
    // An aborted request leaves no time-out waiting on the clock.
    EXPECT_TRUE(tavrolo::testing::waitFor([&clock] { return clock->pendingTimers() == 0; }));
}

// Two streams are open on one provider and the older one finishes first. If its end cleared the
// provider's record of the active request, the later cancel would miss the newer stream, whose
// answer never completes.
TEST(AnthropicProviderTest, AFinishingRequestLeavesTheNewerActiveStreamCancellable)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    ScriptedResponse older;
    older.headers = {{"Content-Type", "text/event-stream"}};
    older.bodyPieces = {AnthropicStreamBuilder().textBlock(0, "old").messageStop().bytes()};
    older.delay = std::chrono::milliseconds(100);
    preset.enqueue(older);
    preset.enqueueStalledStream(AnthropicStreamBuilder().textBlock(0, "new").bytes());
    AnthropicProvider provider(anthropicConfig(preset.rootUrl()));

    // Both calls are made before either stream is read; the older answer is also held back by 100
    // ms.
    auto first = provider.chatCompletion({message(LLMRole::user, "1")}, {}, std::nullopt);
    auto second = provider.chatCompletion({message(LLMRole::user, "2")}, {}, std::nullopt);
    // Must be read to its end before the cancel below, since the state left behind by a finished
    // request is what is being tested.
    EXPECT_EQ(describe(awaitEvents(std::move(first))), QStringList({"text old", "done -"}));
    const QStringList seen = tavrolo::testing::awaitTask(
        cancelAfterFirstEvent(std::move(second), &provider), std::chrono::seconds(5));

    EXPECT_EQ(seen, QStringList({"text new"}));
}

// The first two answers carry the same blocks and differ only in stop_reason, so the presence of
// toolCalls can depend on nothing else. The queue order has to match the order of the three
// complete calls.
TEST(AnthropicProviderTest, CompleteReturnsToolCallsOnlyForAToolUseStop)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    // A tool call sits between two text blocks; the texts are joined without a separator, giving
    // "AB".
    const QByteArray blocks =
        R"([{"type":"text","text":"A"},{"type":"tool_use","id":"t1","name":"f","input":{"x":1}},{"type":"text","text":"B"}])";
    preset.enqueue(
        ScriptedResponse::json(200, R"({"content":)" + blocks + R"(,"stop_reason":"end_turn"})"));
    preset.enqueue(
        ScriptedResponse::json(200, R"({"content":)" + blocks + R"(,"stop_reason":"tool_use"})"));
    // A successful status without a content list, sent as plain text. It must end in an exception
    // and not in an empty message.
    preset.enqueue(ScriptedResponse::text(200, R"({"stop_reason":"end_turn"})"));
    AnthropicProvider provider(anthropicConfig(preset.rootUrl()));
    const std::vector<LLMMessage> ask{message(LLMRole::system, "S"), message(LLMRole::user, "Hi")};

    const LLMMessage text =
        tavrolo::testing::awaitTask(provider.complete(ask, {}, metricQueryTool()));
    EXPECT_EQ(text.content, QStringLiteral("AB"));
    // The tool_use block is present in this answer too, but with "end_turn" it is not handed on.
    EXPECT_FALSE(text.toolCalls);
    EXPECT_FALSE(preset.requestBody(0).contains("stream"));
    EXPECT_FALSE(preset.requestBody(0).contains("tool_choice"));

    const LLMMessage calls =
        tavrolo::testing::awaitTask(provider.complete(ask, {}, metricQueryTool()));
    EXPECT_EQ(calls.content, QStringLiteral("AB"));
    // Stops the test when the optional is empty, since the next check dereferences it.
    ASSERT_TRUE(calls.toolCalls);
    // The input object comes back as compact JSON text, the same form in which tool calls are kept
    // in messages.
    EXPECT_EQ(*calls.toolCalls,
              std::vector<LLMToolCall>(
                  {{QStringLiteral("t1"), QStringLiteral("f"), QStringLiteral("{\"x\":1}")}}));

    EXPECT_THROW((void)tavrolo::testing::awaitTask(provider.complete(ask, {}, std::nullopt)),
                 agent_core::AgentStateError);
}

// The address is plain http and not this computer, and the config holds a key, so both entry
// points refuse. The other tests also use a key over http, but with the fake server on this
// machine.
TEST(AnthropicProviderTest, AKeyGoesOnlyOverHttpsOrToThisComputer)
{
    AnthropicProvider keyed(anthropicConfig(QStringLiteral("http://192.0.2.1")));
    EXPECT_EQ(describe(awaitEvents(keyed.chatCompletion({message(LLMRole::user, "Hi")}, {}, {}))),
              QStringList({"error API keys are only sent over https or to this computer"}));
    // The same refusal as above, thrown this time because complete has no event stream to report
    // it in.
    EXPECT_THROW(
        (void)tavrolo::testing::awaitTask(keyed.complete({message(LLMRole::user, "Hi")}, {}, {})),
        agent_core::AgentStateError);
}

// The client is held by the test and by the provider, hence a count of 2; dispose must bring it
// down to 1 while the provider object itself still exists.
TEST(AnthropicProviderTest, DisposeLetsTheClientGo)
{
    auto client = std::make_shared<http::HttpClient>(http::HttpClientOptions{});
    AnthropicConfig relay = anthropicConfig(QString());
    relay.apiKey.clear();
    AnthropicProvider relayed(relay, client);
    ASSERT_EQ(client.use_count(), 2);
    relayed.dispose();
    EXPECT_EQ(client.use_count(), 1);
    // Calling a disposed provider is allowed and yields one error event.
    EXPECT_EQ(describe(awaitEvents(relayed.chatCompletion({message(LLMRole::user, "Hi")}, {}, {}))),
              QStringList({"error The model provider was closed"}));
}

} // namespace
} // namespace tavrolo::agent_llm
