// How a failed or runaway answer of a model server ends, on both wires, against a scripted
// server: in one LLMHttpException whose words say what the user can do about it.
#include "features/agent/llm/anthropic_provider.h"
#include "features/agent/llm/llm_http_exception.h"
#include "features/agent/llm/openai_compatible_provider.h"
#include "http/http_client.h"
#include "llm_stream_steps.h"
#include "runtime/clock.h"
#include "support/llm_preset.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::agent_llm {
namespace {

using agent_core::LLMMessage;
using agent_core::LLMRole;
using agent_core::LLMStreamEvent;
using tavrolo::testing::AnthropicStreamBuilder;
using tavrolo::testing::BodyFraming;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::LlmPreset;
using tavrolo::testing::OpenAiStreamBuilder;
using tavrolo::testing::ScriptedResponse;

/// What a provider of one wire is built from in these tests.
struct ProviderSetup
{
    // Used twice: as the base address in the provider's config and as that of its HTTP client.
    QString root;
    // Decides how a refusal is worded. The same 401 means a refused key on the user's own server
    // and an expired session on the account relay.
    LLMServerRole role = LLMServerRole::ownServer;
    AnswerLimits limits{};
    /// The client's clock; the process clock when null.
    std::shared_ptr<runtime::ManualClock> clock;
    // Tests that play a silence move the clock by 121 seconds, just past this value.
    std::chrono::milliseconds receiveTimeout{std::chrono::seconds(120)};
};

/// One wire: how its provider is made and how its server writes text and the answer's end.
struct ProviderWire
{
    const char *name;
    // Builds a new provider for each setup, so no test inherits a cancelled or half-read state
    // from another.
    std::function<std::unique_ptr<agent_core::LLMProvider>(const ProviderSetup &)> make;
    // Gives bytes without an end marker, so several results can be strung together into one
    // answer. The index numbers the text blocks and must rise within an answer; a wire that has no
    // block numbers ignores it.
    std::function<QByteArray(int index, const QString &text)> text;
    // Appended once after the last text. An answer without it is unfinished.
    QByteArray end;
};

// Both wires get their client from here, so a difference between them comes from the provider and
// not from its time-outs.
std::shared_ptr<http::HttpClient> timedClientFor(const ProviderSetup &setup)
{
    http::HttpClientOptions options;
    options.baseUrl = QUrl(setup.root);
    options.clock = setup.clock;
    options.connectTimeout = std::chrono::seconds(120);
    options.receiveTimeout = setup.receiveTimeout;
    // Far beyond any step by which these tests move the clock, so that a jump meant to run out the
    // receive time-out cannot run out this one instead.
    options.sendTimeout = std::chrono::hours(24);
    options.defaultHeaders.set("Content-Type", "application/json");
    return std::make_shared<http::HttpClient>(options);
}

// The index is unused here, as this wire has no numbered blocks. Each text comes from a fresh
// builder and is a complete piece of stream by itself.
const ProviderWire openAiWire{
    "openAi",
    [](const ProviderSetup &setup) -> std::unique_ptr<agent_core::LLMProvider> {
        OpenAICompatibleConfig config{QStringLiteral("sk-test"), setup.root, QStringLiteral("m")};
        config.serverRole = setup.role;
        config.answerLimits = setup.limits;
        return std::make_unique<OpenAICompatibleProvider>(config, timedClientFor(setup));
    },
    [](int, const QString &text) { return OpenAiStreamBuilder().text(text).bytes(); },
    OpenAiStreamBuilder().done().bytes()};

// Mirrors the OpenAI setup field by field, with role, limits and client taken from the same
// ProviderSetup. Here the index matters: each text is a content block of its own, with its number.
const ProviderWire anthropicWire{
    "anthropic",
    [](const ProviderSetup &setup) -> std::unique_ptr<agent_core::LLMProvider> {
        AnthropicConfig config;
        config.apiKey = QStringLiteral("ak-test");
        config.model = QStringLiteral("claude");
        config.baseUrl = setup.root;
        config.serverRole = setup.role;
        config.answerLimits = setup.limits;
        return std::make_unique<AnthropicProvider>(config, timedClientFor(setup));
    },
    [](int index, const QString &text) {
        return AnthropicStreamBuilder().textBlock(index, text).bytes();
    },
    AnthropicStreamBuilder().messageStop().bytes()};

std::vector<LLMMessage> rideQuestion()
{
    return {LLMMessage{LLMRole::user, QStringLiteral("How far did I ride?"), {}, {}, {}}};
}

/// Every event of the stream, each handed to onEvent as it arrives.
QCoro::Task<std::vector<LLMStreamEvent>>
readEach(QCoro::AsyncGenerator<LLMStreamEvent> stream,
         std::function<void(const LLMStreamEvent &)> onEvent)
{
    // The callback runs after an event is stored and before the next one is awaited. Tests use
    // that gap to move the clock at a known point of the answer.
    std::vector<LLMStreamEvent> events;
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        events.push_back(*it);
        // An empty std::function is allowed and means that nobody is listening; calling it would
        // throw.
        if (onEvent)
            onEvent(events.back());
    }
    co_return events;
}

// Counts text events, not characters. As the servers here send texts of a known size, the count
// also tells how much of the answer was handed on.
int textEventsIn(const std::vector<LLMStreamEvent> &events)
{
    return int(std::count_if(events.begin(), events.end(), [](const LLMStreamEvent &event) {
        return std::holds_alternative<agent_core::LLMTextDeltaEvent>(event);
    }));
}

// Runs each test once per wire, so both providers are held to the same kinds and the same words.
// GoogleTest makes a new fixture for each run, and with it a new server with an empty queue.
class ProviderFailureTest : public ::testing::TestWithParam<ProviderWire>
{
protected:
    // A plain setup for the fixture's server, which tests copy and then change in one or two
    // fields. The receive time-out is left out and keeps its 120 seconds; the null clock means
    // real time.
    [[nodiscard]] ProviderSetup providerSetup() const
    {
        return ProviderSetup{m_preset.rootUrl(), {}, {}, nullptr};
    }

    // Must be declared before the preset, which is built with a reference to it: members are
    // initialised in the order of their declaration.
    FakeHttpServer m_server;
    LlmPreset m_preset{m_server};
};

// The server's answer, followed by the kind and the exact words the user must get for it.
struct RefusalCase
{
    const char *name;
    int status;
    tavrolo::testing::HeaderList headers;
    // An empty body is a case of its own: the message must then end without a "The server said"
    // part.
    QByteArray body;
    LLMHttpErrorKind kind;
    const char *message;
};

// A refused key quotes the server if it said something. A rate limit leaves out the server's
// words, such as "slow down", and names the wait instead, rounded up: 90 seconds become 2 minutes.
// Without Retry-After it only asks for a moment. Other statuses quote the message from the JSON
// body, or the body itself when it is plain text.
const RefusalCase refusals[] = {
    {"unauthorized",
     401,
     {},
     R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})",
     LLMHttpErrorKind::keyRefused,
     "The model server refused the API key (HTTP 401). Check the key and the server address in "
     "Settings → AI. The server said: invalid x-api-key"},
    {"forbidden",
     403,
     {},
     {},
     LLMHttpErrorKind::keyRefused,
     "The model server refused the API key (HTTP 403). Check the key and the server address in "
     "Settings → AI."},
    {"rateLimitedFor30Seconds",
     429,
     {{"Retry-After", "30"}},
     R"({"error":{"message":"slow down"}})",
     LLMHttpErrorKind::rateLimited,
     "The model server is busy or over its rate limit (HTTP 429). Try again in 30 seconds."},
    {"rateLimitedFor2Minutes",
     429,
     {{"Retry-After", "90"}},
     {},
     LLMHttpErrorKind::rateLimited,
     "The model server is busy or over its rate limit (HTTP 429). Try again in 2 minutes."},
    {"rateLimitedWithoutAWait",
     429,
     {},
     {},
     LLMHttpErrorKind::rateLimited,
     "The model server is busy or over its rate limit (HTTP 429). Wait a moment and try again."},
    {"serverError",
     500,
     {},
     R"({"type":"error","error":{"type":"api_error","message":"model not loaded"}})",
     LLMHttpErrorKind::other,
     "Model provider request failed (HTTP 500): model not loaded"},
    {"notFoundAsText",
     404,
     {},
     "no such model: claude-9",
     LLMHttpErrorKind::other,
     "Model provider request failed (HTTP 404): no such model: claude-9"},
};

// All rows run within one test for each wire, and each row gets its own provider. A failed ASSERT
// ends the loop, so the rows after it are not tried in that run.
TEST_P(ProviderFailureTest, ARefusalOfTheUsersOwnServerNamesTheStatusAndWhatToDo)
{
    for (const RefusalCase &c : refusals) {
        // Adds the row's name to a failure, which the loop would otherwise hide.
        SCOPED_TRACE(c.name);
        ScriptedResponse refused = ScriptedResponse::json(c.status, c.body);
        // An empty body does not start with a brace either, so it goes out as text along with the
        // plain sentences.
        if (!c.body.startsWith('{'))
            refused = ScriptedResponse::text(c.status, c.body);
        // Appended, so that headers the response already has are kept.
        for (const auto &header : c.headers)
            refused.headers.push_back(header);
        m_preset.enqueue(refused);
        const auto provider = GetParam().make(providerSetup());

        const auto events = testing::awaitEvents(provider->chatCompletion(rideQuestion(), {}, {}));

        ASSERT_EQ(events.size(), 1U) << testing::describe(events).join(u'|').toStdString();
        const auto failure = testing::httpFailureOf(events);
        ASSERT_TRUE(failure.has_value()) << testing::describe(events).join(u'|').toStdString();
        EXPECT_EQ(failure->kind(), c.kind);
        EXPECT_EQ(failure->statusCode(), c.status);
        EXPECT_EQ(failure->eventMessage(), QString::fromUtf8(c.message));
    }
}

// Retry-After may hold a date in place of a number of seconds. It has to be turned into a wait
// measured from the moment the answer is read.
TEST_P(ProviderFailureTest, AWaitGivenAsADateCountsFromNow)
{
    // Read from the system clock, since this setup has no manual one and the provider compares the
    // date with real time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ScriptedResponse refused = ScriptedResponse::json(429, "{}");
    refused.headers.push_back(
        {"Retry-After", now.addSecs(600).toString(Qt::RFC2822Date).toLatin1()});
    m_preset.enqueue(refused);
    const auto provider = GetParam().make(providerSetup());

    const auto failure = testing::httpFailureOf(
        testing::awaitEvents(provider->chatCompletion(rideQuestion(), {}, {})));

    ASSERT_TRUE(failure.has_value());
    ASSERT_TRUE(failure->retryAfter().has_value());
    // The seconds that passed since "now" was read only shorten the wait.
    EXPECT_LE(failure->retryAfter()->count(), 600);
    // Ten seconds of slack for a slow run, and for the fraction of a second that the date format
    // drops. The words stay the same across the whole range, as 590 seconds also round up to 10
    // minutes.
    EXPECT_GE(failure->retryAfter()->count(), 590);
    EXPECT_TRUE(failure->eventMessage().endsWith(QStringLiteral("Try again in 10 minutes.")))
        << failure->eventMessage().toStdString();
}

// With the account relay a 401 concerns the user's session and not an API key. The message
// therefore asks for a new sign-in, and the server's "token expired" is not shown.
TEST_P(ProviderFailureTest, TheRelayKeepsItsAccountWords)
{
    m_preset.enqueue(ScriptedResponse::json(401, R"({"message":"token expired"})"));
    ProviderSetup relay = providerSetup();
    relay.role = LLMServerRole::accountRelay;
    const auto provider = GetParam().make(relay);

    const auto failure = testing::httpFailureOf(
        testing::awaitEvents(provider->chatCompletion(rideQuestion(), {}, {})));

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), LLMHttpErrorKind::sessionExpired);
    EXPECT_EQ(failure->eventMessage(),
              QStringLiteral("Your session has expired. Sign in again to continue."));
}

// Unlike a refusal, this failure comes without any answer. The advice is to check that the server
// runs and that its address is right, as either can be the cause.
TEST_P(ProviderFailureTest, AServerThatIsNotThereIsNamedWithItsAddress)
{
    quint16 port = 0;
    {
        // Gives a port where nothing listens once the block ends. The fixture's own server keeps
        // running and plays no part here.
        FakeHttpServer gone;
        port = gone.port();
    }
    ProviderSetup away = providerSetup();
    away.root = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const auto provider = GetParam().make(away);

    const auto failure = testing::httpFailureOf(
        testing::awaitEvents(provider->chatCompletion(rideQuestion(), {}, {})));

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), LLMHttpErrorKind::serverUnreachable);
    EXPECT_EQ(failure->eventMessage(),
              QStringLiteral("Could not reach the model server. Check that it is running and "
                             "that its address in Settings → AI is right."));
}

// The silence falls before the first byte of the answer. It has to be told apart from an
// unreachable server, because the connection was made and the request was taken.
TEST_P(ProviderFailureTest, AServerThatTookTheRequestAndSaysNothingHasStoppedAnswering)
{
    ScriptedResponse silent;
    // The server takes the request and sends nothing, not even a status.
    silent.hang = true;
    m_preset.enqueue(silent);
    ProviderSetup timed = providerSetup();
    timed.clock = std::make_shared<runtime::ManualClock>();
    const auto provider = GetParam().make(timed);

    // Reading starts now and is awaited only at the end, which leaves the test free to move the
    // clock while the request is open.
    auto reading = readEach(provider->chatCompletion(rideQuestion(), {}, {}), {});
    ASSERT_TRUE(m_server.waitForRequests(1));
    // The request has gone out whole: from now on the client waits for the answer.
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(30)));
    // One second past the 120 of the receive time-out. The expected message says 2 minutes, which
    // is the limit itself; 121 seconds would be rounded up to 3.
    timed.clock->advance(std::chrono::seconds(121));
    const auto events = tavrolo::testing::awaitTask(std::move(reading));

    const auto failure = testing::httpFailureOf(events);
    ASSERT_TRUE(failure.has_value()) << testing::describe(events).join(u'|').toStdString();
    EXPECT_EQ(failure->kind(), LLMHttpErrorKind::stoppedAnswering);
    EXPECT_EQ(failure->eventMessage(),
              QStringLiteral("The model stopped answering: nothing came from the server for 2 "
                             "minutes. Try again."));
}

// The second place for a silence, after part of the answer has come. It must give the same kind as
// a server that never began.
TEST_P(ProviderFailureTest, AnAnswerThatFallsSilentHalfwayHasStoppedAnswering)
{
    m_preset.enqueueStalledStream(GetParam().text(0, QStringLiteral("Partial")));
    ProviderSetup timed = providerSetup();
    timed.clock = std::make_shared<runtime::ManualClock>();
    const auto provider = GetParam().make(timed);

    // The clock jumps as soon as the one text is read. The callback refers to the local setup,
    // which is fine because the task is finished before this statement ends.
    const auto events = tavrolo::testing::awaitTask(readEach(
        provider->chatCompletion(rideQuestion(), {}, {}), [&timed](const LLMStreamEvent &e) {
            if (std::holds_alternative<agent_core::LLMTextDeltaEvent>(e))
                timed.clock->advance(std::chrono::seconds(121));
        }));

    // The partial text reaches the reader first and is not withdrawn when the failure follows.
    EXPECT_EQ(textEventsIn(events), 1);
    const auto failure = testing::httpFailureOf(events);
    ASSERT_TRUE(failure.has_value()) << testing::describe(events).join(u'|').toStdString();
    EXPECT_EQ(failure->kind(), LLMHttpErrorKind::stoppedAnswering);
}

// A receive time-out starts anew with each piece, so it can't end an answer that keeps trickling.
// A limit on the whole answer has to do that, and this test shows that it works independently.
TEST_P(ProviderFailureTest, ATrickleThatNeverFallsSilentEndsAtTheAnswersTimeLimit)
{
    // Forty texts, a few bytes at a time: each piece comes well within the receive time-out.
    QByteArray trickle;
    for (int i = 0; i < 40; ++i)
        trickle += GetParam().text(i, QStringLiteral("x"));
    trickle += GetParam().end;
    // Cut only to be counted, with the same 8 bytes as the stream queued next, so that the number
    // matches what the server would send in all.
    const auto pieces = ScriptedResponse::piecesOf(trickle, 8);
    m_preset.enqueueStream(trickle, 8, std::chrono::milliseconds(1));
    ProviderSetup timed = providerSetup();
    timed.clock = std::make_shared<runtime::ManualClock>();
    // Texts that arrive together move the clock on together: no silence may count here.
    timed.receiveTimeout = std::chrono::hours(1);
    const auto provider = GetParam().make(timed);

    // A minute passes between two texts: the ten-minute limit falls after the tenth.
    const auto events = tavrolo::testing::awaitTask(
        readEach(provider->chatCompletion(rideQuestion(), {}, {}),
                 [&timed](const LLMStreamEvent &e) {
                     // Slightly more than a minute for each text: nine make 549 seconds and ten
                     // make 610, which is past the 600 of the limit. All forty would take over 40
                     // minutes.
                     if (std::holds_alternative<agent_core::LLMTextDeltaEvent>(e))
                         timed.clock->advance(std::chrono::seconds(61));
                 }),
        std::chrono::seconds(60));

    const auto failure = testing::httpFailureOf(events);
    ASSERT_TRUE(failure.has_value()) << testing::describe(events).join(u'|').toStdString();
    EXPECT_EQ(failure->kind(), LLMHttpErrorKind::answerTimeLimit);
    EXPECT_EQ(failure->eventMessage(),
              QStringLiteral("The model's answer took longer than 10 minutes and was stopped. "
                             "Try again, or ask for a shorter answer."));
    // One more than the ten that fit, for a text that had already arrived when the limit was
    // passed.
    EXPECT_LE(textEventsIn(events), 11);
    // The server was cut off before its last piece, so the request itself ended and not just the
    // reading of it.
    EXPECT_LT(m_server.bodyPiecesSent(), int(pieces.size()));
}

// The texts add up to 3200 KiB, about three times the limit, so the failure must come well before
// the end of the answer.
TEST_P(ProviderFailureTest, AnAnswerLargerThanItsLimitEndsWithoutBeingReadWhole)
{
    // Two hundred texts of sixteen kilobytes against a limit of one mebibyte.
    QByteArray flood;
    for (int i = 0; i < 200; ++i)
        flood += GetParam().text(i, QString(16 * 1024, u'a'));
    flood += GetParam().end;
    ScriptedResponse answer;
    answer.headers = {{"Content-Type", "text/event-stream"}};
    // Large pieces hold several texts each, so one piece can cross the limit in its middle. The
    // texts in it beyond the limit must not be handed on.
    answer.bodyPieces = ScriptedResponse::piecesOf(flood, 64 * 1024);
    answer.pieceInterval = std::chrono::milliseconds(2);
    answer.framing = BodyFraming::chunked;
    const int total = int(answer.bodyPieces.size());
    m_preset.enqueue(answer);
    ProviderSetup capped = providerSetup();
    // Counts text and not the JSON around it. At 16 KiB each, 64 texts fill the mebibyte exactly.
    capped.limits.maxTextBytes = qint64{1} << 20;
    const auto provider = GetParam().make(capped);

    const auto events = testing::awaitEvents(provider->chatCompletion(rideQuestion(), {}, {}));

    const auto failure = testing::httpFailureOf(events);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), LLMHttpErrorKind::answerTooLarge);
    EXPECT_EQ(failure->eventMessage(),
              QStringLiteral("The model's answer grew larger than 1 MiB and was stopped. Ask for "
                             "a shorter answer."));
    // What was handed on stays within the limit, and the rest is never fetched.
    EXPECT_LE(textEventsIn(events) * 16 * 1024, 1 << 20);
    // Leaves a server that is still connected some time to send more before its pieces are
    // counted.
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(50)));
    EXPECT_LT(m_server.bodyPiecesSent(), total);
}

// No event can be read from a line that has not ended, so a limit on text alone would never
// trigger while the buffer grew. The line limit covers that gap.
TEST_P(ProviderFailureTest, ALineThatNeverEndsIsRefusedOnceItPassesTheLineLimit)
{
    ScriptedResponse endless;
    endless.headers = {{"Content-Type", "text/event-stream"}};
    // Three mebibytes without a line break, in twelve pieces. The first eight fill the 2 MiB named
    // in the message below, and the ninth passes it.
    endless.bodyPieces = ScriptedResponse::piecesOf(QByteArray(3 << 20, 'x'), 256 * 1024);
    endless.framing = BodyFraming::chunked;
    m_preset.enqueue(endless);
    // The limits are left as they are: the line limit holds without being set.
    const auto provider = GetParam().make(providerSetup());

    const auto failure = testing::httpFailureOf(
        testing::awaitEvents(provider->chatCompletion(rideQuestion(), {}, {})));

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), LLMHttpErrorKind::answerTooLarge);
    EXPECT_EQ(failure->eventMessage(),
              QStringLiteral("The model's answer grew larger than 2 MiB and was stopped. Ask for "
                             "a shorter answer."));
}

INSTANTIATE_TEST_SUITE_P(Wires,
                         ProviderFailureTest,
                         ::testing::Values(openAiWire, anthropicWire),
                         [](const auto &info) { return std::string(info.param.name); });

// Checks the wording functions directly, without a server. The flag picks the language, with true
// for Finnish.
TEST(ServerFailureWordsTest, WaitsAndFinnishWords)
{
    using std::chrono::seconds;
    // Waits are rounded up to a whole unit, so nobody is told to come back too early: 61 seconds
    // become 2 minutes and 7201 seconds become 3 hours. The unit changes at exactly 60 and 3600
    // seconds, and a count of one takes the singular.
    EXPECT_EQ(waitWords(seconds(1), false), QStringLiteral("1 second"));
    EXPECT_EQ(waitWords(seconds(59), false), QStringLiteral("59 seconds"));
    EXPECT_EQ(waitWords(seconds(60), false), QStringLiteral("1 minute"));
    EXPECT_EQ(waitWords(seconds(61), false), QStringLiteral("2 minutes"));
    EXPECT_EQ(waitWords(seconds(3600), false), QStringLiteral("1 hour"));
    EXPECT_EQ(waitWords(seconds(7201), false), QStringLiteral("3 hours"));
    // Finnish needs the genitive here, "sekunnin" and "minuutin", so the words can't be translated
    // one by one from the English forms.
    EXPECT_EQ(waitWords(seconds(30), true), QStringLiteral("30 sekunnin"));
    EXPECT_EQ(waitWords(seconds(120), true), QStringLiteral("2 minuutin"));

    // The failure in its JSON form. The status in the text is read from here, and as there is no
    // message of the server, the sentence about what it said is left out.
    const nlohmann::ordered_json data{
        {"type", "llm_http_error"}, {"kind", "keyRefused"}, {"statusCode", 401}};
    EXPECT_EQ(describeServerFailure(LLMHttpErrorKind::keyRefused, data, true),
              QStringLiteral("Mallipalvelin hylkäsi API-avaimen (HTTP 401). Tarkista avain ja "
                             "palvelimen osoite kohdasta Asetukset → AI."));
    // A connection lost halfway (a server that went away reads so, when the network says so).
    http::HttpError lost;
    lost.kind = http::HttpErrorKind::ConnectionError;
    lost.message = QStringLiteral("Remote host closed connection");
    // Built from the client's error without a server, since a connection that breaks at the right
    // moment is hard to stage. A connection error during the stream counts as interrupted, not as
    // an unreachable server.
    const LLMHttpException broken = LLMHttpException::fromStreamFailure(lost, {});
    EXPECT_EQ(broken.kind(), LLMHttpErrorKind::interrupted);
    EXPECT_EQ(broken.eventMessage(),
              QStringLiteral("The connection to the model server broke off in the middle of the "
                             "answer. Try again."));
    // The relay's kinds keep the texts of their own table.
    EXPECT_FALSE(describeServerFailure(LLMHttpErrorKind::sessionExpired, data, false));
    // An empty result is a normal answer here and means that this function has no words for the
    // kind, so a caller must be ready to take them from elsewhere.
    EXPECT_FALSE(describeServerFailure(LLMHttpErrorKind::other, data, false));
}

} // namespace
} // namespace tavrolo::agent_llm
