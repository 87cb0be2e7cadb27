#include "data/database/athlete_settings_table.h"
#include "data/database/settings_row.h"
#include "data/database/tavrolo_database.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/athlete_settings_repository.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::settings {
namespace {

using tavrolo::testing::awaitTask;

TEST(AthleteSettingsTest, OnboardingShowsAsDoneByTheFlagOrAChangedThresholdOrUnit)
{
    struct Case
    {
        const char *name;
        AthleteSettings settings;
        bool done;
    };

    const Case cases[] = {
        {"defaults", {}, false},
        {"weight only", {.weightKg = 82}, false},
        {"flag", {.onboardingCompleted = true}, true},
        {"FTP 260", {.ftp = 260}, true},
        {"maximum heart rate", {.maxHeartRate = 190}, true},
        {"miles", {.speedUnit = SpeedUnit::miles}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.settings.showsCompletedOnboarding(), c.done);
    }
}

class AthleteSettingsRepositoryTest : public ::testing::Test
{
protected:
    ~AthleteSettingsRepositoryTest() override { runtime::ServiceRegistry::instance().deleteAll(); }

    tavrolo::testing::TempAppFolder folder;
    tavrolo::testing::LogCapture log;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<SqliteAthleteSettingsRepository> repository =
        std::make_shared<SqliteAthleteSettingsRepository>(database);
};

TEST_F(AthleteSettingsRepositoryTest, NothingIsStoredUntilTheFirstSave)
{
    EXPECT_EQ(awaitTask(repository->getSettings()), std::nullopt);
    const AthleteSettings saved = awaitTask(repository->saveSettings(
        {.maxHeartRate = 188, .ftp = 260, .weightKg = 64.5, .speedUnit = SpeedUnit::miles}));
    EXPECT_EQ(awaitTask(repository->getSettings()), saved);
    EXPECT_EQ(saved.ftp, 260);
    EXPECT_EQ(saved.speedUnit, SpeedUnit::miles);
}

TEST_F(AthleteSettingsRepositoryTest, ASaveKeepsTheColumnsItDoesNotKnow)
{
    database::AthleteSettingsEntity row;
    row.heartRateZonesJson = QStringLiteral(R"([{"name":"Zone 1"}])");
    row.paceZonesJson = QStringLiteral("[]");
    row.powerZonesJson = QStringLiteral("[]");
    row.maxHeartRate = 180;
    row.ftp = 250;
    row.weightKg = 70;
    row.speedUnit = QStringLiteral("furlongs");
    row.sessionSpecificHeartRateZonesJson = QStringLiteral("{}");
    row.sessionSpecificPaceZonesJson = QStringLiteral("{}");
    row.sessionSpecificPowerZonesJson = QStringLiteral("{}");
    row.gender = QStringLiteral("female");
    row.lthr = 165;
    const common::DateTime created = common::DateTime::fromSecondsSinceEpoch(1'700'000'000);
    awaitTask(database->transaction(
        database::SaveSettingsRow<database::AthleteSettingsEntities>{row, created}));

    // An unknown unit reads as the default one.
    EXPECT_EQ(awaitTask(repository->getSettings())->speedUnit, SpeedUnit::meters);
    awaitTask(repository->saveSettings({.ftp = 270}));

    const auto stored = awaitTask(database->selectFirst(database::AthleteSettingsEntitiesTable{}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ftp, 270);
    EXPECT_EQ(stored->speedUnit, QStringLiteral("meters"));
    EXPECT_EQ(stored->heartRateZonesJson, row.heartRateZonesJson);
    EXPECT_EQ(stored->gender, QStringLiteral("female"));
    EXPECT_EQ(stored->lthr, 165);
    EXPECT_EQ(stored->createdAt, created);
}

TEST_F(AthleteSettingsRepositoryTest, TheNotifierLoadsTheStoredSettingsOnce)
{
    awaitTask(repository->saveSettings({.ftp = 260}));
    AthleteSettingsNotifier notifier(repository);
    int changes = 0;
    QObject::connect(&notifier, &AthleteSettingsNotifier::changed, [&] { ++changes; });
    EXPECT_FALSE(notifier.isLoaded());

    awaitTask(notifier.initialize());
    awaitTask(notifier.initialize());

    EXPECT_TRUE(notifier.isLoaded());
    EXPECT_EQ(notifier.settings().ftp, 260);
    EXPECT_EQ(changes, 1);

    awaitTask(notifier.updateSettings({.ftp = 280}));
    EXPECT_EQ(awaitTask(repository->getSettings())->ftp, 280);
    EXPECT_EQ(changes, 2);
}

class FailingRepository final : public AbstractAthleteSettingsRepository
{
public:
    QCoro::Task<std::optional<AthleteSettings>> getSettings() override
    {
        throw std::runtime_error("disk gone");
        co_return std::nullopt;
    }

    QCoro::Task<AthleteSettings> saveSettings(AthleteSettings settings) override
    {
        co_return settings;
    }
};

TEST_F(AthleteSettingsRepositoryTest, AFailedLoadCountsAsLoadedOnTheDefaults)
{
    // A repository that fails, and none at all.
    for (const auto &failing : std::vector<std::shared_ptr<AbstractAthleteSettingsRepository>>{
             std::make_shared<FailingRepository>(), nullptr}) {
        SCOPED_TRACE(failing ? "failing repository" : "no repository");
        log.clear();
        const auto notifier = AthleteSettingsNotifier::withDefaults(failing);
        bool notified = false;
        QObject::connect(
            notifier.get(), &AthleteSettingsNotifier::changed, [&] { notified = true; });

        // Reading before any load starts the load.
        EXPECT_EQ(notifier->settings(), AthleteSettings::defaultSettings());
        tavrolo::testing::awaitTask(notifier->initialize());
        QCoreApplication::processEvents();

        EXPECT_TRUE(notifier->isLoaded());
        EXPECT_TRUE(notified);
        EXPECT_EQ(notifier->settings(), AthleteSettings::defaultSettings());
        EXPECT_TRUE(
            log.messages(logging::LogLevel::Warning)
                .contains(QStringLiteral("Failed to load athlete settings, using defaults")));
    }
}

} // namespace
} // namespace tavrolo::settings
