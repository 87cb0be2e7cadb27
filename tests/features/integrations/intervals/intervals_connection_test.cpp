/*
 * Runs the Intervals.icu connection page controller and its credential storage against a fake HTTP
 * server and a secure store that can be told to refuse single entries. An API key and an athlete
 * id go from the controller to one request for that athlete and, once accepted, through the
 * storage into two separate store entries. The tests seed and read those entries below the
 * storage, so they see what was really kept. What the user is told comes from a recording
 * navigation context, which the fixture puts into the process-wide registry before each test and
 * clears out afterwards.
 */
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "platform/in_memory_secure_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/intervals_preset.h"
#include "tests/features/integrations/integration_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::intervals {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::IntervalsPreset;

// Tests write and read the store directly under these two names, so they have to equal the names
// the storage uses; with another spelling a seeded pair would simply not be found.
const QString kKeyEntry = QStringLiteral("intervals_icu_api_key");
const QString kIdEntry = QStringLiteral("intervals_icu_athlete_id");

/// The in-memory store whose writes or removals of the listed entries fail.
class FlakyStore final : public platform::SecureStore
{
public:
    // Reads are passed on whatever the two lists hold, so a refused write or removal can still be
    // followed by a look at what is stored.
    QCoro::Task<platform::SecureStoreResult<std::optional<QString>>> read(QString key) override
    {
        return inner.read(std::move(key));
    }

    QCoro::Task<platform::SecureStoreResult<void>> write(QString key, QString value) override
    {
        // The refusal comes before inner is touched, so a listed entry keeps the value it had, or
        // stays absent.
        if (failingWrites.contains(key))
            return refuse();
        return inner.write(std::move(key), std::move(value));
    }

    QCoro::Task<platform::SecureStoreResult<void>> remove(QString key) override
    {
        if (failingRemovals.contains(key))
            return refuse();
        return inner.remove(std::move(key));
    }

    platform::InMemorySecureStore inner;
    // A name stays listed until the test changes the set, so repeated writes of that entry keep
    // failing, including one meant to put an earlier value back.
    std::set<QString> failingWrites;
    std::set<QString> failingRemovals;

private:
    // Reports the refusal as a failed result and not as an exception. The callers are plain
    // functions that hand on a task, so it takes a coroutine of its own to make one. The text
    // reappears at the end of the messages the tests expect.
    static QCoro::Task<platform::SecureStoreResult<void>> refuse()
    {
        co_return common::Failure{platform::SecureStoreError{QStringLiteral("keychain locked")}};
    }
};

class IntervalsConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is a singleton, so this entry would outlive the test without the deleteAll
        // in TearDown.
        registry().put<common::NavigationContext>(navigation);
        controller = std::make_shared<IntervalsIntegrationInfoController>(
            IntervalsIntegrationInfoController::IntervalsOptions{
                .storage = storage, .config = IntervalsConfig::forSite(server.baseUrl()).value()},
            registry(),
            integrations::IntegrationInfoController::Options{});
    }

    void TearDown() override { registry().deleteAll(); }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    // Seeds a pair through inner, past the failure lists, so it works even when a test has already
    // set failingWrites.
    void store(const QString &key, const QString &athlete)
    {
        awaitTask(store_->inner.write(kKeyEntry, key));
        awaitTask(store_->inner.write(kIdEntry, athlete));
    }

    [[nodiscard]] const QHash<QString, QString> &stored() const { return store_->inner.values(); }

    // Members are initialised in the order they are declared: the server has to precede the preset
    // built on it, and store_ the storage that wraps it.
    FakeHttpServer server;
    IntervalsPreset preset{server};
    std::shared_ptr<FlakyStore> store_ = std::make_shared<FlakyStore>();
    std::shared_ptr<IntervalsCredentialsStorage> storage =
        std::make_shared<IntervalsCredentialsStorage>(store_);
    std::shared_ptr<integrations::testing::RecordingNavigationContext> navigation =
        std::make_shared<integrations::testing::RecordingNavigationContext>();
    // Stays null until SetUp, which builds it from the server's address and the storage.
    std::shared_ptr<IntervalsIntegrationInfoController> controller;
};

TEST_F(IntervalsConnectionTest, APairCountsOnlyWhenBothEntriesAreStored)
{
    EXPECT_FALSE(awaitTask(storage->getCredentials()).has_value());
    // Half a pair: the athlete id without a key must count as no credentials, and the controller
    // must not show the id either.
    awaitTask(store_->inner.write(kIdEntry, QStringLiteral("i12345")));
    EXPECT_FALSE(awaitTask(storage->hasCredentials()));
    awaitTask(controller->checkConnectionStatus());
    EXPECT_FALSE(controller->isConnected());
    EXPECT_TRUE(controller->athleteId().isEmpty());

    awaitTask(store_->inner.write(kKeyEntry, QStringLiteral("k")));
    EXPECT_EQ(awaitTask(storage->getCredentials()),
              (IntervalsCredentials{QStringLiteral("k"), QStringLiteral("i12345")}));
    // The page's status check reads the store, not the backend's record.
    awaitTask(controller->checkWebIntegrationStatus(true));
    EXPECT_TRUE(controller->isConnected());
    EXPECT_EQ(controller->athleteId(), QStringLiteral("i12345"));
    EXPECT_FALSE(controller->isLoading());
}

TEST_F(IntervalsConnectionTest, AFailedSecondWriteLeavesNoHalfNewPair)
{
    // The key entry remains writable, so the storage is able to undo its own change to the key
    // after the athlete id is refused.
    store_->failingWrites = {kIdEntry};
    // With an earlier pair, the earlier key comes back beside the earlier athlete id.
    store(QStringLiteral("old-key"), QStringLiteral("i1"));
    EXPECT_THROW(
        awaitTask(storage->saveCredentials(QStringLiteral("new-key"), QStringLiteral("i2"))),
        IntervalsStoreError);
    EXPECT_EQ(stored().value(kKeyEntry), QStringLiteral("old-key"));
    EXPECT_EQ(stored().value(kIdEntry), QStringLiteral("i1"));

    // Without one, nothing stays.
    awaitTask(store_->inner.remove(kKeyEntry));
    // Removals go by failingRemovals, so both succeed although failingWrites still lists the
    // athlete id.
    awaitTask(store_->inner.remove(kIdEntry));
    EXPECT_THROW(
        awaitTask(storage->saveCredentials(QStringLiteral("new-key"), QStringLiteral("i2"))),
        IntervalsStoreError);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(IntervalsConnectionTest, AnEmptyValueMakesNoRequestAndKeepsTheStoredPair)
{
    store(QStringLiteral("k"), QStringLiteral("i9"));
    for (const auto &[key, athlete] : {std::pair{QStringLiteral("abc"), QString()},
                                       std::pair{QString(), QStringLiteral("i1")}}) {
        // Each round leaves out one half, and both must end in the same message.
        EXPECT_FALSE(awaitTask(controller->validateAndSaveCredentials(key, athlete)));
        EXPECT_EQ(controller->errorMessage(),
                  QStringLiteral("Please enter both Athlete ID and API Key"));
        EXPECT_FALSE(controller->isValidating());
    }
    // Checked after the loop, so it covers both rounds: the values are rejected before anything
    // reaches the network.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(stored().value(kKeyEntry), QStringLiteral("k"));
    EXPECT_EQ(navigation->shown.last(),
              QStringLiteral("error: Validation Error: Please enter both Athlete ID and API Key"));
}

TEST_F(IntervalsConnectionTest, AnAcceptedPairIsStoredAndConnects)
{
    bool validatingSeen = false;
    // The flag is back to false by the time awaitTask returns, so the true phase can only be
    // caught through the change signal. The local variable latches it, because the later change to
    // false must not wipe it out.
    QObject::connect(&controller->isValidating, &runtime::RxNotifier::changed, [&] {
        validatingSeen = validatingSeen || controller->isValidating();
    });
    EXPECT_TRUE(awaitTask(controller->validateAndSaveCredentials(
        QString::fromLatin1(IntervalsPreset::defaultApiKey), QStringLiteral("i12345"))));

    EXPECT_TRUE(validatingSeen);
    EXPECT_FALSE(controller->isValidating());
    EXPECT_TRUE(controller->isConnected());
    EXPECT_EQ(controller->athleteId(), QStringLiteral("i12345"));
    EXPECT_TRUE(controller->errorMessage().isEmpty());
    EXPECT_EQ(stored().value(kKeyEntry), QString::fromLatin1(IntervalsPreset::defaultApiKey));
    EXPECT_EQ(stored().value(kIdEntry), QStringLiteral("i12345"));
    // An assertion that stops the test, since the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].path(), QStringLiteral("/api/v1/athlete/i12345"));
    EXPECT_EQ(navigation->shown.last(),
              QStringLiteral("success: Success: Intervals.icu connected successfully!"));
}

TEST_F(IntervalsConnectionTest, ARefusedPairStoresNothingAndNamesTheHost)
{
    // Sets up a working connection first, so that the test can show a refused pair replaces
    // neither the stored entries nor the controller's state.
    store(QStringLiteral("old"), QStringLiteral("i1"));
    awaitTask(controller->checkConnectionStatus());
    ASSERT_TRUE(controller->isConnected());

    EXPECT_FALSE(awaitTask(
        controller->validateAndSaveCredentials(QStringLiteral("wrong"), QStringLiteral("i12345"))));

    EXPECT_EQ(controller->errorMessage(), QStringLiteral("Failed to connect to 127.0.0.1"));
    EXPECT_EQ(navigation->shown.last(),
              QStringLiteral("error: Connection Failed: Failed to connect to 127.0.0.1"));
    EXPECT_FALSE(controller->isValidating());
    // The earlier connection stands as it was.
    EXPECT_TRUE(controller->isConnected());
    EXPECT_EQ(controller->athleteId(), QStringLiteral("i1"));
    EXPECT_EQ(stored().value(kKeyEntry), QStringLiteral("old"));
}

TEST_F(IntervalsConnectionTest, AStoreThatFailsTheWriteIsAnError)
{
    // The server accepts this key, so the error can come only from the store. The user then reads
    // the store's own text, not the "Failed to connect" message of a refused pair.
    store_->failingWrites = {kKeyEntry};
    EXPECT_FALSE(awaitTask(controller->validateAndSaveCredentials(
        QString::fromLatin1(IntervalsPreset::defaultApiKey), QStringLiteral("i12345"))));
    EXPECT_EQ(controller->errorMessage(),
              QStringLiteral("Error: Could not store the Intervals API key: keychain locked"));
    EXPECT_EQ(navigation->shown.last(),
              QStringLiteral("error: Failed to validate credentials: Could not store the Intervals "
                             "API key: keychain locked"));
    EXPECT_FALSE(controller->isConnected());
    EXPECT_FALSE(controller->isValidating());
}

TEST_F(IntervalsConnectionTest, DisconnectRemovesBothEntriesAndTellsWhenItCannot)
{
    store(QStringLiteral("k"), QStringLiteral("i12345"));
    awaitTask(controller->checkConnectionStatus());
    // A leftover error is planted here so that the empty message at the end proves a successful
    // disconnect clears it.
    controller->errorMessage.set(QStringLiteral("old error"));

    store_->failingRemovals = {kIdEntry};
    awaitTask(controller->disconnect());
    // One entry could not be removed, so the controller goes on reporting a connection and the
    // user can try again.
    EXPECT_TRUE(controller->isConnected());
    EXPECT_EQ(navigation->shown.last(),
              QStringLiteral("error: Failed to disconnect: Could not remove the Intervals athlete "
                             "ID: keychain locked"));

    store_->failingRemovals.clear();
    awaitTask(controller->disconnect());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(controller->isConnected());
    EXPECT_TRUE(controller->athleteId().isEmpty());
    EXPECT_TRUE(controller->errorMessage().isEmpty());
    EXPECT_FALSE(controller->isLoading());
    EXPECT_EQ(navigation->shown.last(),
              QStringLiteral("info: Disconnected: Intervals.icu integration disconnected"));
    EXPECT_FALSE(awaitTask(storage->hasCredentials()));
}

} // namespace
} // namespace tavrolo::intervals
