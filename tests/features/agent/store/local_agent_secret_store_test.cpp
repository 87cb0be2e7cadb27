/*
 * Checks how API keys are filed in a secure store: one entry for the key in use and one for each
 * configuration id. The in-memory store is shared between the fixture and the secret store under
 * test, so a test can save through one and look at the raw entries in the other. A second store
 * class that fails every call shows that errors are passed on.
 */
#include "features/agent/store/local_agent_secret_store.h"

#include "platform/in_memory_secure_store.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using testing::awaitTask;

// An id as a caller may give it, and the entry name it must lead to.
struct EntryCase
{
    std::optional<QString> configId;
    const char *entry;
};

class ApiKeyEntryTest : public ::testing::TestWithParam<EntryCase>
{};

TEST_P(ApiKeyEntryTest, ConfigurationIdNamesTheEntryTrimmed)
{
    EXPECT_EQ(LocalAgentSecretStore::apiKeyRefForConfig(GetParam().configId),
              QString::fromLatin1(GetParam().entry));
}

// A missing, empty or blank id falls back to the plain entry name. Otherwise the trimmed id is
// appended after an underscore, so " x " ends in "_x".
INSTANTIATE_TEST_SUITE_P(
    Ids,
    ApiKeyEntryTest,
    ::testing::Values(EntryCase{std::nullopt, "tavrolo_local_agent_api_key"},
                      EntryCase{QString(), "tavrolo_local_agent_api_key"},
                      EntryCase{QStringLiteral("   "), "tavrolo_local_agent_api_key"},
                      EntryCase{QStringLiteral(" x "), "tavrolo_local_agent_api_key_x"},
                      EntryCase{QStringLiteral(" saved-config-0 "),
                                "tavrolo_local_agent_api_key_saved-config-0"}));

class LocalAgentSecretStoreTest : public ::testing::Test
{
protected:
    std::shared_ptr<platform::InMemorySecureStore> secure =
        std::make_shared<platform::InMemorySecureStore>();
    LocalAgentSecretStore store{secure};
};

TEST_F(LocalAgentSecretStoreTest, KeysOfTheKeyInUseAndOfEachConfigurationAreKeptApart)
{
    EXPECT_TRUE(awaitTask(store.saveApiKey(QStringLiteral("sk-main"))));
    EXPECT_TRUE(awaitTask(store.saveApiKey(QStringLiteral(" sk-abc "), QStringLiteral("abc"))));

    EXPECT_EQ(awaitTask(store.readApiKey()).value(), QStringLiteral("sk-main"));
    // A blank id reads the main key, by the same rule that names the entries.
    EXPECT_EQ(awaitTask(store.readApiKey(QStringLiteral(" "))).value(), QStringLiteral("sk-main"));
    // Written exactly as given: trimming is the caller's.
    EXPECT_EQ(awaitTask(store.readApiKey(QStringLiteral(" abc "))).value(),
              QStringLiteral(" sk-abc "));
    // Two saves made two entries, so the configuration's key did not overwrite the main one.
    EXPECT_EQ(secure->values().size(), 2);

    // A second instance reads the same entries.
    LocalAgentSecretStore other{secure};
    EXPECT_EQ(awaitTask(other.readApiKey(QStringLiteral("abc"))).value(),
              QStringLiteral(" sk-abc "));
}

TEST_F(LocalAgentSecretStoreTest, AnEmptyKeyDeletesOnlyItsOwnEntry)
{
    EXPECT_TRUE(awaitTask(store.saveApiKey(QStringLiteral("sk-main"))));
    EXPECT_TRUE(awaitTask(store.saveApiKey(QStringLiteral("sk-abc"), QStringLiteral("abc"))));

    // Saving an empty key is how a key is deleted; there is no separate call for it here.
    EXPECT_TRUE(awaitTask(store.saveApiKey(QString(), QStringLiteral("abc"))));

    EXPECT_FALSE(secure->values().contains(QStringLiteral("tavrolo_local_agent_api_key_abc")));
    // A deleted entry reads as a successful empty string, just like one never written, so callers
    // cannot tell the two apart.
    EXPECT_EQ(awaitTask(store.readApiKey(QStringLiteral("abc"))).value(), QString());
    EXPECT_EQ(awaitTask(store.readApiKey()).value(), QStringLiteral("sk-main"));
    EXPECT_EQ(awaitTask(store.readApiKey(QStringLiteral("never-written"))).value(), QString());
}

/// A keychain that refuses everything, as a locked one does.
class LockedStore final : public platform::SecureStore
{
public:
    QCoro::Task<platform::SecureStoreResult<std::optional<QString>>> read(QString) override
    {
        co_return common::Failure{platform::SecureStoreError{QStringLiteral("locked")}};
    }

    QCoro::Task<platform::SecureStoreResult<void>> write(QString, QString) override
    {
        co_return common::Failure{platform::SecureStoreError{QStringLiteral("locked")}};
    }

    QCoro::Task<platform::SecureStoreResult<void>> remove(QString) override
    {
        co_return common::Failure{platform::SecureStoreError{QStringLiteral("locked")}};
    }
};

TEST(LocalAgentSecretStoreFailureTest, ASecureStoreFailureReachesTheCaller)
{
    LocalAgentSecretStore store{std::make_shared<LockedStore>()};

    const auto read = awaitTask(store.readApiKey());
    const auto written = awaitTask(store.saveApiKey(QStringLiteral("sk")));
    // An empty key takes the removal path, so this covers remove() where the line above covers
    // write().
    const auto removed = awaitTask(store.saveApiKey(QString()));

    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, QStringLiteral("locked"));
    EXPECT_FALSE(written);
    EXPECT_FALSE(removed);
}

} // namespace
} // namespace tavrolo::agent
