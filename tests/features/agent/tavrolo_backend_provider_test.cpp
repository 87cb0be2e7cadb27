/*
 * Sends chat requests through the relay provider to a local fake server and checks the recorded
 * HTTP request and the events that come back. The fixture publishes a preferences store and signs
 * in a fake account; a test then queues a reply, builds a provider with relay(), drains its stream
 * and reads the request. The store sits in the process-wide service registry, so SetUp and
 * TearDown must stay paired. The last tests need no server: the placeholder provider raises its
 * error, and the facade turns that error into the closing event of a turn.
 */
#include "features/agent/tavrolo_backend_provider.h"

#include "../agent_llm/llm_stream_steps.h"
#include "agent_core/agent_errors.h"
#include "authentication/fake_auth_repository.h"
#include "features/agent/agent_facade.h"
#include "features/agent/cloud_ai_consent.h"
#include "features/agent/llm/llm_http_exception.h"
#include "features/agent/mcp.h"
#include "features/agent/not_ready_provider.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/llm_preset.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using agent_core::LLMCompletionOptions;
using agent_core::LLMMessage;
using agent_core::LLMRole;
using agent_core::LLMToolChoice;
using authentication::testing::FakeAuthRepository;
using authentication::testing::sessionWithToken;
using nlohmann::ordered_json;
using tavrolo::testing::AnthropicStreamBuilder;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::LlmPreset;
using tavrolo::testing::OpenAiStreamBuilder;
using tavrolo::testing::ScriptedResponse;

std::vector<LLMMessage> askOnce()
{
    return {LLMMessage{LLMRole::user, QStringLiteral("Hi"), {}, {}, {}}};
}

/// A relay over the fake server, which stands for the backend, with a signed-in account.
class RelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime::ServiceRegistry::instance().put<platform::PreferencesStore>(m_preferences);
        m_auth->session = sessionWithToken(QStringLiteral("tok-1"));
    }

    void TearDown() override
    {
        // The registry is a singleton that outlives the fixture, so a store left in it would carry
        // one test's consent into later tests of the same process.
        runtime::ServiceRegistry::instance().remove<platform::PreferencesStore>();
    }

    void storeConsent(int version)
    {
        m_preferences->setValue(QString::fromLatin1(cloudAiConsentKey), version);
    }

    // The wire format is derived from the model name, so a test picks the wire by the name it
    // passes. An empty baseUrl points the relay at the fixture's own server, with a slash after
    // the root. A given address moves the relay alone: the backend address stays that of m_server,
    // which lets a test set the two apart.
    TavroloBackendProvider relay(const QString &model, const QString &baseUrl = {})
    {
        const QString base = baseUrl.isEmpty() ? m_preset.rootUrl() + u'/' : baseUrl;
        return TavroloBackendProvider(TavroloBackendConfig{.baseUrl = base,
                                                           .model = model,
                                                           .format = tavroloFormatFromModel(model)},
                                      m_auth,
                                      m_server.baseUrl());
    }

    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<FakeAuthRepository> m_auth = std::make_shared<FakeAuthRepository>();
    FakeHttpServer m_server;
    // Built from m_server, so it must stay declared after it: members are initialised in the order
    // of declaration.
    LlmPreset m_preset{m_server};
};

struct ConsentHeaderCase
{
    // Ends the generated test name, so it must be unique among the cases and made of letters,
    // digits or underscores.
    const char *name;
    // No value means that nothing is written to the store, which is a different start from an
    // outdated version.
    std::optional<int> stored;
    const char *header;
};

class RelayConsentHeaderTest : public RelayTest,
                               public ::testing::WithParamInterface<ConsentHeaderCase>
{};

TEST_P(RelayConsentHeaderTest, TheOpenAiWirePostsUnderV1WithTheTokenAndOnlyTheCurrentConsent)
{
    if (GetParam().stored)
        storeConsent(*GetParam().stored);
    m_preset.enqueueStream(OpenAiStreamBuilder().text(QStringLiteral("Hello")).done().bytes());
    TavroloBackendProvider provider = relay(QStringLiteral("auto"));

    // The stream is drained within the expression that creates it, so the temporary message list
    // from askOnce() is still alive while it runs.
    const auto events =
        agent_llm::testing::awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    ASSERT_EQ(m_server.requests().size(), 1U);
    const auto &request = m_server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), QStringLiteral("/v1/chat/completions"));
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-1");
    // A stored 2 is sent as "2". A stored 1 must give an empty value and not "1", the same as when
    // nothing is stored.
    EXPECT_EQ(request.header(cloudAiConsentHeader), QByteArray(GetParam().header));
    EXPECT_EQ(m_preset.requestBody(0)["model"], "auto");
    EXPECT_EQ(agent_llm::testing::describe(events), QStringList({"text Hello", "done -"}));
}

INSTANTIATE_TEST_SUITE_P(Stored,
                         RelayConsentHeaderTest,
                         ::testing::Values(ConsentHeaderCase{"current", 2, "2"},
                                           ConsentHeaderCase{"older", 1, ""},
                                           ConsentHeaderCase{"none", std::nullopt, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RelayTest, AnAnthropicModelUsesTheMessagesWireWithItsVersionAndNoKey)
{
    storeConsent(2);
    m_preset.enqueueStream(AnthropicStreamBuilder()
                               .messageStart(3)
                               .textBlock(0, QStringLiteral("Hei"))
                               .messageDelta(1)
                               .messageStop()
                               .bytes());
    TavroloBackendProvider provider = relay(QStringLiteral("anthropic:claude-x"));

    const auto events =
        agent_llm::testing::awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    ASSERT_EQ(m_server.requests().size(), 1U);
    const auto &request = m_server.requests()[0];
    EXPECT_EQ(request.path(), QStringLiteral("/v1/messages"));
    EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
    // The account's bearer token authorises the request here, so the key header that the Messages
    // API normally takes must be absent.
    EXPECT_FALSE(request.hasHeader("x-api-key"));
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(request.header(cloudAiConsentHeader), "2");
    EXPECT_EQ(m_preset.requestBody(0)["model"], "anthropic:claude-x");
    EXPECT_TRUE(agent_llm::testing::describe(events).contains(QStringLiteral("text Hei")));
    EXPECT_EQ(provider.providerId(),
              QStringLiteral("tavrolo_backend_anthropic_") + m_preset.rootUrl() + u'/');
}

TEST_F(RelayTest, TheModelPrefixPicksTheWireOnlyInLowerCase)
{
    EXPECT_EQ(tavroloFormatFromModel(QStringLiteral("anthropic:claude")),
              TavroloBackendFormat::anthropic);
    // A capital letter breaks the prefix match, and a name that does not match falls back to the
    // OpenAI format without an error, just as "auto" does.
    EXPECT_EQ(tavroloFormatFromModel(QStringLiteral("Anthropic:claude")),
              TavroloBackendFormat::openAI);
    EXPECT_EQ(tavroloFormatFromModel(QStringLiteral("auto")), TavroloBackendFormat::openAI);
    EXPECT_EQ(toString(TavroloBackendFormat::anthropic),
              QStringLiteral("TavroloBackendFormat.anthropic"));

    m_preset.enqueueStream(OpenAiStreamBuilder().text(QStringLiteral("ok")).done().bytes());
    TavroloBackendProvider provider = relay(QStringLiteral("Anthropic:claude"));
    (void)agent_llm::testing::awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));
    ASSERT_EQ(m_server.requests().size(), 1U);
    EXPECT_EQ(m_server.requests()[0].path(), QStringLiteral("/v1/chat/completions"));
}

TEST_F(RelayTest, ARequiredToolChoiceReachesTheRelayAsAutoWithTheOtherOptionsKept)
{
    m_preset.enqueueStream(OpenAiStreamBuilder().text(QStringLiteral("ok")).done().bytes());
    TavroloBackendProvider provider = relay(QStringLiteral("auto"));
    LLMCompletionOptions options;
    options.toolChoice = LLMToolChoice::required;
    // 0.25 has an exact binary form, so it comes back from the JSON body unchanged and can be
    // compared without a tolerance.
    options.temperature = 0.25;
    options.maxTokens = 77;
    options.responseId = QStringLiteral("resp-9");

    (void)agent_llm::testing::awaitEvents(
        provider.chatCompletion(askOnce(), options, agent_llm::testing::metricQueryTool()));

    ASSERT_EQ(m_server.requests().size(), 1U);
    const ordered_json body = m_preset.requestBody(0);
    EXPECT_EQ(body["tool_choice"], "auto");
    EXPECT_EQ(body["temperature"], 0.25);
    EXPECT_EQ(body["max_tokens"], 77);
    EXPECT_EQ(m_server.requests()[0].header("X-Tavrolo-Response-Id"), "resp-9");
}

TEST_F(RelayTest, A428EndsInConsentRequiredAndClearsTheStoredConsent)
{
    // Stored first so that the last check has a meaning: otherwise the key would be absent whether
    // or not the 428 cleared it.
    storeConsent(2);
    m_preset.enqueue(ScriptedResponse::json(428, R"({"error": "consent_required"})"));
    TavroloBackendProvider provider = relay(QStringLiteral("auto"));

    const auto events =
        agent_llm::testing::awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    ASSERT_FALSE(events.empty());
    // get_if gives null when the last event is of another kind, so the check that follows has to
    // be fatal before error is read.
    const auto *error = std::get_if<agent_core::LLMErrorEvent>(&events.back());
    ASSERT_NE(error, nullptr);
    try {
        // The event carries an exception_ptr, and rethrowing it is the way to reach the concrete
        // type and its kind. Another type lands in the catch-all and fails the test.
        std::rethrow_exception(error->error);
    } catch (const agent_llm::LLMHttpException &failure) {
        EXPECT_EQ(failure.kind(), agent_llm::LLMHttpErrorKind::consentRequired);
    } catch (...) {
        ADD_FAILURE() << "not an HTTP failure of the model request";
    }
    EXPECT_FALSE(m_preferences->contains(QString::fromLatin1(cloudAiConsentKey)));
}

TEST_F(RelayTest, ARelayAddressOffTheBackendsOriginIsSentNoToken)
{
    // Another port of this computer stands for another origin.
    FakeHttpServer elsewhere;
    // relay() still names m_server as the backend, so the relay address and the backend differ by
    // their port alone.
    LlmPreset other(elsewhere);
    other.enqueueStream(OpenAiStreamBuilder().text(QStringLiteral("ok")).done().bytes());
    TavroloBackendProvider provider = relay(QStringLiteral("auto"), other.rootUrl());

    (void)agent_llm::testing::awaitEvents(provider.chatCompletion(askOnce(), {}, std::nullopt));

    ASSERT_EQ(elsewhere.requests().size(), 1U);
    // SetUp has signed the account in, so a token did exist; the header is missing because of the
    // address.
    EXPECT_FALSE(elsewhere.requests()[0].hasHeader("Authorization"));
    EXPECT_TRUE(m_server.requests().empty());
}

TEST(NotReadyProviderTest, EveryCompletionFailsWithNotReady)
{
    const auto &provider = NotReadyProvider::instance();
    EXPECT_EQ(provider->providerId(), QStringLiteral("not-ready"));
    // chatCompletion() throws during the call itself, before there is a stream to drain.
    try {
        (void)provider->chatCompletion(askOnce(), {}, std::nullopt);
        ADD_FAILURE() << "the call made a stream";
    } catch (const agent_core::AgentStateError &error) {
        EXPECT_STREQ(error.what(), "Agent provider not ready");
    }
    // Here the call returns a task and the error comes out when that task is awaited. The call
    // stands outside the try block, so an exception thrown at once would fail the test.
    auto reply = provider->complete(askOnce(), {}, std::nullopt);
    try {
        (void)tavrolo::testing::awaitTask(std::move(reply));
        ADD_FAILURE() << "the reply came";
    } catch (const agent_core::AgentStateError &error) {
        EXPECT_STREQ(error.what(), "Agent provider not ready");
    }
}

// The generator is taken by value so that it lives in the coroutine frame until its last event is
// read. Both begin() and the increment are awaited, because either may have to wait for an event.
QCoro::Task<std::vector<SSEEvent>> readTurn(QCoro::AsyncGenerator<SSEEvent> turn)
{
    std::vector<SSEEvent> events;
    for (auto it = co_await turn.begin(); it != turn.end(); co_await ++it)
        events.push_back(*it);
    co_return events;
}

TEST(NotReadyProviderTest, ATurnBeforeTheFirstProviderEndsInNotReady)
{
    AgentFacade facade(
        AgentFacadeParts{.mcp = std::make_shared<MCP>(), .provider = NotReadyProvider::instance()});

    const std::vector<SSEEvent> events = tavrolo::testing::awaitTask(
        readTurn(facade.runTurn(std::nullopt,
                                agent_chat::AgentConversation::create(QStringLiteral("Chat")),
                                {},
                                QStringLiteral("How far did I ride?"),
                                nullptr)));

    ASSERT_FALSE(events.empty());
    // The exception does not leave the facade: awaitTask returns normally, and the exception's
    // text arrives as the message of the last event.
    EXPECT_EQ(events.back().type, SSEEventType::error);
    EXPECT_EQ(events.back().message, QStringLiteral("Agent provider not ready"));
}

} // namespace
} // namespace tavrolo::agent
