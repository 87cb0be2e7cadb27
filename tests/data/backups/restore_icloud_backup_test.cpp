// Restores over real databases in a temporary application folder, from a fake cloud drive.
#include "restore_test_fixture.h"

#include <gmock/gmock.h>

namespace tavrolo::backups {
namespace {

using database::TavroloDatabase;
using logging::LogLevel;
using samplestore::AbstractDuckDbService;
using tavrolo::testing::awaitTask;
using ::testing::Contains;
using testing::duckDbMarker;
using testing::FailingMoveOperator;
using ::testing::IsEmpty;
using testing::RestoreTest;
using testing::sqliteMarker;
using testing::stamp;

TEST_F(RestoreTest, RestoreReplacesBothFilesAndReopensThem)
{
    // Calls the service directly, without the use case, and takes the default handling, which
    // reopens both databases after the swap.
    EXPECT_TRUE(awaitTask(service.restoreBackup(backup)));
    // Read through the registered objects, so this proves that the reopened connections see the
    // new files, not merely that the files were replaced.
    EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("new"), QStringLiteral("new")));
    EXPECT_EQ(awaitTask(service.loadLastAppliedBackupMetadata()), backup);
    EXPECT_THAT(leftovers(), IsEmpty());
    EXPECT_THAT(log.messages(LogLevel::Info),
                Contains(QStringLiteral(
                    "Database restored from iCloud backup successfully (DuckDB: restored)")));
}

TEST_F(RestoreTest, AppliedSampleStoreIsKeptAndRestoredFilesAreLeftClosedForARestart)
{
    // Recording this backup as already applied is what makes its sample store count as current, so
    // only the relational file should be replaced.
    awaitTask(service.saveLastAppliedBackupMetadata(backup));
    auto restoreCase = useCase();
    // The false asks the restore not to reopen the databases, leaving that to a caller that
    // restarts the application.
    EXPECT_TRUE(awaitTask(restoreCase.call({backup, false})).isSuccess());
    EXPECT_FALSE(registry.isRegistered<TavroloDatabase>());
    EXPECT_FALSE(registry.isRegistered<AbstractDuckDbService>());
    // With nothing registered, the files are opened directly. The markers differ on purpose: new
    // shows that the relational file was swapped, old that the sample store was left alone.
    EXPECT_EQ(sqliteMarker(localSqlite()), QStringLiteral("new"));
    EXPECT_EQ(duckDbMarker(localDuckDb()), QStringLiteral("old"));
    const QStringList info = log.messages(LogLevel::Info);
    EXPECT_THAT(info,
                Contains(QStringLiteral("Skipping DuckDB restore: latest iCloud backup uses "
                                        "already applied DuckDB file")));
    EXPECT_THAT(info,
                Contains(QStringLiteral("Skipping SQLite reinitialization (caller will rebuild "
                                        "via soft restart)")));
    EXPECT_THAT(
        info,
        Contains(QStringLiteral(
            "Database restored from iCloud backup successfully (DuckDB: already current)")));
    EXPECT_THAT(leftovers(), IsEmpty());
}

// Each case spoils one thing about a good backup and expects a refusal with the right reason and
// the right file blamed. The open databases must come through untouched, so every check has to
// happen on copies before anything is closed.
TEST_F(RestoreTest, BadBackupsAreRefusedBeforeAnyDatabaseCloses)
{
    struct Case
    {
        const char *name;
        // Run inside the loop, not when the table is built, because most of these functions also
        // change files in the drive and would otherwise spoil the backup for the cases before
        // them.
        std::function<ICloudBackupMetadata(RestoreTest &)> metadata;
        // A fragment, looked for both in the returned detail and in the logged errors, so paths
        // and sizes around it may vary.
        const char *error;
        RestoreRefusal refusal;
        BackupFile file;
    };

    // The backup's file of the given store, in the drive.
    const auto backupFile = [](RestoreTest &test, const char *extension) {
        return test.drive.filePath(QStringLiteral("Backups/") + stamp
                                   + QString::fromLatin1(extension));
    };
    // Cuts a backup file to its first half, as a copy that stopped midway leaves it.
    const auto cutShort = [](const QString &path) {
        // The QFile closes when the lambda returns, so the shorter file is on disk before the
        // restore reads it.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.resize(file.size() / 2));
    };
    // Damages bytes in the middle of a backup file, its size kept.
    const auto damage = [](const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // Overwrites 64 bytes from the middle on. The length stays as recorded, so a size
        // comparison cannot notice it and the checksum has to.
        file.seek(file.size() / 2);
        file.write(QByteArray(64, '\x5a'));
    };
    const Case cases[] = {
        {"checksum",
         [](RestoreTest &test) {
             // The file in the drive stays whole; only the recorded checksum no longer fits it.
             auto metadata = test.backup;
             metadata.dbChecksum = QString(64, u'0');
             return metadata;
         },
         "Temporary SQLite restore file checksum mismatch",
         RestoreRefusal::checksumMismatch,
         BackupFile::relational},
        {"sample-store checksum",
         [](RestoreTest &test) {
             auto metadata = test.backup;
             metadata.duckDbChecksum = QString(64, u'0');
             return metadata;
         },
         "Temporary DuckDB restore file checksum mismatch",
         RestoreRefusal::checksumMismatch,
         BackupFile::sampleStore},
        {"relational file missing",
         [&backupFile](RestoreTest &test) {
             QFile::remove(backupFile(test, ".sqlite"));
             return test.backup;
         },
         "Backup file not found at ",
         RestoreRefusal::missing,
         BackupFile::relational},
        {"sample-store file missing",
         [&backupFile](RestoreTest &test) {
             // Resolving files merely warns when the DuckDB file is absent, but a restore must
             // refuse: it would otherwise pair the backup's relational file with the samples
             // already installed.
             QFile::remove(backupFile(test, ".duckdb"));
             return test.backup;
         },
         "The backup names a DuckDB file that is not there",
         RestoreRefusal::missing,
         BackupFile::sampleStore},
        {"relational file cut short",
         [&backupFile, &cutShort](RestoreTest &test) {
             // The message is the same as for a damaged file. The refusal tells them apart: a file
             // that lost half its length is incomplete, one of the recorded length is a checksum
             // mismatch.
             cutShort(backupFile(test, ".sqlite"));
             return test.backup;
         },
         "Temporary SQLite restore file checksum mismatch",
         RestoreRefusal::incomplete,
         BackupFile::relational},
        {"sample-store file cut short",
         [&backupFile, &cutShort](RestoreTest &test) {
             cutShort(backupFile(test, ".duckdb"));
             return test.backup;
         },
         "Temporary DuckDB restore file checksum mismatch",
         RestoreRefusal::incomplete,
         BackupFile::sampleStore},
        {"sample-store file cut short without a checksum",
         [&backupFile, &cutShort](RestoreTest &test) {
             cutShort(backupFile(test, ".duckdb"));
             auto metadata = test.backup;
             // With no checksum to compare, the file's length has to give the truncation away,
             // hence a different message but the same refusal.
             metadata.duckDbChecksum.reset();
             return metadata;
         },
         "Temporary DuckDB restore file has ",
         RestoreRefusal::incomplete,
         BackupFile::sampleStore},
        {"relational file damaged",
         [&backupFile, &damage](RestoreTest &test) {
             damage(backupFile(test, ".sqlite"));
             return test.backup;
         },
         "Temporary SQLite restore file checksum mismatch",
         RestoreRefusal::checksumMismatch,
         BackupFile::relational},
        {"sample-store file damaged",
         [&backupFile, &damage](RestoreTest &test) {
             damage(backupFile(test, ".duckdb"));
             return test.backup;
         },
         "Temporary DuckDB restore file checksum mismatch",
         RestoreRefusal::checksumMismatch,
         BackupFile::sampleStore},
        {"sample-store file that is no database, its checksum matching",
         [&backupFile](RestoreTest &test) {
             const QString path = backupFile(test, ".duckdb");
             tavrolo::testing::writeFile(path, QByteArray(4096, 'x'));
             auto metadata = test.backup;
             // Checksum and size are brought in line with the junk, so the comparisons pass and
             // only an attempt to open the file can reject it.
             metadata.duckDbChecksum = awaitTask(calculateFileChecksum(path));
             metadata.duckDbSizeBytes = 4096;
             return metadata;
         },
         "",
         RestoreRefusal::unreadable,
         BackupFile::sampleStore},
        {"schema version in the metadata",
         [](RestoreTest &test) {
             auto metadata = test.backup;
             // One above the supported 45. The file itself is unchanged, so the metadata alone
             // must be enough to refuse; the next case puts the version into the file through
             // makeBackup.
             metadata.schemaVersion = 46;
             return metadata;
         },
         "Backup schema version 46 is newer than this app supports (45)",
         RestoreRefusal::newerVersion,
         BackupFile::relational},
        {"schema version in the file",
         [](RestoreTest &test) { return test.makeBackup(46); },
         "Backup schema version 46 is newer than this app supports (45)",
         RestoreRefusal::newerVersion,
         BackupFile::relational},
        {"not a database",
         [](RestoreTest &test) {
             const QString path = test.drive.filePath(QStringLiteral("Backups/") + stamp
                                                      + QStringLiteral(".sqlite"));
             tavrolo::testing::writeFile(path, QByteArray(4096, 'x'));
             auto metadata = test.backup;
             // As with the sample store, matching checksum and size carry the junk past the
             // comparisons, so SQLite's own error is the one reported.
             metadata.dbChecksum = awaitTask(calculateFileChecksum(path));
             metadata.dbSizeBytes = 4096;
             return metadata;
         },
         "file is not a database",
         RestoreRefusal::unreadable,
         BackupFile::relational},
        {"damaged pages that a plain query never reads",
         [](RestoreTest &test) {
             const QString path = test.drive.filePath(QStringLiteral("Backups/") + stamp
                                                      + QStringLiteral(".sqlite"));
             // Adds 400 rows of 200 characters each, about 80,000 bytes, so the table spreads over
             // many 4096-byte pages. Reading the marker table never visits them, which is why
             // opening the file and running a query would not reveal the damage.
             testing::sqliteScript(
                 path,
                 "CREATE TABLE filler (t TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                 "SELECT i + 1 FROM n WHERE i < 400) INSERT INTO filler SELECT printf('%0200d', "
                 "i) FROM n;");
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::ReadWrite));
             file.seek(2 * 4096); // the third page: the filler table's root
             file.write(QByteArray(64, '\xff'));
             // Closed explicitly because the checksum is computed next; bytes still in the QFile
             // buffer would be missing from it.
             file.close();
             auto metadata = test.backup;
             // Taken after the damage, and the size after the filler rows were added, so both
             // describe the damaged file and only the integrity check is left to refuse it.
             metadata.dbChecksum = awaitTask(calculateFileChecksum(path));
             metadata.dbSizeBytes = QFileInfo(path).size();
             return metadata;
         },
         "SQLite integrity check failed",
         RestoreRefusal::unreadable,
         BackupFile::relational},
    };
    // Taken once before the loop and compared after every case: finding the same objects shows
    // that nothing was closed and reopened along the way.
    const auto database = registry.find<TavroloDatabase>();
    const auto store = registry.find<AbstractDuckDbService>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the restore, since this call also prepares the files in the drive.
        const ICloudBackupMetadata metadata = c.metadata(*this);
        auto restoreCase = useCase();
        const auto outcome = awaitTask(restoreCase.call({metadata, true}));
        // An assertion rather than an expectation, because the lines below read the error, which
        // exists only when the restore failed.
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().refusal, c.refusal);
        EXPECT_EQ(outcome.error().file, c.file);
        EXPECT_TRUE(outcome.error().detail.contains(QString::fromUtf8(c.error)))
            << outcome.error().detail.toStdString();
        EXPECT_EQ(registry.find<TavroloDatabase>(), database);
        EXPECT_EQ(registry.find<AbstractDuckDbService>(), store);
        // The same objects could still sit on replaced files; reading the markers rules that out.
        EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("old"), QStringLiteral("old")));
        EXPECT_THAT(leftovers(), IsEmpty());
        EXPECT_THAT(log.messages(LogLevel::Error),
                    Contains(QStringLiteral("Error restoring backup")));
        EXPECT_TRUE(log.errors().contains(QString::fromUtf8(c.error)))
            << log.errors().toStdString();
        // A refused backup must not be recorded as applied, or a later restore could skip its
        // sample store as already current.
        EXPECT_FALSE(awaitTask(service.loadLastAppliedBackupMetadata()).has_value());
        // Writes a good backup again, so damage or removal from this case does not reach the next
        // one.
        backup = makeBackup(45);
    }
}

TEST_F(RestoreTest, UnfinishedCheckpointStopsTheRestoreBeforeAnyFileIsTouched)
{
    // Another reader keeps a snapshot open, so the log cannot be emptied into the file.
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(localSqlite()).constData(), &reader), SQLITE_OK);
    // BEGIN alone takes no snapshot in SQLite; the first read does. The SELECT is therefore needed
    // to make this connection hold on to the log.
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM marker;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const auto database = registry.find<TavroloDatabase>();

    EXPECT_FALSE(restore(backup));
    // The snapshot has to last until the restore has given up. Released any earlier, the
    // checkpoint could finish and the restore would go through.
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    EXPECT_EQ(registry.find<TavroloDatabase>(), database);
    // The log is still there because the application's connection was never closed; SQLite
    // normally removes it when the last connection closes.
    EXPECT_TRUE(QFileInfo::exists(localSqlite() + QStringLiteral("-wal")));
    EXPECT_EQ(registeredMarkers().first, QStringLiteral("old"));
    EXPECT_THAT(log.messages(LogLevel::Warning),
                Contains(QStringLiteral("SQLite WAL checkpoint failed")));
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(RestoreTest, FailedRelationalMovePutsBothPreviousFilesBackAndReopensThem)
{
    // The operator is aimed at the relational file's path, so the failure comes during the swap,
    // after the checks have passed and the databases were closed. That is why, unlike a refused
    // backup, this one has to reopen what it closed.
    EXPECT_FALSE(restore(backup, std::make_shared<FailingMoveOperator>(localSqlite())));
    EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("old"), QStringLiteral("old")));
    EXPECT_THAT(leftovers(), IsEmpty());
    EXPECT_THAT(
        log.messages(LogLevel::Info),
        Contains(QStringLiteral("SQLite database connection recovered after restore failure")));
    EXPECT_FALSE(awaitTask(service.loadLastAppliedBackupMetadata()).has_value());
}

// Half a backup is no restore: the relational file of one backup beside the samples of the
// installation would name samples that are not there.
TEST_F(RestoreTest, FailedSampleStoreMovePutsBothPreviousFilesBack)
{
    EXPECT_FALSE(restore(backup, std::make_shared<FailingMoveOperator>(localDuckDb())));
    // Both markers count: undoing only the failed sample store would leave new beside old, the
    // mixed pair this test rules out.
    EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("old"), QStringLiteral("old")));
    EXPECT_FALSE(awaitTask(service.loadLastAppliedBackupMetadata()).has_value());
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(RestoreTest, InterruptedRestoreRecoversToOneWholePair)
{
    struct Case
    {
        // The stage at which the hook returns true, which makes the restore stop on the spot
        // without rolling back, as a dead process would.
        RestoreStage stage;
        const char *expected;
    };

    // Committed is the dividing line. At FilesSwapped both new files are already in place, yet
    // recovery still goes back to the old pair; only after the commit does it keep the new one.
    const Case cases[] = {
        {RestoreStage::CandidatesVerified, "old"},
        {RestoreStage::FilesSetAside, "old"},
        {RestoreStage::RelationalMoved, "old"},
        {RestoreStage::FilesSwapped, "old"},
        {RestoreStage::Committed, "new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        const bool finished =
            restore(backup, {}, [&c](RestoreStage stage) { return stage == c.stage; });
        // Even the committed case reports no success, because the run was cut off before it could
        // finish.
        EXPECT_FALSE(finished);
        // The process "died": start again as the shell would, before opening anything.
        closeDatabases();
        (void)recoverInterruptedRestore(app.path());
        const QString expected = QString::fromLatin1(c.expected);
        // Both stores are held to one expected marker, so a mixed pair fails at any stage.
        EXPECT_EQ(sqliteMarker(localSqlite()), expected);
        EXPECT_EQ(duckDbMarker(localDuckDb()), expected);
        // A journal left behind would block the next restore, as the following test shows.
        EXPECT_FALSE(RestoreJournal::exists(app.path()));
        EXPECT_TRUE(QDir(app.path()).entryList({QStringLiteral("*.backup-*")}).isEmpty());

        // Puts the installation and the backup back for the next stage, which would otherwise
        // start from the files this one left.
        startOver();
    }
}

TEST_F(RestoreTest, JournalNamingFilesOutsideTheFolderIsRefused)
{
    // Written by hand in the form of a swap under way, but with target and set-aside paths that
    // climb out of the application folder. Acting on such an entry would touch files that do not
    // belong to the application.
    tavrolo::testing::writeFile(
        app.filePath(QString::fromLatin1(RestoreJournal::fileName)),
        R"({"phase":"swapping","files":[{"database":"tavrolo.sqlite",)"
        R"("target":"../elsewhere","setAside":"../elsewhere.x","existed":false}]})");
    EXPECT_EQ(recoverInterruptedRestore(app.path()), RestoreRecovery::Refused);
    // Refusing leaves the journal where it is instead of discarding it, so the unsettled state
    // stays visible to later restores.
    EXPECT_TRUE(RestoreJournal::exists(app.path()));
    EXPECT_EQ(sqliteMarker(localSqlite()), QStringLiteral("old"));

    // No new restore runs over a journal that has not been settled.
    const auto database = registry.find<TavroloDatabase>();
    // The backup is good, so the journal alone is the reason for the failure. The checks after it
    // show that the restore stopped before closing the databases or writing over the journal.
    EXPECT_FALSE(restore(backup));
    EXPECT_EQ(registry.find<TavroloDatabase>(), database);
    EXPECT_TRUE(RestoreJournal::exists(app.path()));
    EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("old"), QStringLiteral("old")));
}

} // namespace
} // namespace tavrolo::backups
