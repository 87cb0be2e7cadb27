#include "features/agent/local_agent_transport.h"

#include "agent_core/agent_log.h"
#include "config/tavrolo_config.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/not_ready_provider.h"
#include "features/agent/tavrolo_backend_provider.h"
#include "features/settings/settings_notifier.h"
#include "logging/log_level.h"
#include "platform/in_memory_secure_store.h"
#include "runtime/service_registry.h"
#include "support/log_capture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using logging::LogLevel;
using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;
using settings::SettingsModel;

/// The secure store of the tests: refuses the reads it is told to, else keeps keys in memory.
class FlakySecureStore final : public platform::SecureStore
{
public:
    QCoro::Task<platform::SecureStoreResult<std::optional<QString>>> read(QString key) override
    {
        if (refusedReads > 0) {
            --refusedReads;
            co_return common::Failure{platform::SecureStoreError{QStringLiteral("locked")}};
        }
        co_return co_await m_values.read(std::move(key));
    }

    QCoro::Task<platform::SecureStoreResult<void>> write(QString key, QString value) override
    {
        return m_values.write(std::move(key), std::move(value));
    }

    QCoro::Task<platform::SecureStoreResult<void>> remove(QString key) override
    {
        return m_values.remove(std::move(key));
    }

    int refusedReads = 0;

private:
    platform::InMemorySecureStore m_values;
};

class LocalAgentTransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry().put<settings::SettingsNotifier>(m_notifier);
        registry().put<LocalAgentProviderHolder>(m_holder);
        registry().put<platform::SecureStore>(m_secrets);
    }

    void TearDown() override
    {
        registry().remove<settings::SettingsNotifier>();
        registry().remove<LocalAgentProviderHolder>();
        registry().remove<platform::SecureStore>();
        agent_core::setLocalAgentLogHook({});
    }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    void wire()
    {
        setupLocalAgentTransport(
            [this](const ProviderUpdate &update) { m_updates.push_back(update); },
            registry(),
            TransportSources{.signInToken = [this] { return token(); }});
    }

    QCoro::Task<std::optional<QString>> token()
    {
        // A copy: the task takes what it returns.
        std::optional<QString> current = m_token;
        co_return current;
    }

    void change(const LocalAgentSettings::Changes &changes)
    {
        const SettingsModel current = m_notifier->settings();
        m_notifier->updateSettings(
            current.copyWith({.localAgent = current.localAgent().copyWith(changes)}));
    }

    [[nodiscard]] QStringList activations() const
    {
        return m_log.messages(LogLevel::Info)
            .filter(QStringLiteral("Activating local agent provider"));
    }

    bool waitForUpdates(std::size_t count)
    {
        return tavrolo::testing::waitFor([&] { return m_updates.size() >= count; });
    }

    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<settings::SettingsNotifier> m_notifier =
        std::make_shared<settings::SettingsNotifier>(SettingsModel::defaults(), nullptr);
    std::shared_ptr<LocalAgentProviderHolder> m_holder =
        std::make_shared<LocalAgentProviderHolder>();
    std::shared_ptr<FlakySecureStore> m_secrets = std::make_shared<FlakySecureStore>();
    std::vector<ProviderUpdate> m_updates;
    std::optional<QString> m_token = QStringLiteral("tok-1");
};

TEST_F(LocalAgentTransportTest, TheFirstProviderIsTheRelayOnTheBackendOnceTheEventLoopRuns)
{
    wire();
    // The start-up goes on first: until the loop runs the assistant keeps what it has.
    EXPECT_TRUE(m_updates.empty());
    ASSERT_TRUE(waitForUpdates(1));

    const ProviderUpdate &first = m_updates.front();
    const auto relay = std::dynamic_pointer_cast<TavroloBackendProvider>(first.provider);
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->config().baseUrl, config::apiBaseUrl());
    EXPECT_EQ(relay->config().model, QStringLiteral("auto"));
    EXPECT_EQ(first.contextSize, cloudRelayContextSize);
    EXPECT_NE(first.promptBuilder, nullptr);
    EXPECT_NE(first.confirmationManager, nullptr);
    EXPECT_EQ(m_holder->provider(), first.provider);
    EXPECT_EQ(
        activations(),
        QStringList{QStringLiteral("Activating local agent provider: provider=tavroloBackend, "
                                   "endpoint=")
                    + config::apiBaseUrl() + QStringLiteral(", model=auto")});
}

TEST_F(LocalAgentTransportTest, OnlyAChangeOfWhatTheProviderIsBuiltFromRebuildsIt)
{
    wire();
    ASSERT_TRUE(waitForUpdates(1));

    // Another setting of the document, a fresh sign-in token and the saved configurations.
    const SettingsModel current = m_notifier->settings();
    settings::HttpServerSettings server = current.httpServer();
    server.port = 19555;
    m_notifier->updateSettings(current.copyWith({.httpServer = server}));
    m_token = QStringLiteral("tok-2");
    change({.savedApiProviders =
                std::vector<settings::SavedApiProviderConfig>{settings::SavedApiProviderConfig{}}});
    // The steps run in their order: when this one has rebuilt, the ones before it have run.
    change({.customInstructions = QStringLiteral("Answer in metres.")});
    ASSERT_TRUE(waitForUpdates(2));
    EXPECT_EQ(m_updates.size(), 2U);
    EXPECT_EQ(activations().size(), 2);
    EXPECT_EQ(m_holder->provider(), m_updates.back().provider);
    EXPECT_NE(m_updates.back().provider, m_updates.front().provider);

    // Signing out is a change of whom the relay speaks for.
    m_token.reset();
    emit m_notifier->changed();
    ASSERT_TRUE(waitForUpdates(3));
}

TEST_F(LocalAgentTransportTest, StepsRunInTheirOrderAndAFailedOneLeavesTheNextToRun)
{
    wire();
    ASSERT_TRUE(waitForUpdates(1));
    m_secrets->refusedReads = 1;

    change({.baseUrl = QStringLiteral("http://127.0.0.1:9/v1"),
            .provider = LocalAgentProviderType::openAICompatible,
            .model = QStringLiteral("qwen"),
            .contextSize = 32768});
    change({.baseUrl = QStringLiteral("https://api.anthropic.com"),
            .provider = LocalAgentProviderType::anthropic,
            .model = QStringLiteral("claude")});
    ASSERT_TRUE(waitForUpdates(2));

    EXPECT_EQ(m_log.messages(LogLevel::Error),
              QStringList{QStringLiteral("Failed to update local agent transport")});
    ASSERT_EQ(m_updates.size(), 2U);
    EXPECT_EQ(m_updates.back().contextSize, 32768);
    EXPECT_EQ(m_updates.back().provider->providerId(), QStringLiteral("anthropic_claude"));
    EXPECT_EQ(m_holder->provider(), m_updates.back().provider);
}

TEST_F(LocalAgentTransportTest, TheActivationLineShowsNoUserInfoOfTheEndpoint)
{
    wire();
    ASSERT_TRUE(waitForUpdates(1));
    change({.baseUrl = QStringLiteral("http://user:secret@127.0.0.1:9/v1"),
            .provider = LocalAgentProviderType::openAICompatible,
            .contextSize = 4096});
    ASSERT_TRUE(waitForUpdates(2));

    EXPECT_EQ(m_updates.back().contextSize, 4096);
    ASSERT_EQ(activations().size(), 2);
    EXPECT_FALSE(activations().back().contains(QStringLiteral("secret")));
    EXPECT_TRUE(activations().back().contains(QStringLiteral("endpoint=http://127.0.0.1:9/v1")));
}

TEST_F(LocalAgentTransportTest, WithoutASettingsNotifierNothingIsWired)
{
    registry().remove<settings::SettingsNotifier>();
    wire();
    EXPECT_FALSE(tavrolo::testing::waitFor([&] { return !m_updates.empty(); },
                                           std::chrono::milliseconds(200)));
    EXPECT_EQ(m_holder->provider(), nullptr);
}

TEST(ProviderConstructionTest, EachKindBuildsItsProviderAndTheOnDeviceOneIsRefused)
{
    LocalAgentSettings settings;
    settings.provider = LocalAgentProviderType::openAICompatible;
    settings.baseUrl = QStringLiteral("http://127.0.0.1:1234/v1");
    EXPECT_EQ(
        createProviderFromSettings(settings, runtime::ServiceRegistry::instance())->providerId(),
        QStringLiteral("openai_compatible_http://127.0.0.1:1234/v1"));
    settings.provider = LocalAgentProviderType::tavroloBackend;
    settings.model = QStringLiteral("anthropic:claude");
    const auto relay = std::dynamic_pointer_cast<TavroloBackendProvider>(
        createProviderFromSettings(settings, runtime::ServiceRegistry::instance()));
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->config().format, TavroloBackendFormat::anthropic);

    settings.provider = LocalAgentProviderType::onDevice;
    try {
        (void)createProviderFromSettings(settings, runtime::ServiceRegistry::instance());
        ADD_FAILURE() << "an on-device provider was built";
    } catch (const UnsupportedProviderError &error) {
        EXPECT_STREQ(error.what(), "onDevice is only available in debug builds.");
    }
}

} // namespace
} // namespace tavrolo::agent
