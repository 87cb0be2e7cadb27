#include "features/settings/settings_repository.h"

#include "config/tavrolo_config.h"
#include "features/settings/settings_notifier.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::settings {
namespace {

using Json = nlohmann::ordered_json;
using tavrolo::testing::awaitTask;

QString storedKey()
{
    return config::namespacedStorageName(QStringLiteral("app_settings"));
}

TEST(SettingsModelTest, TheDefaultsHoldTheValuesOfAFirstStart)
{
    const SettingsModel defaults = SettingsModel::defaults();
    EXPECT_EQ(defaults.storageLocation(), StorageLocation::defaultLocation);
    EXPECT_FALSE(defaults.httpServerEnabled());
    EXPECT_EQ(defaults.httpServerPort(), 19001);
    EXPECT_EQ(defaults.localAgentContextSize(), 16384);
    EXPECT_EQ(defaults.localAgentModel(), QStringLiteral("auto"));
    const Json &map = defaults.toMap();
    EXPECT_EQ(map["localAgent"]["provider"], "tavroloBackend");
    EXPECT_EQ(map["localAgent"]["bundledModelId"], "liquid-lfm2.5-1.2b-instruct-q4_k_m");
    EXPECT_EQ(map["localAgent"]["useBundledModel"], true);
    EXPECT_EQ(map["backupFrequency"], "afterSync");
    EXPECT_EQ(map["backupLocation"], "none");
    EXPECT_EQ(map["aiFeaturesEnabled"], true);
    EXPECT_EQ(map["openRouteService"]["enabled"], false);
    // The optional keys are absent, not null.
    for (const char *key : {"customDirectoryPath", "lastBackupTime", "lastRestoreTime"})
        EXPECT_FALSE(map.contains(key)) << key;
}

TEST(SettingsModelTest, ReadsStoredValuesAndFallsBackOnMissingOrWrongKinds)
{
    struct Case
    {
        const char *name;
        Json map;
        StorageLocation location;
        int port;
        std::int64_t contextSize;
        const char *model;
    };

    const Case cases[] = {
        {"empty", Json::object(), StorageLocation::defaultLocation, 19001, 16384, "auto"},
        {"stored",
         {{"storageLocation", "iCloudDrive"},
          {"httpServer", {{"port", 20000}}},
          {"localAgent", {{"contextSize", 8192}, {"model", "small"}}}},
         StorageLocation::iCloudDrive,
         20000,
         8192,
         "small"},
        {"wrong kinds",
         {{"storageLocation", 3},
          {"httpServer", "on"},
          {"localAgent", {{"contextSize", "big"}, {"model", 5}}}},
         StorageLocation::defaultLocation,
         19001,
         16384,
         "auto"},
        {"out of range",
         {{"httpServer", {{"port", 4294967297LL}}},
          {"localAgent", {{"contextSize", 18446744073709551615ULL}}}},
         StorageLocation::defaultLocation,
         19001,
         16384,
         "auto"},
        {"unknown location",
         {{"storageLocation", "moon"}},
         StorageLocation::defaultLocation,
         19001,
         16384,
         "auto"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsModel model = SettingsModel::fromMap(c.map);
        EXPECT_EQ(model.storageLocation(), c.location);
        EXPECT_EQ(model.httpServerPort(), c.port);
        EXPECT_EQ(model.localAgentContextSize(), c.contextSize);
        EXPECT_EQ(model.localAgentModel(), QString::fromLatin1(c.model));
        // Keys this build does not read stay in the map form.
        EXPECT_EQ(model.toMap(), c.map);
    }
    EXPECT_THROW((void)SettingsModel::fromMap(Json::array()), std::invalid_argument);
}

TEST(SettingsModelTest, AiFeaturesAreOnUnlessStoredAsFalse)
{
    EXPECT_TRUE(SettingsModel::defaults().aiFeaturesEnabled());
    EXPECT_TRUE(SettingsModel::fromMap(Json::object()).aiFeaturesEnabled());
    EXPECT_TRUE(SettingsModel::fromMap(Json{{"aiFeaturesEnabled", "no"}}).aiFeaturesEnabled());
    EXPECT_FALSE(SettingsModel::fromMap(Json{{"aiFeaturesEnabled", false}}).aiFeaturesEnabled());
}

TEST(SettingsModelTest, TheWelcomeFlagIsFalseUnlessStoredAsTrueAndItsCopyKeepsTheRest)
{
    EXPECT_FALSE(SettingsModel::defaults().hasSeenWelcomeDialog());
    EXPECT_FALSE(SettingsModel::fromMap(Json::object()).hasSeenWelcomeDialog());
    EXPECT_FALSE(
        SettingsModel::fromMap(Json{{"hasSeenWelcomeDialog", "yes"}}).hasSeenWelcomeDialog());
    const SettingsModel stored = SettingsModel::fromMap(
        Json{{"futureKey", 3}, {"hasSeenWelcomeDialog", false}, {"aiFeaturesEnabled", false}});
    const SettingsModel seen = stored.withHasSeenWelcomeDialog(true);
    EXPECT_TRUE(seen.hasSeenWelcomeDialog());
    EXPECT_EQ(
        seen.toMap(),
        (Json{{"futureKey", 3}, {"hasSeenWelcomeDialog", true}, {"aiFeaturesEnabled", false}}));
}

TEST(SettingsNotifierTest, UpdateSettingsHoldsAndNotifiesOnlyADifferentDocument)
{
    SettingsNotifier notifier(SettingsModel::defaults(), nullptr);
    int changes = 0;
    QObject::connect(&notifier, &SettingsNotifier::changed, [&changes] { ++changes; });
    notifier.updateSettings(SettingsModel::defaults());
    EXPECT_EQ(changes, 0);
    notifier.updateSettings(SettingsModel::defaults().withHasSeenWelcomeDialog(true));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(notifier.settings().hasSeenWelcomeDialog());
}

class FileSettingsRepositoryTest : public ::testing::Test
{
protected:
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    tavrolo::testing::LogCapture log;
};

TEST_F(FileSettingsRepositoryTest, AFirstLoadStoresTheDefaults)
{
    FileSettingsRepository repository(preferences);
    EXPECT_EQ(awaitTask(repository.loadSettings()), SettingsModel::defaults());
    const std::optional<QString> stored = preferences->getString(storedKey());
    ASSERT_TRUE(stored);
    EXPECT_EQ(Json::parse(stored->toStdString()), SettingsModel::defaults().toMap());
}

TEST_F(FileSettingsRepositoryTest, EveryLoadGivesTheSameSettings)
{
    preferences->setValue(storedKey(), QStringLiteral(R"({"httpServer":{"port":19555}})"));
    FileSettingsRepository repository(preferences);
    const SettingsModel first = awaitTask(repository.loadSettings());
    EXPECT_EQ(first.httpServerPort(), 19555);
    EXPECT_EQ(awaitTask(repository.loadSettings()), first);
}

TEST_F(FileSettingsRepositoryTest, StoredSettingsAreReadAndSavedSettingsKept)
{
    preferences->setValue(storedKey(), QStringLiteral(R"({"httpServer":{"port":19555}})"));
    FileSettingsRepository repository(preferences);
    EXPECT_EQ(awaitTask(repository.loadSettings()).httpServerPort(), 19555);

    const SettingsModel changed =
        SettingsModel::fromMap(Json{{"httpServer", {{"port", 19556}}}, {"extra", 1}});
    awaitTask(repository.saveSettings(changed));
    EXPECT_EQ(awaitTask(FileSettingsRepository(preferences).loadSettings()), changed);
}

TEST_F(FileSettingsRepositoryTest, UnreadableSettingsGiveTheDefaultsAndStayStored)
{
    const QStringList broken = {QStringLiteral("{not json"), QStringLiteral("[1,2]")};
    for (const QString &text : broken) {
        SCOPED_TRACE(text.toStdString());
        preferences->setValue(storedKey(), text);
        FileSettingsRepository repository(preferences);
        EXPECT_EQ(awaitTask(repository.loadSettings()), SettingsModel::defaults());
        EXPECT_EQ(preferences->getString(storedKey()), text);
    }
    const QStringList errors = log.messages(logging::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error loading settings: ")));
}

TEST_F(FileSettingsRepositoryTest, TheNotifierHoldsTheLoadedSettingsOrTheDefaults)
{
    auto &registry = runtime::ServiceRegistry::instance();
    preferences->setValue(storedKey(), QStringLiteral(R"({"localAgent":{"model":"m"}})"));
    registry.put<AbstractSettingsRepository>(std::make_shared<FileSettingsRepository>(preferences));
    const auto loaded = awaitTask(loadSettingsNotifier(registry));
    EXPECT_EQ(loaded->settings().localAgentModel(), QStringLiteral("m"));
    EXPECT_EQ(registry.find<SettingsNotifier>(), loaded);

    registry.deleteAll();
    const auto fallback = awaitTask(loadSettingsNotifier(registry));
    EXPECT_EQ(fallback->settings(), SettingsModel::defaults());
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error).contains(QStringLiteral("Failed to load settings")));
    registry.deleteAll();
}

} // namespace
} // namespace tavrolo::settings
