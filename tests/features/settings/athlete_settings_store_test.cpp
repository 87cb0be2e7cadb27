// The stored profile, its one-time import, the use cases over it and the app-wide notifier.
#include "data/database/athlete_settings_table.h"
#include "data/database/import_markers.h"
#include "data/database/local_storage_migrations_table.h"
#include "data/database/settings_row.h"
#include "data/database/tavrolo_database.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/athlete_settings_use_cases.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/log_capture.h"
#include "support/memory_athlete_settings.h"
#include "support/temp_app_folder.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <semaphore>
#include <stdexcept>

namespace tavrolo::settings {
namespace {

using tavrolo::testing::awaitTask;

// A real database in a temporary folder with the SQLite repository over it. The helpers read the
// tables directly, so a test can tell what is stored from what the repository answers, and can do
// so without setting off an import.
class AthleteSettingsStoreTest : public ::testing::Test
{
protected:
    // Puts the file at the place below the app folder where the repository looks for the old
    // settings. Writing again replaces the text.
    void writeLegacyFile(const QByteArray &text)
    {
        tavrolo::testing::writeFile(
            folder.filePath(QStringLiteral("settings/athlete_settings.json")), text);
    }

    // The first row of the settings table, or nothing when no profile has been saved.
    [[nodiscard]] std::optional<database::AthleteSettingsEntity> storedRow() const
    {
        return awaitTask(database->selectFirst(database::AthleteSettingsEntitiesTable{}));
    }

    // True as soon as the table of migration markers has a row; in these tests the settings import
    // is what writes one.
    [[nodiscard]] bool markerWritten() const
    {
        return !awaitTask(database->select(database::LocalStorageMigrationsTable{})).empty();
    }

    // Declared first, so the folder is there before the database and the repository are
    // constructed and goes away after the fixture has released both.
    tavrolo::testing::TempAppFolder folder;
    tavrolo::testing::LogCapture log;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<SqliteAthleteSettingsRepository> repository =
        std::make_shared<SqliteAthleteSettingsRepository>(database, folder.path());
};

// Reading an empty store must leave it empty. loadAthleteSettings() falls back to the defaults,
// while getSettings() reports that there is no profile, so callers can tell a fresh store from one
// holding default values.
TEST_F(AthleteSettingsStoreTest, AFreshStoreGivesTheDefaultsAndTheFirstSaveStampsTheRow)
{
    EXPECT_EQ(awaitTask(repository->loadAthleteSettings()), AthleteSettings::defaultSettings());
    EXPECT_EQ(awaitTask(repository->getSettings()), std::nullopt);
    EXPECT_FALSE(storedRow());
    EXPECT_FALSE(markerWritten());

    const AthleteSettings saved = awaitTask(repository->saveSettings({.ftp = 260}));
    const auto row = storedRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, QStringLiteral("default"));
    ASSERT_TRUE(row->createdAt && row->updatedAt);
    EXPECT_EQ(row->createdAt, row->updatedAt);
    // The row keeps whole seconds. The returned settings are therefore compared with it by
    // seconds, as their own stamp may be finer.
    EXPECT_EQ(row->updatedAt->microsecondsSinceEpoch() % 1'000'000, 0);
    EXPECT_EQ(saved.updatedAt->secondsSinceEpoch(), row->updatedAt->secondsSinceEpoch());

    // A later save without its own creation time keeps the row's; one with it stores it.
    const common::DateTime firstCreated = *row->createdAt;
    // These settings carry no creation time, so the one already in the row must survive although
    // the rest of the row is overwritten.
    awaitTask(repository->saveSettings({.ftp = 270}));
    EXPECT_EQ(storedRow()->createdAt, firstCreated);
    const common::DateTime given = common::DateTime::utc(2020, 5, 1);
    awaitTask(repository->saveSettings(AthleteSettings{.ftp = 280}.copyWith({.createdAt = given})));
    EXPECT_EQ(storedRow()->createdAt->secondsSinceEpoch(), given.secondsSinceEpoch());
}

// Writes a profile with per-sport zones and optional fields and reads it back, which catches a
// column missing in either direction. The looks at the raw row then pin the stored form itself.
TEST_F(AthleteSettingsStoreTest, EveryColumnGoesThroughTheMapForms)
{
    AthleteSettings settings;
    settings.sessionSpecificPowerZones = {{QStringLiteral("cycling"), defaultPowerZones()}};
    settings.sessionSpecificHeartRateZones = {
        {QStringLiteral("running"), {{QStringLiteral("Z1"), 0, 150, 1}}}};
    settings.heightCm = 181.5;
    settings.birthYear = 1988;
    settings.acuteLoadMetric = QStringLiteral("atl");
    settings.vo2max = 55.0;
    awaitTask(repository->saveSettings(settings));

    const auto read = awaitTask(repository->getSettings());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, settings);
    const auto row = storedRow();
    // A power bound is written with its decimal even when it is whole, 55.0 and not 55, so the
    // stored text keeps it recognisable as a fractional number.
    EXPECT_TRUE(row->powerZonesJson.contains(QStringLiteral(R"("upperBound":55.0)")));
    EXPECT_TRUE(row->sessionSpecificPowerZonesJson.startsWith(QStringLiteral(R"({"cycling":[)")));
    EXPECT_EQ(row->heightCm, 181.5);
    EXPECT_EQ(row->birthYear, 1988);
}

// The row is written past the repository, because the settings type has no way to express such a
// unit or gender. Unknown words fall back singly to meters and male, and the other columns are
// still read.
TEST_F(AthleteSettingsStoreTest, AStoredRowReadsAnUnknownUnitOrGenderAsTheDefault)
{
    database::AthleteSettingsEntity row;
    row.heartRateZonesJson = QStringLiteral("[]");
    row.paceZonesJson = QStringLiteral("[]");
    row.powerZonesJson = QString();
    row.maxHeartRate = 190;
    row.ftp = 300;
    row.weightKg = 61;
    row.speedUnit = QStringLiteral("kilometers");
    row.gender = QStringLiteral("unknown");
    awaitTask(database->transaction(database::SaveSettingsRow<database::AthleteSettingsEntities>{
        row, common::DateTime::now()}));
    const AthleteSettings read = awaitTask(repository->loadAthleteSettings());
    EXPECT_EQ(read.speedUnit, SpeedUnit::meters);
    EXPECT_EQ(read.gender, AthleteGender::male);
    EXPECT_EQ(read.ftp, 300);
    EXPECT_EQ(read.weightKg, 61.0);
    EXPECT_TRUE(read.powerZones.empty());
}

// Damaged zones must fail the read rather than come back as no zones, which a following save would
// store for good. The error names the kind of zone, so the log tells which column to look at.
TEST_F(AthleteSettingsStoreTest, UnreadableStoredZonesFailTheReadWithTheirKind)
{
    const struct
    {
        const char *name;
        // Points at the column a case damages, so that a single loop can serve them all.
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
         QStringLiteral("{}"),
         "power"},
        {"sports not a map",
         &database::AthleteSettingsEntity::sessionSpecificPowerZonesJson,
         QStringLiteral("[]"),
         "power"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row with valid columns in each round; just the one the case points at is then
        // overwritten with bad text.
        database::AthleteSettingsEntity row = database::AthleteSettingsEntity{};
        row.heartRateZonesJson = row.paceZonesJson = row.powerZonesJson = QStringLiteral("[]");
        row.speedUnit = QStringLiteral("meters");
        row.gender = QStringLiteral("male");
        row.*c.member = c.text;
        awaitTask(
            database->transaction(database::SaveSettingsRow<database::AthleteSettingsEntities>{
                row, common::DateTime::now()}));
        try {
            (void)awaitTask(repository->getSettings());
            // Reached only if the read succeeds. ADD_FAILURE records the failure without throwing,
            // so it can't end up in the handler below.
            ADD_FAILURE() << "read an unreadable row";
        } catch (const std::exception &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(c.message)))
                << error.what();
        }
    }
}

// Loading is enough to set off the import: the row and its marker appear without a call to
// importLegacySettings(). An object without keys still counts as a profile and is stored.
TEST_F(AthleteSettingsStoreTest, ALegacyFileIsImportedOnceWithItsMarker)
{
    writeLegacyFile("{}");
    const AthleteSettings loaded = awaitTask(repository->loadAthleteSettings());
    // The map form's values when absent, not the default zones.
    EXPECT_TRUE(loaded.heartRateZones.empty());
    EXPECT_TRUE(loaded.powerZones.empty());
    EXPECT_EQ(loaded.maxHeartRate, 180);
    EXPECT_EQ(loaded.ftp, 250);
    EXPECT_TRUE(storedRow());
    EXPECT_TRUE(markerWritten());

    // Imported once: a changed file is no longer read.
    writeLegacyFile(R"({"ftp": 999})");
    // The marker decides, not the content of the file: 999 is ignored and the imported 250 stays.
    // The file itself is left on disk.
    EXPECT_EQ(awaitTask(repository->loadAthleteSettings()).ftp, 250);
    EXPECT_TRUE(QFile::exists(repository->legacyFilePath()));
}

TEST_F(AthleteSettingsStoreTest, ALegacyFileLeavesAStoredRowAsItIs)
{
    awaitTask(repository->saveSettings({.ftp = 240}));
    writeLegacyFile(R"({"ftp": 300})");
    // A new repository over the same database, so that it meets the file without the earlier save
    // having gone through it.
    SqliteAthleteSettingsRepository later(database, folder.path());
    EXPECT_EQ(awaitTask(later.loadAthleteSettings()).ftp, 240);
    // The marker is written even though the stored row won and nothing was taken over, which
    // settles the matter for later starts.
    EXPECT_TRUE(markerWritten());
}

// In both halves no marker may appear: a file of blanks has not been imported, and a repository
// built without a folder has no path to look at, so the file with 300 goes unnoticed and the
// default 250 is returned.
TEST_F(AthleteSettingsStoreTest, BlanksAreNoDataAndWithoutASettingsFolderNothingIsRead)
{
    writeLegacyFile(" \n\t ");
    EXPECT_EQ(awaitTask(repository->loadAthleteSettings()), AthleteSettings::defaultSettings());
    EXPECT_FALSE(markerWritten());

    writeLegacyFile(R"({"ftp": 300})");
    SqliteAthleteSettingsRepository withoutFolder(database);
    EXPECT_EQ(withoutFolder.legacyFilePath(), QString());
    EXPECT_EQ(awaitTask(withoutFolder.loadAthleteSettings()).ftp, 250);
    EXPECT_FALSE(markerWritten());
}

// The file stays where it is, without a marker, logged once; the store goes on without it and
// only the import itself reports the failure.
TEST_F(AthleteSettingsStoreTest, AFileThatCannotBeImportedIsLoggedOnceAndTheStoreGoesOn)
{
    // Carried through the loop, since both rounds share one database: the first expects the
    // default 250 and saves 261, the second expects 261 and saves 272.
    std::int64_t storedFtp = 250;
    for (const QByteArray &text : {QByteArray("[]"), QByteArray(R"({"gender": "unknown"})")}) {
        SCOPED_TRACE(text.toStdString());
        log.clear();
        // Each round has its own repository, because the warning is counted per repository. It is
        // built before the file is written, so the file must be read on first use and not in the
        // constructor.
        SqliteAthleteSettingsRepository store(database, folder.path());
        writeLegacyFile(text);
        EXPECT_EQ(awaitTask(store.loadAthleteSettings()).ftp, storedFtp);
        storedFtp = awaitTask(store.saveSettings({.ftp = storedFtp + 11})).ftp;
        EXPECT_EQ(awaitTask(store.loadAthleteSettings()).ftp, storedFtp);
        EXPECT_FALSE(markerWritten());
        EXPECT_TRUE(QFile::exists(store.legacyFilePath()));
        // Two loads and a save met the same bad file, yet the log, emptied at the start of the
        // round, holds a single warning.
        EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 1);
        EXPECT_THROW(awaitTask(store.importLegacySettings()), AthleteSettingsFormatError);
    }
    // Caught by hand to compare the text, which the use cases pass on to the user.
    try {
        writeLegacyFile("[]");
        awaitTask(repository->importLegacySettings());
        ADD_FAILURE() << "imported";
    } catch (const AthleteSettingsFormatError &error) {
        EXPECT_STREQ(error.what(), "Athlete settings JSON must be an object");
    }
}

// One general set of power zones has to be chosen from the sets per sport. Cycling is taken even
// though running is listed before it; without cycling the first sport, running, supplies them. The
// sets per sport are stored in full either way.
TEST_F(AthleteSettingsStoreTest, GarminPowerZonesTakeTheCyclingOnesElseTheFirstSports)
{
    const std::vector<PowerZone> running = {{QStringLiteral("R1"), 0, 80, powerZoneColor}};
    const std::vector<PowerZone> cycling = {{QStringLiteral("C1"), 0, 55, powerZoneColor}};
    const std::vector<PowerZone> swimming = {{QStringLiteral("S1"), 0, 60, powerZoneColor}};
    awaitTask(repository->saveSettings({.weightKg = 66}));

    const ZonesByKey<PowerZone> withCycling = {{QStringLiteral("running"), running},
                                               {QStringLiteral("cycling"), cycling}};
    awaitTask(repository->updatePowerZonesFromGarmin(withCycling, 275));
    AthleteSettings stored = *awaitTask(repository->getSettings());
    EXPECT_EQ(stored.powerZones, cycling);
    EXPECT_EQ(stored.ftp, 275);
    // The weight saved beforehand is still there, so the update changes its own fields and leaves
    // the rest of the row.
    EXPECT_EQ(stored.weightKg, 66.0);
    EXPECT_EQ(stored.sessionSpecificPowerZones, withCycling);

    const ZonesByKey<PowerZone> withoutCycling = {{QStringLiteral("running"), running},
                                                  {QStringLiteral("swimming"), swimming}};
    awaitTask(repository->updatePowerZonesFromGarmin(withoutCycling, 280));
    stored = *awaitTask(repository->getSettings());
    EXPECT_EQ(stored.powerZones, running);
    EXPECT_EQ(stored.sessionSpecificPowerZones, withoutCycling);

    const auto before = storedRow();
    // With no sport there is nothing to choose from, so the update throws before it writes. The
    // stamps have whole seconds and could match by chance after a quick write; the FTP, still 280
    // and not 300, settles it.
    EXPECT_THROW(awaitTask(repository->updatePowerZonesFromGarmin({}, 300)), std::invalid_argument);
    EXPECT_EQ(storedRow()->updatedAt, before->updatedAt);
    EXPECT_EQ(storedRow()->ftp, 280);

    const std::vector<HeartRateZone> heartRate = {{QStringLiteral("H1"), 0, 150, 1}};
    awaitTask(repository->updateHeartRateZonesFromGarmin(heartRate, 195));
    stored = *awaitTask(repository->getSettings());
    EXPECT_EQ(stored.heartRateZones, heartRate);
    EXPECT_EQ(stored.maxHeartRate, 195);
    EXPECT_EQ(stored.powerZones, running);
}

// A write that lands while a zone update runs is not undone by it: the update reads and
// writes the row in one writer transaction, behind the other write.
TEST_F(AthleteSettingsStoreTest, AZoneUpdateDoesNotUndoAWriteThatCameFirst)
{
    awaitTask(repository->saveSettings({.weightKg = 70}));
    // Starts at 0, so the held write stops at its acquire() until the test releases it. It is
    // shared because the transaction keeps its own copy of HeldWrite.
    auto gate = std::make_shared<std::binary_semaphore>(0);

    struct HeldWrite
    {
        std::shared_ptr<std::binary_semaphore> gate;

        void operator()(database::Session &session) const
        {
            // Blocks the thread that runs the transaction, with the transaction open. The release
            // comes from the test's thread, so the work has to run on another one or the test
            // would never go on.
            gate->acquire();
            session.execute(QStringLiteral("UPDATE athlete_settings SET weight_kg = 80"));
        }
    };

    auto held = database->transaction(HeldWrite{gate});
    // Started second, so it queues behind the held write. Its task isn't awaited yet, since it
    // can't finish before the gate opens.
    auto update = repository->updateHeartRateZonesFromGarmin(defaultHeartRateZones(), 199);
    // Time enough for a read of the row, had the update made one outside its transaction.
    QTest::qWait(300);
    // Has to come before the waits below: the held write can't complete while the gate is closed.
    gate->release();
    awaitTask(std::move(held));
    awaitTask(std::move(update));

    const AthleteSettings stored = *awaitTask(repository->getSettings());
    // Both changes are there. An update working from a row read too early would have written the
    // old weight of 70 back over the 80.
    EXPECT_EQ(stored.maxHeartRate, 199);
    EXPECT_EQ(stored.weightKg, 80.0);
}

// Callers of the use cases get a result and no exception, with the cause appended to a text of the
// use case's own. Sync without a file succeeds and stores nothing.
TEST_F(AthleteSettingsStoreTest, TheUseCasesTurnEveryErrorIntoTheirFailure)
{
    SyncAthleteSettingsUseCase sync(repository, repository);
    const auto synced = awaitTask(sync.call());
    ASSERT_TRUE(synced);
    EXPECT_FALSE(synced.value().fromCloud);
    EXPECT_FALSE(storedRow());

    // The same repository looked for a file a moment ago and found none, so the second call must
    // look again.
    writeLegacyFile("[]");
    const auto failed = awaitTask(sync.call());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message,
              QStringLiteral("Sync failed: Athlete settings JSON must be an object"));

    UpdateAthleteSettingsUseCase update(repository, repository);
    const auto empty = awaitTask(update.updatePowerZones({}));
    ASSERT_FALSE(empty);
    EXPECT_TRUE(empty.error().message.startsWith(QStringLiteral("Failed to update power zones: ")));
    EXPECT_FALSE(storedRow());
    // A good update succeeds although the unreadable file is still in place, since that file
    // concerns the import alone.
    EXPECT_TRUE(awaitTask(update.updateHeartRateZones({defaultHeartRateZones(), 190})));
    EXPECT_EQ(storedRow()->maxHeartRate, 190);

    // The in-memory store can be told to refuse writes, which gives the message a known cause to
    // end with.
    auto failing = std::make_shared<tavrolo::testing::MemoryAthleteSettingsStore>();
    failing->failWrites = true;
    SaveAthleteSettingsUseCase save(
        failing, failing, std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr));
    const auto notSaved = awaitTask(save.call({AthleteSettings{}}));
    ASSERT_FALSE(notSaved);
    EXPECT_EQ(notSaved.error().message,
              QStringLiteral("Failed to save athlete settings: disk full"));
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("SaveAthleteSettingsUseCase: Local write failed")));
}

// Takes over the log capture from the store tests but lets the notifier work on an in-memory
// store, which counts reads and writes and fails on request.
class AthleteSettingsNotifierTest : public AthleteSettingsStoreTest
{
protected:
    AthleteSettingsNotifierTest() { registry.put<AbstractAthleteSettingsRepository>(store); }

    // Registers the use case as a separate step, so that tests can also run the notifier without
    // it and see it fall back to the store.
    void useSaveUseCase()
    {
        registry.put<SaveAthleteSettingsUseCase>(std::make_shared<SaveAthleteSettingsUseCase>(
            store, store, std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr)));
    }

    // The notifiers are given a pointer to this registry; being local to the tests, they are gone
    // before the fixture destroys it.
    runtime::ServiceRegistry registry;
    std::shared_ptr<tavrolo::testing::MemoryAthleteSettingsStore> store =
        std::make_shared<tavrolo::testing::MemoryAthleteSettingsStore>();
};

// Reading the settings answers at once with the defaults and only schedules the load, which is why
// the store has seen no read yet. initialize() joins the scheduled load instead of starting
// another.
TEST_F(AthleteSettingsNotifierTest, ReadsScheduleOneLoadAndInitializeJoinsIt)
{
    store->stored = AthleteSettings{.ftp = 260};
    AthleteSettingsNotifier notifier({}, &registry);
    QStringList seen;
    QObject::connect(&notifier, &AthleteSettingsNotifier::changed, [&] {
        seen << (notifier.isLoading() ? QStringLiteral("loading") : QStringLiteral("done"));
    });
    EXPECT_EQ(notifier.settings().ftp, 250);
    EXPECT_EQ(notifier.settings().ftp, 250);
    EXPECT_EQ(store->reads, 0);
    awaitTask(notifier.initialize());
    // Runs the event loop, so that a second load still waiting there would be counted below.
    QTest::qWait(20);
    EXPECT_EQ(store->reads, 1);
    EXPECT_TRUE(notifier.isLoaded());
    EXPECT_EQ(notifier.settings().ftp, 260);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("loading"), QStringLiteral("done")}));
    QTest::qWait(20);
    EXPECT_EQ(store->reads, 1);
}

// A failed load still ends: the notifier counts as loaded and shows the defaults, so screens don't
// wait for ever. The two notices mark the start and the end of the load, as after a good one.
TEST_F(AthleteSettingsNotifierTest, AFailedLoadEndsLoadedOnTheDefaultsAfterTwoNotices)
{
    store->failReads = true;
    AthleteSettingsNotifier notifier({}, &registry);
    int changes = 0;
    QObject::connect(&notifier, &AthleteSettingsNotifier::changed, [&] { ++changes; });
    awaitTask(notifier.initialize());
    EXPECT_TRUE(notifier.isLoaded());
    EXPECT_EQ(notifier.settings(), AthleteSettings::defaultSettings());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Failed to load athlete settings, using defaults")));
}

// The new profile is shown before it is stored, so a failed write has to be taken back with a
// second notice: listeners see 300 and then 250.
TEST_F(AthleteSettingsNotifierTest, AFailedSavePutsThePreviousProfileBack)
{
    useSaveUseCase();
    AthleteSettingsNotifier notifier({}, &registry);
    awaitTask(notifier.initialize());
    store->failWrites = true;
    QList<std::int64_t> seen;
    QObject::connect(
        &notifier, &AthleteSettingsNotifier::changed, [&] { seen << notifier.settings().ftp; });

    EXPECT_FALSE(awaitTask(notifier.updateSettings({.ftp = 300})));
    EXPECT_EQ(seen, (QList<std::int64_t>{300, 250}));
    EXPECT_EQ(notifier.settings().ftp, 250);
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Warning)
            .contains(QStringLiteral("Failed to save athlete settings; restored previous "
                                     "settings: Failed to save athlete settings: disk full")));

    seen.clear();
    // With false as the second argument the failed save is taken back silently. The result alone
    // tells the caller about it.
    EXPECT_FALSE(awaitTask(notifier.updateSettings({.ftp = 300}, false)));
    EXPECT_TRUE(seen.isEmpty());

    store->failWrites = false;
    EXPECT_TRUE(awaitTask(notifier.updateSettings({.ftp = 300})));
    EXPECT_EQ(store->stored->ftp, 300);
    // A write that succeeds needs just the one notice sent when the new value was shown.
    EXPECT_EQ(seen, QList<std::int64_t>{300});
}

// Time stamps are not part of what the user set, so such an update counts as successful but
// neither writes nor tells listeners. Writing it would only move the stamps.
TEST_F(AthleteSettingsNotifierTest, ACopyDifferingOnlyInItsStampsStoresNothing)
{
    useSaveUseCase();
    AthleteSettingsNotifier notifier({}, &registry);
    awaitTask(notifier.initialize());
    int changes = 0;
    QObject::connect(&notifier, &AthleteSettingsNotifier::changed, [&] { ++changes; });
    const AthleteSettings restamped =
        notifier.settings().copyWith({.updatedAt = common::DateTime::utc(2030, 1, 1),
                                      .createdAt = common::DateTime::utc(2020, 1, 1)});
    EXPECT_TRUE(awaitTask(notifier.updateSettings(restamped)));
    EXPECT_EQ(store->writes, 0);
    EXPECT_EQ(changes, 0);
}

// The notifier is not initialised here, so an update has to work without a load before it. After
// the failed write it returns to 265, the last profile stored, and not to the defaults.
TEST_F(AthleteSettingsNotifierTest, WithoutTheSaveUseCaseItSavesThroughTheStore)
{
    AthleteSettingsNotifier notifier({}, &registry);
    EXPECT_TRUE(awaitTask(notifier.updateSettings({.ftp = 265})));
    EXPECT_EQ(store->stored->ftp, 265);
    store->failWrites = true;
    EXPECT_FALSE(awaitTask(notifier.updateSettings({.ftp = 266})));
    EXPECT_EQ(notifier.settings().ftp, 265);
}

// A screen that writes the store directly: the notifier reads the stored profile again.
TEST_F(AthleteSettingsStoreTest, TheNotifierFollowsWritesOfTheStore)
{
    // Database, repository and sync use case are the real ones here, so a write to the table can
    // reach the notifier without a call from the test.
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(database);
    registry.put<AbstractAthleteSettingsRepository>(repository);
    registry.put<SyncAthleteSettingsUseCase>(
        std::make_shared<SyncAthleteSettingsUseCase>(repository, repository));
    AthleteSettingsNotifier notifier({}, &registry);
    awaitTask(notifier.initialize());
    int changes = 0;
    QObject::connect(&notifier, &AthleteSettingsNotifier::changed, [&] { ++changes; });

    awaitTask(repository->saveSettings({.ftp = 260}));
    // The notice arrives through the event loop at no fixed moment, so the test polls for up to a
    // second, 100 turns of 10 ms, and stops as soon as the value is there.
    for (int i = 0; i < 100 && notifier.settings().ftp != 260; ++i)
        QTest::qWait(10);
    EXPECT_EQ(notifier.settings().ftp, 260);
    EXPECT_EQ(changes, 1);

    // Its own save reads back the same profile: nobody is told twice.
    registry.put<SaveAthleteSettingsUseCase>(std::make_shared<SaveAthleteSettingsUseCase>(
        repository,
        repository,
        std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr)));
    EXPECT_TRUE(awaitTask(notifier.updateSettings({.ftp = 270})));
    // Leaves time for the echo of the notifier's own write to arrive. The count of 2 then stands
    // for one foreign write and one own save, with no third notice from the echo.
    QTest::qWait(200);
    EXPECT_EQ(notifier.settings().ftp, 270);
    // The update passed in had no stamp, so this one was taken over from the stored profile.
    EXPECT_TRUE(notifier.settings().updatedAt);
    EXPECT_EQ(changes, 2);

    // After dispose() the notifier no longer follows the store: the row goes to 280 while it stays
    // at 270. The wait gives a late notice time to show itself.
    notifier.dispose();
    awaitTask(repository->saveSettings({.ftp = 280}));
    QTest::qWait(100);
    EXPECT_EQ(notifier.settings().ftp, 270);
}

} // namespace
} // namespace tavrolo::settings
