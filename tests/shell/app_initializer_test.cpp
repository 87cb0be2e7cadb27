#include "shell/app_initializer.h"

#include "core/metric_query/metric_query_cache.h"
#include "data/database/tavrolo_database.h"
#include "features/training/data/save_training_session_use_case.h"
#include "http/http_logs_controller.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/worker_pool.h"
#include "shell/dependencies.h"
#include "shell/startup_fixture.h"
#include "shell/theme_controller.h"
#include "support/await_task.h"

#include <QLabel>

#include <typeindex>

namespace tavrolo::shell {
namespace {

using logging::LogLevel;
using runtime::ServiceRegistry;
using testing::FakeSampleStore;

using Key = ServiceRegistry::EntryKey;

template<typename T>
Key keyOf(const QString &tag = {})
{
    return Key{std::type_index(typeid(T)), tag};
}

std::vector<Key> earlyKeys()
{
    return {keyOf<http::RequestLogProvider>(),
            keyOf<authentication::AuthRepository>(),
            keyOf<http::HttpClient>()};
}

class AppInitializerTest : public testing::StartupTest
{
protected:
    AppInitializationData run(StartupSteps steps = testing::fakeSteps())
    {
        AppInitializer initializer(std::move(steps));
        return tavrolo::testing::awaitTask(initializer.initializeApp());
    }
};

TEST_F(AppInitializerTest, RegistersTheStoresThePoolAndEveryServiceInOrder)
{
    const AppInitializationData data = run();

    std::vector<Key> expected = earlyKeys();
    expected.insert(expected.end(),
                    {keyOf<database::TavroloDatabase>(),
                     keyOf<samplestore::AbstractDuckDbService>(),
                     keyOf<runtime::WorkerPool>(),
                     keyOf<metric_query::MetricQueryCache>(),
                     keyOf<training::SaveTrainingSessionUseCase>(),
                     keyOf<http::HttpLogsController>(),
                     keyOf<authentication::AuthNotifier>()});
    EXPECT_EQ(ServiceRegistry::instance().keys(), expected);
    EXPECT_FALSE(data.usesDefaults);
    ASSERT_NE(data.authNotifier, nullptr);
    EXPECT_EQ(ServiceRegistry::instance().find<authentication::AuthNotifier>(), data.authNotifier);
    EXPECT_EQ(log.messages(LogLevel::Info),
              QStringList({QStringLiteral("Starting app initialization..."),
                           QStringLiteral("SQLite database initialized"),
                           QStringLiteral("DuckDB initialized successfully - isInitialized: true"),
                           QStringLiteral("Worker pool running with 4 workers"),
                           QStringLiteral("Dependencies initialized"),
                           QStringLiteral("Authentication initialized successfully"),
                           QStringLiteral("App initialization completed successfully")}));
    // The authentication notifier's disposal waits for the soft restart.
    EXPECT_EQ(AppRuntimeDisposables::instance().size(), 1);
}

TEST_F(AppInitializerTest, DependenciesKeepARegisteredHttpClientAndAddAPlainOneOtherwise)
{
    auto &registry = ServiceRegistry::instance();
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    tavrolo::testing::awaitTask(initializeDependencies(registry));
    EXPECT_EQ(registry.find<http::HttpClient>(), httpClient);

    registry.deleteAll();
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    tavrolo::testing::awaitTask(initializeDependencies(registry));
    const auto keys = registry.keys();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[1], keyOf<http::HttpClient>());
    EXPECT_FALSE(registry.find<http::HttpClient>()->options().baseUrl.isValid());
}

TEST_F(AppInitializerTest, DependenciesFailWithoutADatabaseAndKeepEarlierRegistrations)
{
    auto &registry = ServiceRegistry::instance();
    registry.deleteAll();
    EXPECT_THROW(tavrolo::testing::awaitTask(initializeDependencies(registry)),
                 runtime::ServiceNotFound);
    EXPECT_EQ(registry.keys(), std::vector<Key>{keyOf<http::HttpClient>()});
}

struct GuardedStepCase
{
    const char *name;
    FakeSampleStore::Opening sampleStore;
    bool poolFails;
    bool authFails;
    const char *expectedLog;
    LogLevel level;
};

class GuardedStepTest : public AppInitializerTest,
                        public ::testing::WithParamInterface<GuardedStepCase>
{};

TEST_P(GuardedStepTest, AFailingGuardedStepIsLoggedAndStartUpGoesOn)
{
    const GuardedStepCase &c = GetParam();
    StartupSteps steps = testing::fakeSteps(c.sampleStore);
    if (c.poolFails) {
        steps.createWorkerPool = []() -> std::shared_ptr<runtime::WorkerPool> {
            throw std::runtime_error("no threads");
        };
    }
    if (c.authFails) {
        steps.createAuthNotifier = [](std::shared_ptr<authentication::AuthRepository>)
            -> std::shared_ptr<authentication::AuthNotifier> {
            throw std::runtime_error("keychain locked");
        };
    }

    const AppInitializationData data = run(std::move(steps));

    auto &registry = ServiceRegistry::instance();
    EXPECT_TRUE(log.messages(c.level).contains(QString::fromUtf8(c.expectedLog)));
    EXPECT_EQ(countOf(QStringLiteral("App initialization completed successfully")), 1);
    EXPECT_EQ(countOf(QStringLiteral("Critical error during app initialization")), 0);
    EXPECT_FALSE(data.usesDefaults);
    const bool storeOpens = c.sampleStore == FakeSampleStore::Opening::Opens;
    EXPECT_EQ(registry.isRegistered<samplestore::AbstractDuckDbService>(), storeOpens);
    EXPECT_EQ(registry.isRegistered<runtime::WorkerPool>(), !c.poolFails);
    EXPECT_EQ(data.authNotifier == nullptr, c.authFails);
    EXPECT_EQ(registry.isRegistered<authentication::AuthNotifier>(), !c.authFails);
    EXPECT_TRUE(registry.isRegistered<metric_query::MetricQueryCache>());
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    GuardedStepTest,
    ::testing::Values(
        GuardedStepCase{
            "sampleStoreStaysClosed",
            FakeSampleStore::Opening::StaysClosed,
            false,
            false,
            "DuckDB not initialized (platform not supported) - skipping service registration",
            LogLevel::Warning},
        GuardedStepCase{"sampleStoreFails",
                        FakeSampleStore::Opening::Fails,
                        false,
                        false,
                        "Error initializing DuckDB - service will not be registered",
                        LogLevel::Error},
        GuardedStepCase{"workerPoolFails",
                        FakeSampleStore::Opening::Opens,
                        true,
                        false,
                        "Background worker pool is off; decoding runs inline instead",
                        LogLevel::Error},
        GuardedStepCase{"authenticationFails",
                        FakeSampleStore::Opening::Opens,
                        false,
                        true,
                        "Error initializing authentication",
                        LogLevel::Error}),
    [](const auto &info) { return std::string(info.param.name); });

QCoro::Task<void> registerThenFail(ServiceRegistry &registry)
{
    co_await initializeDependencies(registry);
    throw std::runtime_error("prompt assets missing");
}

TEST_F(AppInitializerTest, AFailureOutsideTheGuardedStepsSwitchesToDefaults)
{
    StartupSteps steps = testing::fakeSteps();
    steps.initializeDependencies = &registerThenFail;

    const AppInitializationData data = run(std::move(steps));

    EXPECT_TRUE(data.usesDefaults);
    EXPECT_EQ(data.authNotifier, nullptr);
    EXPECT_TRUE(log.messages(LogLevel::Error)
                    .contains(QStringLiteral("Critical error during app initialization")));
    EXPECT_TRUE(log.messages(LogLevel::Warning)
                    .contains(QStringLiteral("Using default initialization data due to error")));
    EXPECT_EQ(countOf(QStringLiteral("App initialization completed successfully")), 0);
    // What was registered before the failure stays.
    EXPECT_TRUE(ServiceRegistry::instance().isRegistered<http::HttpLogsController>());
}

TEST_F(AppInitializerTest, TheFirstScreenAfterAFailureRunsLocalOnlyAndSaysSo)
{
    StartupSteps steps = testing::fakeSteps();
    steps.initializeDependencies = &registerThenFail;
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, std::move(steps));
    // The placeholder is the first frame.
    EXPECT_NE(app.findChild<QLabel *>(QStringLiteral("loadingText")), nullptr);

    ASSERT_TRUE(waitUntilStarted(&app));

    EXPECT_NE(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr);
    auto *snackbar = app.findChild<QLabel *>(QStringLiteral("localOnlySnackbar"));
    ASSERT_NE(snackbar, nullptr);
    EXPECT_EQ(snackbar->text(),
              QStringLiteral("Authentication Error: Failed to check sign-in state. Running in "
                             "local-only mode."));
    EXPECT_TRUE(ServiceRegistry::instance().find<ThemeController>()->isDarkMode()());
}

TEST_F(AppInitializerTest, ASignedInStartShowsTheHomeWithoutTheLocalOnlyNotice)
{
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    ASSERT_TRUE(waitUntilStarted(&app));
    EXPECT_NE(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr);
    EXPECT_EQ(app.findChild<QLabel *>(QStringLiteral("localOnlySnackbar")), nullptr);
    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("loadingPlaceholder")), nullptr);
}

TEST_F(AppInitializerTest, ASecondaryWindowShowsItsWindowContent)
{
    TavroloApp app(
        QStringLiteral("w1"), nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    ASSERT_TRUE(waitUntilStarted(&app));
    EXPECT_NE(app.findChild<QWidget *>(QStringLiteral("windowContent")), nullptr);
    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr);
}

class StartupFailureTest : public testing::StartupTest
{
protected:
    StartupFailureTest() { logging::LogManager::instance().initialize(false); }
};

TEST_F(StartupFailureTest, AFailingFallbackShowsAnErrorScreenNamingTheLogFile)
{
    StartupSteps steps = testing::fakeSteps();
    steps.initializeDependencies = &registerThenFail;
    steps.prepareDefaults = [](ServiceRegistry &) {
        throw runtime::ServiceNotFound("No service registered for the tag repository");
    };
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, std::move(steps));

    ASSERT_TRUE(waitUntilStarted(&app));

    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("loadingPlaceholder")), nullptr);
    auto *text = app.findChild<QLabel *>(QStringLiteral("startupFailureText"));
    ASSERT_NE(text, nullptr);
    const QString logFile = logging::LogManager::instance().logFilePath();
    ASSERT_FALSE(logFile.isEmpty());
    EXPECT_TRUE(text->text().contains(logFile));
}

TEST_F(AppInitializerTest, DatabaseWritesDropTheCachedMetricResults)
{
    auto clock = std::make_shared<runtime::ManualClock>();
    runtime::Clock::setShared(clock);
    const std::shared_ptr<void> restoreClock(nullptr,
                                             [](void *) { runtime::Clock::setShared(nullptr); });
    run();
    auto &registry = ServiceRegistry::instance();
    const auto cache = registry.find<metric_query::MetricQueryCache>();
    const std::int64_t before = cache->revision();

    registry.find<database::TavroloDatabase>()->notifyUpdates(
        {database::TableUpdate{QStringLiteral("tags"), database::UpdateKind::Insert}});
    clock->advance(metric_query::MetricQueryCache::bumpDelay);
    EXPECT_EQ(cache->revision(), before + 1);

    // A disposed cache no longer listens.
    cache->dispose();
    registry.find<database::TavroloDatabase>()->notifyUpdates(
        {database::TableUpdate{QStringLiteral("tags"), database::UpdateKind::Insert}});
    clock->advance(metric_query::MetricQueryCache::bumpDelay);
    EXPECT_EQ(cache->revision(), before + 1);
}

} // namespace
} // namespace tavrolo::shell
