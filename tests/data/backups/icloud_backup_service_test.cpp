/*
 * Runs the backup service against a temporary folder posing as the cloud drive, with preferences
 * held in memory and log messages captured. Tests lay metadata and database files into the drive,
 * build a service over it, run each asynchronous call to its end with awaitTask, and then look at
 * the result, the folders, the preferences and the log. Because the service gets the fixture's
 * preferences and registry, what it stores can be read or overwritten from outside it. File names
 * matter throughout: metadata is found by its suffix, while database files are found by a name
 * computed from the metadata's timestamp.
 */
#include "data/backups/icloud_backup_service.h"

#include "backup_test_support.h"
#include "data/backups/backup_files.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace tavrolo::backups {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;
using tavrolo::testing::writeFile;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds metadata that parses, so a test can spoil just the part it is about. The checksum is 64
// letters, the length of a SHA-256 in hex, and matches no file here; it serves tests that read
// metadata without verifying file contents.
QByteArray metadataText(const char *timestamp, bool hasDuckDb = false)
{
    // The third placeholder stands outside quotes so that hasDuckDB arrives as a JSON boolean
    // rather than a string.
    return QStringLiteral(R"({"deviceId":"d","timestamp":"%1","dbChecksum":"%2","dbSizeBytes":5,)"
                          R"("schemaVersion":44,"hasDuckDB":%3})")
        .arg(QString::fromLatin1(timestamp),
             QString(64, u'a'),
             hasDuckDb ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

class BackupServiceTest : public ::testing::Test
{
protected:
    // An empty optional stands for a device without a cloud drive; a path makes that folder the
    // drive's root. Each call builds a new service, but all of them share the fixture's
    // preferences, so a stored migration flag or manifest would outlast any one service.
    ICloudBackupService service(std::optional<QString> documents)
    {
        return ICloudBackupService(
            std::make_shared<testing::FolderCloudDrive>(std::move(documents)),
            preferences,
            registry);
    }

    // Without a name this gives the folder itself, which the tests use to create it or to check
    // that it exists.
    [[nodiscard]] QString backups(const QString &name = {}) const
    {
        return QDir(drive.filePath(QStringLiteral("Backups"))).filePath(name);
    }

    // The location read before migration; its files are expected to end up under the same names in
    // backups().
    [[nodiscard]] QString oldBackups(const QString &name = {}) const
    {
        return QDir(drive.filePath(QStringLiteral("Tavrolo/Backups"))).filePath(name);
    }

    tavrolo::testing::TempAppFolder app;
    QTemporaryDir drive;
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    runtime::ServiceRegistry registry;
    // Collects messages over the whole test, so a count covers every service call made up to that
    // point.
    tavrolo::testing::LogCapture log;
};

TEST_F(BackupServiceTest, WithoutCloudDriveNothingIsListedOrCreated)
{
    auto backupService = service(std::nullopt);
    EXPECT_THAT(awaitTask(backupService.listBackups()), IsEmpty());
    EXPECT_FALSE(awaitTask(backupService.getLatestBackupMetadata()).has_value());
    EXPECT_THAT(log.messages(), Contains(QStringLiteral("Failed to get iCloud path")));
    // Migration must not be marked as done while the drive is absent, or the old folder would be
    // passed over once the drive appears.
    awaitTask(backupService.ensureMigrationComplete());
    EXPECT_FALSE(preferences->contains(QString::fromLatin1(ICloudBackupService::migratedKey)));
    // The metadata itself is valid, so the error comes from the absent drive and not from parsing.
    EXPECT_THROW(
        (void)awaitTask(backupService.resolveBackupFiles(ICloudBackupMetadata::fromJsonString(
            metadataText("2025-03-07T08:15:02.000Z").toStdString()))),
        RestoreError);
    EXPECT_FALSE(awaitTask(backupService.restoreFromiCloudIfNewer()));
    // Checked last, so it covers every call above: even the restore attempt may leave nothing in
    // the application folder.
    EXPECT_THAT(QDir(app.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), IsEmpty());
}

TEST_F(BackupServiceTest, BrokenMetadataIsSkippedAndBackupsComeNewestFirst)
{
    // The older backup has the name that sorts first, so a listing in name order would give a, b
    // and fail; by timestamp it must be b, a.
    writeFile(backups(QStringLiteral("a.meta.json")), metadataText("2025-03-01T10:00:00.000Z"));
    writeFile(backups(QStringLiteral("b.meta.json")), metadataText("2025-03-07T08:15:02.000Z"));
    // Two ways to be unusable: this text breaks off inside the object, while d is well-formed JSON
    // whose size, 5.5, is not a whole number of bytes.
    writeFile(backups(QStringLiteral("c.meta.json")), "{\"deviceId\": 3");
    writeFile(backups(QStringLiteral("d.meta.json")),
              QByteArray(metadataText("2025-03-02T00:00:00.000Z"))
                  .replace("\"dbSizeBytes\":5", "\"dbSizeBytes\":5.5"));
    writeFile(backups(QStringLiteral("notes.txt")), "x");
    auto backupService = service(drive.path());

    const auto listed = awaitTask(backupService.listBackups());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].timestamp, common::DateTime::utc(2025, 3, 7, 8, 15, 2));
    EXPECT_EQ(listed[1].timestamp, common::DateTime::utc(2025, 3, 1, 10));
    // Two warnings belong to c and d. The text file causes none, since it lacks the metadata
    // suffix and is never parsed. The count is taken before the next call, which could scan the
    // folder again.
    EXPECT_EQ(log.messages(LogLevel::Warning)
                  .filter(QStringLiteral("Failed to parse metadata file: "))
                  .size(),
              2);
    EXPECT_EQ(awaitTask(backupService.getLatestBackupMetadata()), listed[0]);
}

TEST_F(BackupServiceTest, FilesAreResolvedFromTheTimestamp)
{
    const auto metadata = ICloudBackupMetadata::fromJsonString(
        metadataText("2025-03-07T08:15:02.000Z", true).toStdString());
    // 08:15:02 on 7 March 2025 becomes 2025-03-07_081502. Only the relational file is written at
    // first, although the metadata also announces a DuckDB file.
    writeFile(backups(QStringLiteral("tavrolo_backup_2025-03-07_081502.sqlite")), "db");
    auto backupService = service(drive.path());

    const ResolvedICloudBackupFiles files = awaitTask(backupService.resolveBackupFiles(metadata));
    EXPECT_EQ(files.sqliteFile, backups(QStringLiteral("tavrolo_backup_2025-03-07_081502.sqlite")));
    // At this level a missing DuckDB file is no error: the field stays empty and a warning names
    // the path that was tried.
    EXPECT_FALSE(files.duckDbFile.has_value());
    EXPECT_THAT(log.messages(LogLevel::Warning),
                Contains(QStringLiteral("DuckDB backup file not found at ")
                         + backups(QStringLiteral("tavrolo_backup_2025-03-07_081502.duckdb"))
                         + QStringLiteral(", skipping")));

    // The same service must notice the new file, so an earlier miss may not be remembered.
    writeFile(backups(QStringLiteral("tavrolo_backup_2025-03-07_081502.duckdb")), "duck");
    EXPECT_EQ(awaitTask(backupService.resolveBackupFiles(metadata)).duckDbFile,
              backups(QStringLiteral("tavrolo_backup_2025-03-07_081502.duckdb")));

    auto missing = metadata;
    missing.timestamp = common::DateTime::utc(2024, 1, 1);
    // Caught by hand because the message is compared too; ADD_FAILURE covers the case where
    // nothing is thrown. Midnight must be padded to 000000 in the expected name.
    try {
        (void)awaitTask(backupService.resolveBackupFiles(missing));
        ADD_FAILURE() << "expected a missing file";
    } catch (const RestoreError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Backup file not found at ")
                      + backups(QStringLiteral("tavrolo_backup_2024-01-01_000000.sqlite")));
    }
}

TEST_F(BackupServiceTest, LinkOutOfTheBackupFolderIsNotABackupFile)
{
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("secret.sqlite")), "db");
    // QFile::link does not create parent folders, so the backup folder has to exist first.
    QDir().mkpath(backups());
    // The link bears exactly the name the timestamp leads to and its target exists. Without the
    // assertion, a link that could not be made would also end in RestoreError, as a missing file,
    // and the test would prove nothing.
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("secret.sqlite")),
                            backups(QStringLiteral("tavrolo_backup_2025-03-07_081502.sqlite"))));
    auto backupService = service(drive.path());
    EXPECT_THROW(
        (void)awaitTask(backupService.resolveBackupFiles(ICloudBackupMetadata::fromJsonString(
            metadataText("2025-03-07T08:15:02.000Z").toStdString()))),
        RestoreError);
}

TEST_F(BackupServiceTest, OldFolderIsMovedOnceAndReadUntilThen)
{
    writeFile(oldBackups(QStringLiteral("a.meta.json")), metadataText("2025-03-01T10:00:00.000Z"));
    writeFile(oldBackups(QStringLiteral("tavrolo_backup_2025-03-01_100000.sqlite")), "db");
    auto backupService = service(drive.path());

    // Nothing asks for the migration explicitly: listing has to trigger it and still return the
    // backup that lay in the old folder.
    EXPECT_EQ(awaitTask(backupService.listBackups()).size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(backups(QStringLiteral("a.meta.json"))));
    EXPECT_TRUE(
        QFileInfo::exists(backups(QStringLiteral("tavrolo_backup_2025-03-01_100000.sqlite"))));
    EXPECT_FALSE(QFileInfo::exists(oldBackups()));
    // The flag is what marks the move as done for later services using the same preferences.
    EXPECT_EQ(preferences->getBool(QString::fromLatin1(ICloudBackupService::migratedKey)), true);
    EXPECT_THAT(log.messages(LogLevel::Info),
                Contains(QStringLiteral("Backup directory migration completed: 2 files moved")));
}

TEST_F(BackupServiceTest, ManifestRoundTripsAndBadTextReadsAsNone)
{
    auto backupService = service(drive.path());
    EXPECT_FALSE(awaitTask(backupService.loadLastAppliedBackupMetadata()).has_value());
    const auto metadata = ICloudBackupMetadata::fromJsonString(
        metadataText("2025-03-07T08:15:02.000Z", true).toStdString());
    awaitTask(backupService.saveLastAppliedBackupMetadata(metadata));
    // Compares the whole metadata, so a field lost on the way through the stored text would show.
    EXPECT_EQ(awaitTask(backupService.loadLastAppliedBackupMetadata()), metadata);

    for (const char *text : {"", "{broken"}) {
        preferences->setValue(QString::fromLatin1(ICloudBackupService::manifestKey),
                              QString::fromLatin1(text));
        EXPECT_FALSE(awaitTask(backupService.loadLastAppliedBackupMetadata()).has_value());
    }
    // Counts exact matches over the whole test. Loading before anything was saved is a normal
    // state and adds no warning.
    EXPECT_EQ(log.messages(LogLevel::Warning)
                  .count(QStringLiteral("Failed to load last applied iCloud backup metadata")),
              1);
}

TEST_F(BackupServiceTest, LocalDatabaseIsDescribedWithItsChecksum)
{
    auto backupService = service(drive.path());
    EXPECT_FALSE(awaitTask(backupService.getLocalFileMetadata()).has_value());
    EXPECT_FALSE(awaitTask(backupService.getLocalDatabaseMetadata()).has_value());
    EXPECT_THAT(log.messages(LogLevel::Info),
                Contains(QStringLiteral("Local database file not found")));

    // Three bytes that are no database are enough, because the description comes from the file's
    // bytes and attributes. It follows that the schema version 45 expected below cannot have been
    // read from the file.
    writeFile(app.filePath(QStringLiteral("tavrolo.sqlite")), "abc");
    const auto file = awaitTask(backupService.getLocalFileMetadata());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->sizeBytes, 3);
    const auto local = awaitTask(backupService.getLocalDatabaseMetadata());
    ASSERT_TRUE(local.has_value());
    // SHA-256 of "abc".
    EXPECT_EQ(local->dbChecksum,
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(local->deviceId, QStringLiteral("unknown"));
    EXPECT_EQ(local->schemaVersion, 45);
    EXPECT_EQ(local->timestamp, file->timestamp);
}

} // namespace
} // namespace tavrolo::backups
