/*
 * Checks the OpenAI-compatible provider from the outside: a scripted local HTTP server plays the
 * model server, the provider sends its request there, and the events it yields are compared as
 * short strings. An answer has to be queued before the request it belongs to, and queued answers
 * are used up in order. Tables of cases cover the URL, the request body, the stream format and
 * HTTP failures, while single tests cover cancelling, time-outs, logging and disposal. Tests about
 * silence give the HTTP client a manual clock, so that minutes pass without real waiting.
 */
#include "features/agent/llm/openai_compatible_provider.h"

#include "agent_core/agent_errors.h"
#include "features/agent/llm/llm_http_exception.h"
#include "http/http_client.h"
#include "llm_stream_steps.h"
#include "runtime/clock.h"
#include "support/llm_preset.h"
#include "support/log_capture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_llm {
namespace {

using agent_core::LLMCompletionOptions;
using agent_core::LLMMessage;
using agent_core::LLMRole;
using agent_core::LLMToolDefinition;
using nlohmann::ordered_json;
using tavrolo::testing::BodyFraming;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::LlmPreset;
using tavrolo::testing::OpenAiStreamBuilder;
using tavrolo::testing::ScriptedResponse;
using testing::awaitEvents;
using testing::describe;
using testing::httpFailureOf;
using testing::metricQueryTool;
using testing::StreamCase;

// The system message comes first on purpose: the body test looks for it at messages[0].
std::vector<LLMMessage> askOnce()
{
    return {LLMMessage{LLMRole::system, QStringLiteral("Be brief."), {}, {}, {}},
            LLMMessage{LLMRole::user, QStringLiteral("Hi"), {}, {}, {}}};
}

// Sets a key on each config it makes, so tests that need a provider without one build the config
// themselves. The default model "m" shows up again in expected texts such as "Model provider error
// (m): boom".
OpenAICompatibleConfig openAiConfig(const QString &baseUrl, const QString &model = "m")
{
    return OpenAICompatibleConfig{QStringLiteral("sk-test"), baseUrl, model};
}

// The shortest complete answer: one text and the end marker, for tests that care about the request
// more than the reply. It reads back as "text Hello" and "done -", where the dash stands for
// missing usage numbers.
QByteArray helloStream()
{
    return OpenAiStreamBuilder().text(QStringLiteral("Hello")).done().bytes();
}

// The suffix is appended to the server's root URL to form the configured address, and path is what
// the server must then see as the request path.
struct BaseUrlCase
{
    const char *name;
    const char *suffix;
    const char *path;
};

class OpenAiBaseUrlTest : public ::testing::TestWithParam<BaseUrlCase>
{};

// Whatever form the address is typed in, the request must reach one well-formed path. The check is
// made on the path the server received, so it covers the whole way from config to wire.
TEST_P(OpenAiBaseUrlTest, TheBaseUrlIsNormalisedBeforeChatCompletions)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueueStream(helloStream());
    // The two leading blanks are part of each case. The provider has to strip them, or the address
    // would not parse as a URL and no request would arrive.
    OpenAICompatibleProvider provider(
        openAiConfig(QStringLiteral("  ") + preset.rootUrl() + QLatin1String(GetParam().suffix)));

    const auto events = awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    // Has to be an ASSERT, because the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].path(), QString::fromLatin1(GetParam().path));
    EXPECT_EQ(describe(events), QStringList({"text Hello", "done -"}));
}

// A bare root gains "/v1", with or without its slash. An address that already ends in v1 keeps it
// once: "/v1/" gives "/v1/chat/completions" and not "/v1/v1/...". A longer prefix such as
// "/api/v1" stays in front.
INSTANTIATE_TEST_SUITE_P(Urls,
                         OpenAiBaseUrlTest,
                         ::testing::Values(BaseUrlCase{"root", "", "/v1/chat/completions"},
                                           BaseUrlCase{"rootSlash", "/", "/v1/chat/completions"},
                                           BaseUrlCase{"v1Slash", "/v1/", "/v1/chat/completions"},
                                           BaseUrlCase{
                                               "apiV1", "/api/v1", "/api/v1/chat/completions"}),
                         [](const auto &info) { return std::string(info.param.name); });

// One request body to build and the keys it must have. The choice is set in the options even when
// withTools is false, which shows that a tool choice alone does not put "tool_choice" into the
// body.
struct BodyCase
{
    const char *name;
    const char *model;
    bool withTools;
    agent_core::LLMToolChoice choice;
    // Compared as a list, so the order of the keys counts as well as their presence.
    std::vector<std::string> keys;
};

class OpenAiBodyTest : public ::testing::TestWithParam<BodyCase>
{};

// Calls openAiRequestBody directly, without a server. Temperature and token limit are set for
// every case, so a key that is absent was left out because of the model and not because its option
// was empty.
TEST_P(OpenAiBodyTest, TheBodyCarriesOnlyTheKeysTheModelAndToolsCallFor)
{
    const BodyCase &c = GetParam();
    LLMCompletionOptions options;
    options.temperature = 0.2;
    options.maxTokens = 4;
    options.toolChoice = c.choice;
    // Without tools the argument is an empty list inside the optional, not an empty optional. Such
    // a list must leave out "tools" and "tool_choice" just as if no list had been given.
    const ordered_json body =
        openAiRequestBody(QString::fromLatin1(c.model),
                          askOnce(),
                          c.withTools ? std::optional(metricQueryTool())
                                      : std::optional(std::vector<LLMToolDefinition>{}),
                          options);

    std::vector<std::string> keys;
    // ordered_json walks its members in the order they were inserted, while plain json would sort
    // them by name and the comparison below would fail.
    for (const auto &[key, _] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(body["stream"], true);
    EXPECT_EQ(body["messages"][0], ordered_json({{"role", "system"}, {"content", "Be brief."}}));
    // The body is const, and the const operator[] of nlohmann json must not be asked for an absent
    // key, so the key is looked up first.
    if (body.contains("max_completion_tokens")) {
        EXPECT_EQ(body["max_completion_tokens"], 4);
    }
    // One check guards both reads, since in the expected lists "temperature" and "max_tokens" come
    // and go together.
    if (body.contains("temperature")) {
        EXPECT_EQ(body["temperature"], 0.2);
        EXPECT_EQ(body["max_tokens"], 4);
    }
    // The one row with tools asks for the required choice, hence the fixed "required" here. The
    // default choice is covered by the provider test further down, where it goes out as "auto".
    if (c.withTools) {
        EXPECT_EQ(body["tools"][0]["type"], "function");
        EXPECT_EQ(body["tools"][0]["function"]["name"], "metric_query");
        EXPECT_EQ(body["tools"][0]["function"]["parameters"], ordered_json({{"type", "object"}}));
        EXPECT_EQ(body["tool_choice"], "required");
    }
}

using Keys = std::vector<std::string>;

// Reasoning models get "max_completion_tokens" and no temperature; the others get "temperature"
// and "max_tokens". The rows mark the borders of that choice: "GPT-5-mini" counts despite its
// capitals, "o3-mini" counts, "o2-large" does not, and "openai/gpt-5" does not either, because the
// vendor prefix stands before the model name.
INSTANTIATE_TEST_SUITE_P(
    Models,
    OpenAiBodyTest,
    ::testing::Values(BodyCase{"reasoningUpperCase",
                               "GPT-5-mini",
                               false,
                               agent_core::LLMToolChoice::required,
                               Keys{"model", "messages", "stream", "max_completion_tokens"}},
                      BodyCase{"o3",
                               "o3-mini",
                               false,
                               agent_core::LLMToolChoice::automatic,
                               Keys{"model", "messages", "stream", "max_completion_tokens"}},
                      BodyCase{"gpt4",
                               "gpt-4o",
                               false,
                               agent_core::LLMToolChoice::required,
                               Keys{"model", "messages", "stream", "temperature", "max_tokens"}},
                      BodyCase{"o2IsNoReasoningModel",
                               "o2-large",
                               false,
                               agent_core::LLMToolChoice::automatic,
                               Keys{"model", "messages", "stream", "temperature", "max_tokens"}},
                      BodyCase{"vendorPrefix",
                               "openai/gpt-5",
                               false,
                               agent_core::LLMToolChoice::automatic,
                               Keys{"model", "messages", "stream", "temperature", "max_tokens"}},
                      BodyCase{"tools",
                               "gpt-4o",
                               true,
                               agent_core::LLMToolChoice::required,
                               Keys{"model",
                                    "messages",
                                    "stream",
                                    "temperature",
                                    "max_tokens",
                                    "tools",
                                    "tool_choice"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Looks at the request as the server received it, first from a provider with a key and then from
// one without. Both use the same server, so the second request is found at index 1.
TEST(OpenAiProviderTest, TheRequestCarriesTheKeyAndTheResponseIdAndNamesTheProvider)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueueStream(helloStream());
    OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()));
    LLMCompletionOptions options;
    // Travels as a header of its own and is not part of the body's key list tested above.
    options.responseId = QStringLiteral("resp-7");

    (void)awaitEvents(provider.chatCompletion(askOnce(), options, metricQueryTool()));

    const auto &request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Authorization"), "Bearer sk-test");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("X-Tavrolo-Response-Id"), "resp-7");
    // The options leave toolChoice at its default, which is written as "auto" once tools are sent
    // along.
    EXPECT_EQ(preset.requestBody(0)["tool_choice"], "auto");
    // The id contains the address, so providers for different servers have different ids.
    EXPECT_EQ(provider.providerId(), QStringLiteral("openai_compatible_") + preset.rootUrl());

    // Without a key no Authorization header goes out.
    preset.enqueueStream(helloStream());
    OpenAICompatibleProvider keyless(
        OpenAICompatibleConfig{std::nullopt, preset.rootUrl(), QStringLiteral("m")});
    (void)awaitEvents(keyless.chatCompletion(askOnce(), {}, std::nullopt));
    EXPECT_FALSE(server.requests().at(1).hasHeader("Authorization"));
}

// Tool calls are told apart by index. A piece with a new id opens a call; a piece without an id
// continues the open call at its index, and is dropped if there is none, as "lost" at index 1
// shows. When "c2" arrives at index 0 while "c1" is open, a second start follows without an end
// for the first. An open call is ended when the stream is done.
class OpenAiStreamTest : public ::testing::TestWithParam<StreamCase>
{};

// Each case is a raw answer and the events it must become. An error event is the last one: after
// the "boom" chunk neither the text "never" nor a done event may follow. Tools are offered in
// every case, also where the answer only has text.
TEST_P(OpenAiStreamTest, TheStreamBecomesProviderEvents)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    // Pieces of 7 bytes cut chunks in the middle of their lines.
    preset.enqueueStream(GetParam().events, 7);
    OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()));

    const auto events = awaitEvents(provider.chatCompletion(askOnce(), {}, metricQueryTool()));

    EXPECT_EQ(describe(events), GetParam().expected);
}

// Usage is reported only if the end marker arrives: the same numbers give "done 3/2/5" with it and
// "done -" without it. In "ignoredLines" a comment, an event line, a data line with no blank after
// its colon, broken JSON and a JSON array are all skipped without an error. The end marker still
// counts with trailing blanks, and text behind it is not read. A chunk that is a JSON object with
// parts of the wrong type, however, ends the stream with an error.
INSTANTIATE_TEST_SUITE_P(
    Streams,
    OpenAiStreamTest,
    ::testing::Values(
        StreamCase{"textUsageDone",
                   OpenAiStreamBuilder().text("Hel").text("lo").usage(3, 2, 5).done().bytes(),
                   {"text Hel", "text lo", "done 3/2/5"}},
        StreamCase{"noDoneNoUsage",
                   OpenAiStreamBuilder().text("Hel").text("lo").usage(3, 2, 5).bytes(),
                   {"text Hel", "text lo", "done -"}},
        StreamCase{"toolPieces",
                   OpenAiStreamBuilder()
                       .toolCall(0, "c1", "metric_query", "")
                       .toolCall(0, {}, {}, "{\"a\"")
                       .toolCall(1, {}, {}, "lost")
                       .toolCall(0, {}, {}, ":1}")
                       .done()
                       .bytes(),
                   {"start 0 c1 metric_query",
                    "delta 0 ",
                    "delta 0 {\"a\"",
                    "delta 0 :1}",
                    "end 0",
                    "done -"}},
        // Servers that repeat the id and name in every piece keep one call; a new id restarts it.
        StreamCase{"repeatedIdKeepsTheCall",
                   OpenAiStreamBuilder()
                       .toolCall(0, "c1", "f", "{")
                       .toolCall(0, "c1", "f", "}")
                       .toolCall(0, "c2", "g", "[]")
                       .done()
                       .bytes(),
                   {"start 0 c1 f",
                    "delta 0 {",
                    "delta 0 }",
                    "start 0 c2 g",
                    "delta 0 []",
                    "end 0",
                    "done -"}},
        StreamCase{"errorChunk",
                   OpenAiStreamBuilder().error("boom").text("never").done().bytes(),
                   {"error Model provider error (m): boom"}},
        StreamCase{"ignoredLines",
                   OpenAiStreamBuilder()
                       .line(": keep-alive")
                       .line("event: message")
                       .line("data:{\"choices\":[{\"delta\":{\"content\":\"x\"}}]}")
                       .line("data: {not json")
                       .line("data: [1]")
                       .reasoning("hmm")
                       .line("data: [DONE]   ")
                       .text("after")
                       .bytes(),
                   {"thinking hmm", "done -"}},
        StreamCase{"choicesOfTheWrongKind",
                   OpenAiStreamBuilder().text("a").line("data: {\"choices\":{}}").done().bytes(),
                   {"text a", "error The chunk's \"choices\" is not a list"}},
        StreamCase{"toolPieceWithoutIndex",
                   OpenAiStreamBuilder()
                       .line(R"(data: {"choices":[{"delta":{"tool_calls":[{"id":"c"}]}}]})")
                       .done()
                       .bytes(),
                   {"error A tool call piece has no integer \"index\""}}),
    [](const auto &info) { return std::string(info.param.name); });

// A refused request: the status and body the server sends, then the kind and the user-facing
// message the exception must have.
struct HttpFailureCase
{
    const char *name;
    int status;
    QByteArray body;
    LLMHttpErrorKind kind;
    QString eventMessage;
};

class OpenAiHttpFailureTest : public ::testing::TestWithParam<HttpFailureCase>
{};

// An error status produces no text and no done event, just the one exception. Kind, status and
// message are checked separately because callers can act on the first two while the user reads the
// third.
TEST_P(OpenAiHttpFailureTest, AFailedRequestEndsInOneLLMHttpException)
{
    const HttpFailureCase &c = GetParam();
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueue(ScriptedResponse::json(c.status, c.body));
    OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()));

    const auto events = awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    ASSERT_EQ(events.size(), 1U);
    const auto failure = httpFailureOf(events);
    // The failure is optional and is empty when the events hold no such exception, so this check
    // must stop the test before it is dereferenced.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), c.kind);
    EXPECT_EQ(failure->statusCode(), c.status);
    EXPECT_EQ(failure->eventMessage(), c.eventMessage);
}

// The server's own message is taken out of the JSON body and appended in both rows. A 500 is
// passed on with its number, while a 401 gets its own kind and tells the user where to correct the
// key.
INSTANTIATE_TEST_SUITE_P(
    Statuses,
    OpenAiHttpFailureTest,
    ::testing::Values(
        HttpFailureCase{"serverError",
                        500,
                        R"({"error": {"message": "boom"}})",
                        LLMHttpErrorKind::other,
                        QStringLiteral("Model provider request failed (HTTP 500): boom")},
        HttpFailureCase{"unauthorized",
                        401,
                        R"({"error": {"message": "bad key"}})",
                        LLMHttpErrorKind::keyRefused,
                        QStringLiteral("The model server refused the API key (HTTP 401). Check "
                                       "the key and the server address in Settings → AI. The "
                                       "server said: bad key")}),
    [](const auto &info) { return std::string(info.param.name); });

// With no server behind the address there is no HTTP status to report, which sets this failure
// apart from the refused requests above.
TEST(OpenAiProviderTest, ARefusedConnectionIsAnUnreachableServer)
{
    quint16 port = 0;
    {
        // The server lives only in this block. It supplies a port number that was just free to
        // use, and once it is destroyed nothing listens there, so the connection is refused at
        // once instead of running into a time-out.
        FakeHttpServer gone;
        port = gone.port();
    }
    OpenAICompatibleProvider provider(
        openAiConfig(QStringLiteral("http://127.0.0.1:%1").arg(port)));

    const auto events = awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    const auto failure = httpFailureOf(events);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), LLMHttpErrorKind::serverUnreachable);
    EXPECT_EQ(failure->statusCode(), std::nullopt);
}

// Cancelling has two outcomes, depending on how far the answer has come. Before any response it
// becomes an LLMHttpException of kind other with a general text; once the body is being read, the
// HTTP client's own cancel error comes through as it is.
TEST(OpenAiProviderTest, CancellingBeforeTheAnswerIsOtherAndDuringTheBodyTheClientsCancel)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    ScriptedResponse late = ScriptedResponse::text(200, "never");
    // Holds the answer back long enough for the cancel to come first; without the delay the
    // response could win the race.
    late.delay = std::chrono::milliseconds(500);
    preset.enqueue(late);
    OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()));

    // The reading task runs alongside the test here and is awaited only after the cancel. Awaiting
    // it at once would leave no moment at which to cancel.
    auto before = testing::readEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));
    // Cancelling earlier could hit a request that had not yet left, which would be a different
    // case from the one tested.
    ASSERT_TRUE(server.waitForRequests(1));
    provider.cancel();
    const auto cancelledEarly = tavrolo::testing::awaitTask(std::move(before));
    const auto early = httpFailureOf(cancelledEarly);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->kind(), LLMHttpErrorKind::other);
    EXPECT_EQ(early->eventMessage(),
              QStringLiteral("The AI service returned an error. Please try again."));

    // Small pieces with pauses keep the answer going well past the first text, so that the cancel
    // falls inside the body. It also shows that the provider can be used again after a cancel.
    preset.enqueueStream(
        OpenAiStreamBuilder().text("a").text("b").done().bytes(), 8, std::chrono::milliseconds(30));
    auto stream = provider.chatCompletion(askOnce(), {}, std::nullopt);
    // Generator and provider are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, whereas captures live in the lambda object and can be gone when
    // it resumes.
    const auto firstAndRest = [](QCoro::AsyncGenerator<agent_core::LLMStreamEvent> events,
                                 OpenAICompatibleProvider *owner)
        -> QCoro::Task<std::vector<agent_core::LLMStreamEvent>> {
        std::vector<agent_core::LLMStreamEvent> seen;
        auto it = co_await events.begin();
        seen.push_back(*it);
        owner->cancel();
        // Reads on to the end after the cancel, so that a late "text b" would be noticed.
        for (co_await ++it; it != events.end(); co_await ++it)
            seen.push_back(*it);
        co_return seen;
    };
    const auto during = tavrolo::testing::awaitTask(firstAndRest(std::move(stream), &provider));
    EXPECT_EQ(describe(during), QStringList({"text a", "error http cancel"}));
}

// Reports how many body pieces the server had sent when the first text came out, and collects the
// whole text on the way. A result of -1 means that no text came. The server and the text are held
// by pointer and must outlive the task.
QCoro::Task<int> piecesSentAtFirstText(QCoro::AsyncGenerator<agent_core::LLMStreamEvent> stream,
                                       const FakeHttpServer *server,
                                       QString *text)
{
    int sent = -1;
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        if (const auto *delta = std::get_if<agent_core::LLMTextDeltaEvent>(&*it)) {
            // Recorded for the first text alone; later ones would only show a larger count.
            if (sent < 0)
                sent = server->bodyPiecesSent();
            *text += delta->text;
        }
    }
    co_return sent;
}

// Proves that the provider does not gather the answer before handing it on. Both ways of marking a
// body's end are run, chunked and by closing the connection, because an HTTP client may handle
// them by different paths.
TEST(OpenAiProviderTest, TextArrivesWhileTheAnswerIsStillStreamingInOneBytePieces)
{
    for (const BodyFraming framing : {BodyFraming::chunked, BodyFraming::closeDelimited}) {
        FakeHttpServer server;
        LlmPreset preset(server);
        // Every code point of the emoji lands in pieces of its own.
        const QByteArray events = OpenAiStreamBuilder()
                                      .text(QStringLiteral("Hi \U0001F600"))
                                      .text(QStringLiteral(" there"))
                                      .done()
                                      .bytes();
        preset.enqueueStream(events, 1, std::chrono::milliseconds(5), framing);
        OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()));

        QString text;
        const int sent = tavrolo::testing::awaitTask(piecesSentAtFirstText(
            provider.chatCompletion(askOnce(), {}, std::nullopt), &server, &text));

        // Also fails when no text came at all, since the count is then -1.
        EXPECT_GT(sent, 0);
        // Pieces are one byte long, so the size of the events in bytes is the number of pieces. A
        // smaller count means the first text was out while the server was still sending.
        EXPECT_LT(sent, int(events.size()));
        EXPECT_EQ(text, QStringLiteral("Hi \U0001F600 there"));
    }
}

// The server sends one text and then neither continues nor closes. The test moves the clock
// itself, so the two minutes take no real time.
TEST(OpenAiProviderTest, ASilenceLongerThanTheReceiveTimeoutEndsTheStreamWithAnError)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueueStalledStream(OpenAiStreamBuilder().text("partial").bytes());
    auto clock = std::make_shared<runtime::ManualClock>();
    http::HttpClientOptions options;
    options.clock = clock;
    // One second less than the 121 by which the clock is moved below. Raising it to 121 or more
    // would leave the test waiting for a time-out that is not due.
    options.receiveTimeout = std::chrono::seconds(120);
    OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()),
                                      std::make_shared<http::HttpClient>(options));

    const auto watch = [](QCoro::AsyncGenerator<agent_core::LLMStreamEvent> events,
                          std::shared_ptr<runtime::ManualClock> time)
        -> QCoro::Task<std::vector<agent_core::LLMStreamEvent>> {
        std::vector<agent_core::LLMStreamEvent> seen;
        // The clock is moved between two reads, after the first event is stored and before the
        // next is awaited, so the silence can only count against the rest of the answer.
        for (auto it = co_await events.begin(); it != events.end(); co_await ++it) {
            seen.push_back(*it);
            // The answer has started; now it falls silent for longer than the client waits.
            if (seen.size() == 1)
                time->advance(std::chrono::seconds(121));
        }
        co_return seen;
    };
    const auto events = tavrolo::testing::awaitTask(
        watch(provider.chatCompletion(askOnce(), {}, std::nullopt), clock));

    // The text that had already arrived is kept and the failure follows it. Its status is null
    // although an answer had begun, as the failure is a time-out and not a status.
    EXPECT_EQ(describe(events),
              QStringList({"text partial",
                           "error LLMHttpException(status: null, kind: stoppedAnswering)"}));
}

// The coroutine owns the generator, so returning after the first event destroys it with the rest
// unread. That is how a reader who walks away is imitated.
QCoro::Task<QString> firstEventOnly(QCoro::AsyncGenerator<agent_core::LLMStreamEvent> stream)
{
    auto it = co_await stream.begin();
    co_return describe(*it);
}

// Dropping the stream must be enough to end the request, without a call to cancel. The provider
// and its client stay alive here, so neither can be what ended it.
TEST(OpenAiProviderTest, AReaderThatStopsReadingEndsTheRequest)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueueStalledStream(OpenAiStreamBuilder().text("first").bytes());
    auto clock = std::make_shared<runtime::ManualClock>();
    http::HttpClientOptions options;
    options.clock = clock;
    // The client shares its clock with the test, which makes the client's pending time-outs
    // countable.
    OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()),
                                      std::make_shared<http::HttpClient>(options));

    EXPECT_EQ(tavrolo::testing::awaitTask(
                  firstEventOnly(provider.chatCompletion(askOnce(), {}, std::nullopt))),
              QStringLiteral("text first"));

    // The silent server would hold the request open: dropping the stream aborts it, which
    // leaves no time-out waiting on the clock.
    EXPECT_TRUE(tavrolo::testing::waitFor([&clock] { return clock->pendingTimers() == 0; }));
}

// Three answers are queued for the three calls below, in the same order: plain text, text with a
// tool call, and an answer that fails after its first text.
TEST(OpenAiProviderTest, CompleteAddsTheStreamUpOrFailsWithItsError)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueueStream(OpenAiStreamBuilder().text("O").text("K").done().bytes());
    preset.enqueueStream(OpenAiStreamBuilder()
                             .text("Let me look.")
                             .toolCall(0, "c1", "metric_query", "{\"m\":")
                             .toolCall(0, {}, {}, "1}")
                             .done()
                             .bytes());
    preset.enqueueStream(OpenAiStreamBuilder().text("lost").error("boom").bytes());
    OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()));

    const LLMMessage ok =
        tavrolo::testing::awaitTask(provider.complete(askOnce(), {}, std::nullopt));
    EXPECT_EQ(ok.role, LLMRole::assistant);
    EXPECT_EQ(ok.content, QStringLiteral("OK"));
    // An answer without tool calls leaves the field unset; callers can test it without looking
    // into a list.
    EXPECT_FALSE(ok.toolCalls);

    const LLMMessage call =
        tavrolo::testing::awaitTask(provider.complete(askOnce(), {}, metricQueryTool()));
    EXPECT_EQ(call.content, QStringLiteral("Let me look."));
    ASSERT_TRUE(call.toolCalls);
    // The arguments came in two pieces, "{\"m\":" and "1}", and are joined in order into one
    // string. They stay text and are not parsed.
    EXPECT_EQ(
        *call.toolCalls,
        std::vector<agent_core::LLMToolCall>(
            {{QStringLiteral("c1"), QStringLiteral("metric_query"), QStringLiteral("{\"m\":1}")}}));

    // The text "lost" received before the error is not returned: complete gives either a whole
    // message or an exception.
    EXPECT_THROW((void)tavrolo::testing::awaitTask(provider.complete(askOnce(), {}, std::nullopt)),
                 agent_core::AgentStateError);
}

// The address is plain http and not on this machine, and the config has a key. The refusal arrives
// as an ordinary error event in the stream, so callers need no separate handling for it.
TEST(OpenAiProviderTest, AKeyGoesOnlyOverHttpsOrToThisComputer)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    // A handed-in client that could reach the address shows that nothing is sent.
    OpenAICompatibleProvider keyed(openAiConfig(QStringLiteral("http://192.0.2.1")),
                                   std::make_shared<http::HttpClient>(http::HttpClientOptions{}));

    const auto events = awaitEvents(keyed.chatCompletion(askOnce(), {}, std::nullopt));

    EXPECT_EQ(describe(events),
              QStringList({"error API keys are only sent over https or to this computer"}));
    EXPECT_TRUE(server.requests().empty());
}

// The address carries a user name and password, which people use with servers behind basic
// authentication. The failure has to be logged with enough detail to find the server, yet without
// those two.
TEST(OpenAiProviderTest, AFailureIsLoggedWithoutTheUserInfoOfItsAddress)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    preset.enqueue(ScriptedResponse::json(500, R"({"error":{"message":"boom"}})"));
    // Has to exist before the request is made, or the log line would be missed.
    tavrolo::testing::LogCapture log;
    OpenAICompatibleProvider provider(OpenAICompatibleConfig{
        std::nullopt, QStringLiteral("http://u:p@127.0.0.1:%1/v1").arg(server.port()), "m"});

    const auto events = awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    ASSERT_TRUE(httpFailureOf(events));
    // Messages and error details are searched as one text, so the checks hold whichever of the two
    // a part was logged in.
    const QString logged = log.messages().join(u'\n') + log.errors();
    EXPECT_TRUE(logged.contains(QStringLiteral("OpenAI-compatible streaming request failed: "
                                               "request=http://127.0.0.1:%1/v1/chat/completions")
                                    .arg(server.port())))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("kind: other, detail: boom")));
    // The check covers the complete capture, not just the line with the address, since the
    // password could slip in through the error detail as well.
    EXPECT_FALSE(logged.contains(QStringLiteral("u:p")));
}

// After dispose a call still returns a stream, which holds one error, and nothing reaches the
// server.
TEST(OpenAiProviderTest, ADisposedProviderSendsNothingMore)
{
    FakeHttpServer server;
    LlmPreset preset(server);
    auto client = std::make_shared<http::HttpClient>(http::HttpClientOptions{});
    OpenAICompatibleProvider provider(openAiConfig(preset.rootUrl()), client);

    provider.dispose();
    const auto events = awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    // Disposing the provider also disposes the client it was given. A client shared with something
    // that lives longer would be closed for that too.
    EXPECT_TRUE(client->isDisposed());
    EXPECT_EQ(describe(events), QStringList({"error The model provider was closed"}));
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace tavrolo::agent_llm
