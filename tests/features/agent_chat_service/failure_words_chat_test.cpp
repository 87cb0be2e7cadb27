// What the chat shows when the model server fails or the turn runs out of steps: the words a
// user reads in the assistant's message, from a scripted server on 127.0.0.1 through the real
// provider, turn loop and chat service.
#include "chat_turn_fixture.h"
#include "features/agent/agent_facade.h"
#include "features/agent/llm/anthropic_provider.h"
#include "features/agent/llm/openai_compatible_provider.h"
#include "features/agent/mcp.h"
#include "http/http_client.h"
#include "l10n/l10n.h"
#include "support/llm_preset.h"

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::LlmPreset;
using tavrolo::testing::ScriptedResponse;

// Holds the service and the flag by reference, so both must outlive the task. The flag is set once
// the whole turn is over, whether it succeeded or not.
QCoro::Task<void> send(AgentChatService &chat, QString text, bool &finished)
{
    co_await chat.sendMessageWithStreaming({}, text, text);
    finished = true;
}

/// The chat over the application's facade and a provider of the user's own server.
class FailureWordsTest : public ChatTurnTest
{
protected:
    // The active language is shared by the whole process. Resetting it here, even after a failed
    // assertion, keeps one test's Finnish out of the next.
    ~FailureWordsTest() override { l10n::L10n::setActive(std::nullopt); }

    void use(std::shared_ptr<agent_core::LLMProvider> provider)
    {
        // The service goes before the agent is exchanged and is built again afterwards, so no
        // service is alive while the registry changes. The fake agent is removed first to make
        // room for the facade under the same type.
        service.reset();
        facade = std::make_shared<agent::AgentFacade>(agent::AgentFacadeParts{
            .mcp = std::make_shared<agent::MCP>(), .provider = std::move(provider)});
        registry.remove<agent::Agent>();
        registry.put<agent::Agent>(facade);
        service = std::make_unique<AgentChatService>(notifier, registry);
    }

    void useOpenAi(std::shared_ptr<http::HttpClient> client = nullptr)
    {
        // The provider talks to the scripted server through its root address. Only a test that
        // needs its own timeouts or clock passes a client.
        use(std::make_shared<agent_llm::OpenAICompatibleProvider>(
            agent_llm::OpenAICompatibleConfig{
                QStringLiteral("sk-test"), llm.rootUrl(), QStringLiteral("m")},
            std::move(client)));
    }

    /// The assistant's message of the turn, once the turn is over.
    AgentMessage answerTo(const QString &question)
    {
        bool finished = false;
        auto running = send(*service, question, finished);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a message. The flag lives in this frame, so the wait has to come
        // before the return.
        EXPECT_TRUE(waitFor([&] { return finished; }));
        return lastMessage();
    }

    // Declared before llm, which is built over it.
    FakeHttpServer server;
    LlmPreset llm{server};
    std::shared_ptr<agent::AgentFacade> facade;
};

TEST_F(FailureWordsTest, ARefusedKeyIsNamedAsTheKeyNotAsASession)
{
    // The reply's own message must end up at the end of the chat's sentence, after the status code
    // and the hint about where to change the key.
    llm.enqueue(ScriptedResponse::json(
        401, R"({"error":{"message":"Incorrect API key provided","code":"invalid_api_key"}})"));
    useOpenAi();

    const AgentMessage answer = answerTo(QStringLiteral("How far did I ride?"));

    EXPECT_EQ(answer.status, AgentMessageStatus::failed);
    EXPECT_EQ(answer.content,
              QStringLiteral("The model server refused the API key (HTTP 401). Check the key and "
                             "the server address in Settings → AI. The server said: Incorrect API "
                             "key provided"));
    EXPECT_FALSE(answer.content.contains(QStringLiteral("Sign in")));
}

TEST_F(FailureWordsTest, TheAnthropicServersOwnWordsReachTheChat)
{
    // The text to show lies in the inner error object; the outer type and the api_error code must
    // not reach the user.
    llm.enqueue(ScriptedResponse::json(
        500, R"({"type":"error","error":{"type":"api_error","message":"model not loaded"}})"));
    agent_llm::AnthropicConfig config;
    config.apiKey = QStringLiteral("ak-test");
    config.model = QStringLiteral("claude");
    config.baseUrl = llm.rootUrl();
    use(std::make_shared<agent_llm::AnthropicProvider>(config));

    const AgentMessage answer = answerTo(QStringLiteral("How far did I ride?"));

    EXPECT_EQ(answer.content,
              QStringLiteral("Model provider request failed (HTTP 500): model not loaded"));
}

// The wait comes from the Retry-After header: 30 there becomes "30 sekunnin" in the sentence. The
// server's own "slow down" is not shown. The language is set before the turn starts, since the
// words are chosen while it runs.
TEST_F(FailureWordsTest, ARateLimitSaysWhenToTryAgainInTheUsersLanguage)
{
    ScriptedResponse busy = ScriptedResponse::json(429, R"({"error":{"message":"slow down"}})");
    busy.headers.push_back({"Retry-After", "30"});
    llm.enqueue(busy);
    useOpenAi();
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());

    const AgentMessage answer = answerTo(QStringLiteral("Kuinka pitkälle ajoin?"));

    EXPECT_EQ(answer.content,
              QStringLiteral("Mallipalvelin on ruuhkautunut tai sen käyttöraja on täynnä (HTTP "
                             "429). Yritä uudelleen 30 sekunnin kuluttua."));
}

TEST_F(FailureWordsTest, ASilentServerSaysTheModelStoppedAnswering)
{
    ScriptedResponse silent;
    silent.hang = true;
    llm.enqueue(silent);
    auto time = std::make_shared<runtime::ManualClock>();
    http::HttpClientOptions options;
    options.clock = time;
    // The receive timeout is the one under test, and its 120 seconds are the "2 minutes" of the
    // message. Sending gets 24 hours so that it cannot run out first.
    options.connectTimeout = std::chrono::seconds(120);
    options.receiveTimeout = std::chrono::seconds(120);
    options.sendTimeout = std::chrono::hours(24);
    options.defaultHeaders.set("Content-Type", "application/json");
    useOpenAi(std::make_shared<http::HttpClient>(options));

    bool finished = false;
    auto running = send(*service, QStringLiteral("How far did I ride?"), finished);
    // The request must have reached the server before the clock moves; otherwise the 121 seconds
    // could use up the connect timeout instead.
    ASSERT_TRUE(server.waitForRequests(1));
    // A short wait on the shared clock, not the manual one, lets the event loop run so that the
    // client gets to waiting for the reply.
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(30)));
    // One second past the limit of 120, so the timeout expires without the test waiting two
    // minutes.
    time->advance(std::chrono::seconds(121));
    ASSERT_TRUE(waitFor([&] { return finished; }));

    EXPECT_EQ(lastMessage().content,
              QStringLiteral("The model stopped answering: nothing came from the server for 2 "
                             "minutes. Try again."));
}

// The event's message is English in both turns. With no language set the chat shows that sentence;
// with Finnish active it has to word its own, with the same 30 in it.
TEST_F(ChatTurnTest, ATurnThatRanOutOfStepsSaysSo)
{
    // The loop's event when thirty rounds of tool calls brought no answer.
    const SSEEvent limit{
        .type = SSEEventType::error,
        .message = QStringLiteral("I stopped after 30 rounds of tool calls without reaching an "
                                  "answer. Try asking for one part at a time."),
        .data = Json{
            {"source", "local_agent_loop"}, {"errorCode", "stepLimitReached"}, {"maxSteps", 30}}};
    play({startEvent(), limit});
    EXPECT_EQ(lastMessage().content,
              QStringLiteral("I stopped after 30 rounds of tool calls without reaching an "
                             "answer. Try asking for one part at a time."));

    // This test runs on the plain fixture, which does not reset the language, so it is set back
    // right after the turn. The Finnish text is still expected below, because the message keeps
    // the words it got during the turn.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    play({startEvent(), limit});
    l10n::L10n::setActive(std::nullopt);
    EXPECT_EQ(lastMessage().content,
              QStringLiteral("Lopetin 30 työkalukierroksen jälkeen ilman vastausta. Kokeile "
                             "kysyä yksi osa kerrallaan."));
}

} // namespace
} // namespace tavrolo::agent_chat
