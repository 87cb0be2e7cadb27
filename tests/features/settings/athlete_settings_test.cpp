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

database::AthleteSettingsEntity storedRow()
{
    database::AthleteSettingsEntity row;
    row.heartRateZonesJson =
        QStringLiteral(R"([{"name":"Easy","lowerBound":0,"upperBound":140,"color":1},)"
                       R"({"name":"Hard","lowerBound":141,"upperBound":200}])");
    row.paceZonesJson = QStringLiteral(R"([{"name":"Slow","lowerBound":6.5,"upperBound":5}])");
    row.powerZonesJson = QStringLiteral(R"([{"name":"Z1","upperBound":60,"color":2}])");
    row.maxHeartRate = 200;
    row.ftp = 280;
    row.weightKg = 61;
    row.speedUnit = QStringLiteral("furlongs");
    row.sessionSpecificHeartRateZonesJson = QStringLiteral("{}");
    row.sessionSpecificPaceZonesJson = QStringLiteral("{}");
    row.sessionSpecificPowerZonesJson = QStringLiteral(R"({"cycling":[]})");
    row.gender = QStringLiteral("female");
    row.ftpa = 270;
    row.lthr = 165;
    row.vo2max = 52.5;
    row.restingHeartRate = 48;
    row.heightCm = 170;
    row.birthYear = 1990;
    row.acuteLoadMetric = QStringLiteral("trimp");
    return row;
}

TEST_F(AthleteSettingsRepositoryTest, ReadsEveryValueOfTheStoredRow)
{
    const common::DateTime created = common::DateTime::fromSecondsSinceEpoch(1'700'000'000);
    awaitTask(database->transaction(
        database::SaveSettingsRow<database::AthleteSettingsEntities>{storedRow(), created}));

    const AthleteSettings expected{
        .heartRateZones = {{QStringLiteral("Easy"), 0, 140, 1},
                           {QStringLiteral("Hard"), 141, 200, heartRateZoneColor}},
        .paceZones = {{QStringLiteral("Slow"), 6.5, 5.0, paceZoneColor}},
        .powerZones = {{QStringLiteral("Z1"), 0.0, 60.0, 2}},
        .maxHeartRate = 200,
        .ftp = 280,
        .weightKg = 61,
        // An unknown unit reads as the default one.
        .speedUnit = SpeedUnit::meters,
        .ftpa = 270,
        .lthr = 165,
        .vo2max = 52.5,
        .gender = AthleteGender::female,
        .restingHeartRate = 48};
    EXPECT_EQ(awaitTask(repository->getSettings()), expected);
    EXPECT_EQ(awaitTask(repository->loadAthleteSettings()), expected);
}

TEST_F(AthleteSettingsRepositoryTest, ASaveWritesEveryValueAndKeepsTheOtherColumns)
{
    const common::DateTime created = common::DateTime::fromSecondsSinceEpoch(1'700'000'000);
    awaitTask(database->transaction(
        database::SaveSettingsRow<database::AthleteSettingsEntities>{storedRow(), created}));

    AthleteSettings changed = *awaitTask(repository->getSettings());
    changed.ftp = 290;
    changed.lthr.reset();
    changed.gender = AthleteGender::other;
    changed.paceZones = defaultPaceZones(SpeedUnit::miles);
    EXPECT_EQ(awaitTask(repository->saveSettings(changed)), changed);
    EXPECT_EQ(awaitTask(repository->getSettings()), changed);

    const auto stored = awaitTask(database->selectFirst(database::AthleteSettingsEntitiesTable{}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gender, QStringLiteral("other"));
    EXPECT_EQ(stored->lthr, std::nullopt);
    EXPECT_EQ(stored->heightCm, 170);
    EXPECT_EQ(stored->birthYear, 1990);
    EXPECT_EQ(stored->acuteLoadMetric, QStringLiteral("trimp"));
    EXPECT_EQ(stored->sessionSpecificPowerZonesJson, QStringLiteral(R"({"cycling":[]})"));
    EXPECT_EQ(stored->createdAt, created);
}

TEST_F(AthleteSettingsRepositoryTest, NothingStoredGivesTheDefaultZonesAndThresholds)
{
    const AthleteSettings loaded = awaitTask(repository->loadAthleteSettings());
    EXPECT_EQ(loaded, AthleteSettings::defaultSettings());
    ASSERT_EQ(loaded.heartRateZones.size(), 5u);
    EXPECT_EQ(loaded.heartRateZones.back(),
              (HeartRateZone{QStringLiteral("Zone 5"), 172, 180, heartRateZoneColor}));
    ASSERT_EQ(loaded.paceZones.size(), 5u);
    EXPECT_EQ(loaded.paceZones.back().lowerBound, 3.45);
    EXPECT_EQ(loaded.paceZones.back().upperBound, 0.1);
    EXPECT_EQ(defaultPaceZones(SpeedUnit::miles).front().upperBound, 12.83);
    ASSERT_EQ(loaded.powerZones.size(), 8u);
    EXPECT_EQ(loaded.powerZones.back().name, QStringLiteral("SS Sweet Spot"));
    EXPECT_EQ(loaded.ftp, 250);
    EXPECT_EQ(loaded.maxHeartRate, 180);
    EXPECT_EQ(loaded.gender, AthleteGender::male);
    EXPECT_EQ(loaded.ftpa, std::nullopt);

    // A first save stores the zones it was given.
    awaitTask(repository->saveSettings(loaded));
    EXPECT_EQ(awaitTask(repository->getSettings()), loaded);
}

TEST_F(AthleteSettingsRepositoryTest, UnreadableStoredZonesFailTheReadWithTheirKind)
{
    const struct
    {
        const char *column;
        QString database::AthleteSettingsEntity::*member;
        QString text;
        const char *message;
    } cases[] = {
        {"not JSON",
         &database::AthleteSettingsEntity::heartRateZonesJson,
         QStringLiteral("[{"),
         "heart-rate"},
        {"whole bounds",
         &database::AthleteSettingsEntity::heartRateZonesJson,
         QStringLiteral(R"([{"name":"Z","lowerBound":1.5,"upperBound":2}])"),
         "heart-rate"},
        {"no name",
         &database::AthleteSettingsEntity::paceZonesJson,
         QStringLiteral(R"([{"lowerBound":1}])"),
         "pace"},
        {"not a list",
         &database::AthleteSettingsEntity::powerZonesJson,
         QStringLiteral(R"({})"),
         "power"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        database::AthleteSettingsEntity row = storedRow();
        row.*c.member = c.text;
        awaitTask(
            database->transaction(database::SaveSettingsRow<database::AthleteSettingsEntities>{
                row, common::DateTime::now()}));
        try {
            (void)awaitTask(repository->getSettings());
            ADD_FAILURE() << "read an unreadable row";
        } catch (const std::runtime_error &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(c.message)))
                << error.what();
        }
    }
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
