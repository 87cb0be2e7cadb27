// Restores over real databases in a temporary application folder, from a fake cloud drive.
#include "backup_test_support.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/icloud_backup/backup_files.h"
#include "data/icloud_backup/icloud_backup_service.h"
#include "data/icloud_backup/local_database_file_restore_operator.h"
#include "data/icloud_backup/registry_database_connection_coordinator.h"
#include "data/icloud_backup/restore_icloud_backup_use_case.h"
#include "data/icloud_backup/restore_journal.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QTemporaryDir>

#include <duckdb.h>
#include <gmock/gmock.h>
#include <sqlite3.h>

namespace tavrolo::icloud_backup {
namespace {

using database::TavroloDatabase;
using logging::LogLevel;
using samplestore::AbstractDuckDbService;
using samplestore::DuckDBService;
using tavrolo::testing::awaitTask;
using ::testing::Contains;
using ::testing::IsEmpty;

// Base name of both backup files, for the same moment as the timestamp that makeBackup puts in the
// metadata.
const QString stamp = QStringLiteral("tavrolo_backup_2025-03-07_081502");

/// Runs SQL on a file through SQLite directly.
void sqliteScript(const QString &path, const char *sql)
{
    sqlite3 *handle = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
    // EXPECT rather than ASSERT, so the handle is closed even when the script fails.
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

/// The marker value of a relational file, read-only; "-" when it cannot be read.
QString sqliteMarker(const QString &path)
{
    sqlite3 *handle = nullptr;
    QString value = QStringLiteral("-");
    // Opening read-only does not create a missing file, so asking for the marker of an absent
    // database leaves the folder as it was.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT v FROM marker", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied before the statement is
            // finalized.
            value = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
        // Also reached when preparing failed; finalizing a null statement does nothing. It must
        // come before the close, which fails while a statement is open.
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return value;
}

/// Runs SQL on a sample-store file through DuckDB directly.
void duckDbScript(const QString &path, const char *sql)
{
    duckdb_database database = nullptr;
    duckdb_connection connection = nullptr;
    ASSERT_EQ(duckdb_open(QFile::encodeName(path).constData(), &database), DuckDBSuccess);
    ASSERT_EQ(duckdb_connect(database, &connection), DuckDBSuccess);
    duckdb_result result;
    EXPECT_EQ(duckdb_query(connection, sql, &result), DuckDBSuccess)
        << duckdb_result_error(&result);
    // A failed query fills the result too, and its error text lives in there, so it is destroyed
    // after the check on both paths.
    duckdb_destroy_result(&result);
    duckdb_disconnect(&connection);
    duckdb_close(&database);
}

// Gives "-" when the file cannot be opened or has no marker row. Unlike the SQLite reader, it
// opens the file for writing and creates a missing one, so the tests call it only once the
// registered store is closed.
QString duckDbMarker(const QString &path)
{
    duckdb_database database = nullptr;
    duckdb_connection connection = nullptr;
    QString value = QStringLiteral("-");
    if (duckdb_open(QFile::encodeName(path).constData(), &database) != DuckDBSuccess) {
        return value;
    }
    duckdb_connect(database, &connection);
    duckdb_result result;
    if (duckdb_query(connection, "SELECT v FROM marker", &result) == DuckDBSuccess
        && duckdb_row_count(&result) > 0) {
        char *text = duckdb_value_varchar(&result, 0, 0);
        value = QString::fromUtf8(text);
        // duckdb_value_varchar hands over allocated text that the caller has to free, after it has
        // been copied into the QString.
        duckdb_free(text);
    }
    duckdb_destroy_result(&result);
    duckdb_disconnect(&connection);
    duckdb_close(&database);
    return value;
}

// Reads through the open connection rather than the file, to show what the running application
// would see. The database is taken by value, so the coroutine keeps it alive while it is
// suspended.
QCoro::Task<QString> registeredSqliteMarker(std::shared_ptr<TavroloDatabase> database)
{
    // These are named locals so that they live in the coroutine's frame until customSelect has
    // finished.
    const QString sql = QStringLiteral("SELECT v FROM marker");
    const std::vector<database::SqlValue> args;
    const database::TableUpdates updates;
    const auto rows = co_await database->customSelect(sql, args, updates);
    co_return rows.empty() ? QStringLiteral("-")
                           : std::get<QString>(rows.front().value(QStringLiteral("v")));
}

QString registeredDuckDbMarker(const std::shared_ptr<AbstractDuckDbService> &store)
{
    return awaitTask(store->executeWithConnection([](samplestore::Connection &connection) {
        samplestore::QueryResult result = connection.query("SELECT v FROM marker");
        // An empty result may give no valid chunk, so validity is checked before the size and the
        // text.
        const samplestore::DataChunk chunk = result.nextChunk();
        // The text is copied into a QString inside the job, because the chunk and the result end
        // with it.
        return chunk.isValid() && chunk.size() > 0
                   ? QString::fromUtf8(std::string(chunk.column(0).textAt(0)))
                   : QStringLiteral("-");
    }));
}

/// A file operator whose moves onto one target fail.
class FailingMoveOperator final : public LocalDatabaseFileRestoreOperator
{
public:
    explicit FailingMoveOperator(QString failingTarget)
        : m_failingTarget(std::move(failingTarget))
    {}

    QCoro::Task<void> moveFileReplacingTarget(QString source, QString target) override
    {
        // Paths are compared as whole strings, so a test must pass the same text the restore uses,
        // as localSqlite() and localDuckDb() give it. Moves onto other targets run as usual, which
        // places the failure at one chosen step.
        if (target == m_failingTarget) {
            // Thrown before the base class is called, so source and target are both left as they
            // were.
            throw FileSystemFailure(QStringLiteral("Rename failed for ") + source);
        }
        co_await LocalDatabaseFileRestoreOperator::moveFileReplacingTarget(source, target);
    }

private:
    QString m_failingTarget;
};

// Sets up an installation whose open databases hold "old" and a fake cloud drive whose backup
// holds "new", so a marker tells which file is in place. The members are public because the case
// tables reach them through a RestoreTest reference, which the derived test classes could not do
// with protected ones.
class RestoreTest : public ::testing::Test
{
public:
    // The test of interrupted restores calls this again after each case. It needs an empty
    // application folder then, as CREATE TABLE would fail on databases left from the case before.
    void SetUp() override
    {
        // The open databases of the installation, each holding "old".
        auto database = std::make_shared<TavroloDatabase>();
        awaitTask(database->customStatement(QStringLiteral("CREATE TABLE marker (v TEXT)")));
        awaitTask(database->customStatement(QStringLiteral("INSERT INTO marker VALUES ('old')")));
        registry.put<TavroloDatabase>(database);
        auto store = std::make_shared<DuckDBService>();
        awaitTask(store->initialize());
        awaitTask(store->executeWithConnection([](samplestore::Connection &connection) {
            connection.execute(
                "CREATE TABLE marker (v VARCHAR); INSERT INTO marker VALUES ('old')");
        }));
        registry.put<AbstractDuckDbService>(store);
        backup = makeBackup(44);
    }

    void TearDown() override
    {
        // A restore can end with either database unregistered, for example when the reopening is
        // left to the caller, so each is looked up only if it is there.
        if (registry.isRegistered<AbstractDuckDbService>()) {
            awaitTask(registry.find<AbstractDuckDbService>()->close());
        }
        if (registry.isRegistered<TavroloDatabase>()) {
            registry.find<TavroloDatabase>()->close();
        }
    }

    /// Backup files holding "new" and their metadata.
    ICloudBackupMetadata makeBackup(int userVersion)
    {
        const QString folder = drive.filePath(QStringLiteral("Backups"));
        QDir().mkpath(folder);
        const QString sqlite = QDir(folder).filePath(stamp + QStringLiteral(".sqlite"));
        const QString duckDb = QDir(folder).filePath(stamp + QStringLiteral(".duckdb"));
        // The files of an earlier call have the same names, and their marker table would make the
        // script fail.
        QFile::remove(sqlite);
        QFile::remove(duckDb);
        // The version goes into the file itself. The temporary byte array behind constData() lives
        // until the call returns.
        sqliteScript(sqlite,
                     QStringLiteral("CREATE TABLE marker (v TEXT); INSERT INTO marker VALUES "
                                    "('new'); PRAGMA user_version = %1;")
                         .arg(userVersion)
                         .toUtf8()
                         .constData());
        duckDbScript(duckDb, "CREATE TABLE marker (v VARCHAR); INSERT INTO marker VALUES ('new')");
        ICloudBackupMetadata metadata;
        metadata.deviceId = QStringLiteral("other");
        metadata.timestamp = common::DateTime::utc(2025, 3, 7, 8, 15, 2);
        // Checksums and sizes are taken after the scripts have closed the files, so they describe
        // the final bytes.
        metadata.dbChecksum = awaitTask(calculateFileChecksum(sqlite));
        metadata.dbSizeBytes = QFileInfo(sqlite).size();
        // Stays 44 whatever userVersion is. makeBackup(45) therefore gives metadata that looks
        // supported and a file that is not, which only a look into the file can reveal.
        metadata.schemaVersion = 44;
        metadata.hasDuckDB = true;
        metadata.duckDbChecksum = awaitTask(calculateFileChecksum(duckDb));
        metadata.duckDbSizeBytes = QFileInfo(duckDb).size();
        return metadata;
    }

    // Without arguments, this builds a restore with the real file operator and no interruption.
    // The interruption is asked at each RestoreStage it is given and ends the restore there by
    // returning true.
    RestoreICloudBackupUseCase useCase(std::shared_ptr<DatabaseFileRestoreOperator> files = {},
                                       RestoreInterruption interruption = {})
    {
        if (!files) {
            files = std::make_shared<LocalDatabaseFileRestoreOperator>();
        }
        return RestoreICloudBackupUseCase(
            std::make_shared<ServiceRepository>(service),
            std::make_shared<ServiceManifest>(service),
            std::move(files),
            std::make_shared<RegistryDatabaseConnectionCoordinator>(registry),
            std::move(interruption));
    }

    bool restore(const ICloudBackupMetadata &metadata,
                 std::shared_ptr<DatabaseFileRestoreOperator> files = {},
                 RestoreInterruption interruption = {})
    {
        // Kept in a named variable so that the use case outlives the task that awaitTask runs on
        // it.
        auto restoreCase = useCase(std::move(files), std::move(interruption));
        // With true, the restore reopens the databases itself; with false, it leaves them closed
        // for the caller to rebuild.
        return awaitTask(restoreCase.call({metadata, true})).isSuccess();
    }

    [[nodiscard]] QString localSqlite() const
    {
        return app.filePath(QStringLiteral("tavrolo.sqlite"));
    }

    [[nodiscard]] QString localDuckDb() const
    {
        return app.filePath(QStringLiteral("tavrolo-duckdb.duckdb"));
    }

    /// Files a restore leaves behind only while it runs.
    [[nodiscard]] QStringList leftovers() const
    {
        // An empty list means that the incoming copies, the files set aside and the journal are
        // all gone, whether the restore succeeded or was rolled back.
        return QDir(app.path())
            .entryList({QStringLiteral("*.incoming"),
                        QStringLiteral("*.backup-*"),
                        QString::fromLatin1(RestoreJournal::fileName)},
                       QDir::Files);
    }

    /// The markers the registered databases read.
    std::pair<QString, QString> registeredMarkers()
    {
        // Looks both databases up at the time of the call, so after a restore it reads the
        // reopened ones and not objects a test fetched earlier. The relational marker comes first.
        return {awaitTask(registeredSqliteMarker(registry.find<TavroloDatabase>())),
                registeredDuckDbMarker(registry.find<AbstractDuckDbService>())};
    }

    // Passes the use case's requests on to the fixture's service and returns its tasks unchanged,
    // so backup files are found just as service.restoreBackup would find them.
    struct ServiceRepository final : ICloudBackupRepository
    {
        explicit ServiceRepository(ICloudBackupService &service)
            : service(service)
        {}

        QCoro::Task<bool> isICloudAvailable() override { return service.isICloudAvailable(); }

        QCoro::Task<std::optional<ICloudBackupMetadata>> getLatestBackupMetadata() override
        {
            return service.getLatestBackupMetadata();
        }

        QCoro::Task<ResolvedICloudBackupFiles>
        resolveBackupFiles(ICloudBackupMetadata metadata) override
        {
            return service.resolveBackupFiles(std::move(metadata));
        }

        ICloudBackupService &service;
    };

    // Uses the same service as the tests, so a manifest saved by the use case is what
    // loadLastAppliedBackupMetadata returns to them.
    struct ServiceManifest final : LocalBackupManifestStore
    {
        explicit ServiceManifest(ICloudBackupService &service)
            : service(service)
        {}

        QCoro::Task<std::optional<ICloudBackupMetadata>> loadLastAppliedBackupMetadata() override
        {
            return service.loadLastAppliedBackupMetadata();
        }

        QCoro::Task<void> saveLastAppliedBackupMetadata(ICloudBackupMetadata metadata) override
        {
            return service.saveLastAppliedBackupMetadata(std::move(metadata));
        }

        ICloudBackupService &service;
    };

    // Members are built in this order and destroyed in reverse. The service is initialised from
    // the drive, the preferences and the registry, so it has to stay after them.
    tavrolo::testing::TempAppFolder app;
    QTemporaryDir drive;
    runtime::ServiceRegistry registry;
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    ICloudBackupService service{
        std::make_shared<testing::FakeCloudDrive>(drive.path()), preferences, registry};
    ICloudBackupMetadata backup;
    tavrolo::testing::LogCapture log;
};

TEST_F(RestoreTest, RestoreReplacesBothFilesAndReopensThem)
{
    // Goes through the service's own entry point, unlike most other tests, which build the use
    // case themselves to swap the file operator or interrupt it.
    EXPECT_TRUE(awaitTask(service.restoreBackup(backup)));
    EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("new"), QStringLiteral("new")));
    EXPECT_EQ(awaitTask(service.loadLastAppliedBackupMetadata()), backup);
    EXPECT_THAT(leftovers(), IsEmpty());
    EXPECT_THAT(log.messages(LogLevel::Info),
                Contains(QStringLiteral(
                    "Database restored from iCloud backup successfully (DuckDB: restored)")));
}

TEST_F(RestoreTest, AppliedSampleStoreIsKeptAndRestoredFilesAreLeftClosedForARestart)
{
    // Recording the backup as applied makes its sample store count as already in place. The local
    // file really holds "old", and so shows below that it was not copied again.
    awaitTask(service.saveLastAppliedBackupMetadata(backup));
    auto restoreCase = useCase();
    EXPECT_TRUE(awaitTask(restoreCase.call({backup, false})).isSuccess());
    EXPECT_FALSE(registry.isRegistered<TavroloDatabase>());
    EXPECT_FALSE(registry.isRegistered<AbstractDuckDbService>());
    // Nothing is registered any more, so both files are opened directly: the relational one was
    // replaced, the sample store was not.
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

TEST_F(RestoreTest, BadBackupsAreRefusedBeforeAnyDatabaseCloses)
{
    struct Case
    {
        const char *name;
        std::function<ICloudBackupMetadata(RestoreTest &)> metadata;
        const char *error;
    };

    const Case cases[] = {
        {"checksum",
         [](RestoreTest &test) {
             auto metadata = test.backup;
             // Only the checksum is changed; the file on the drive stays good, so the refusal must
             // come from the comparison.
             metadata.dbChecksum = QString(64, u'0');
             return metadata;
         },
         "Temporary SQLite restore file checksum mismatch"},
        {"sample-store checksum",
         [](RestoreTest &test) {
             auto metadata = test.backup;
             metadata.duckDbChecksum = QString(64, u'0');
             return metadata;
         },
         "Temporary DuckDB restore file checksum mismatch"},
        {"schema version in the metadata",
         [](RestoreTest &test) {
             auto metadata = test.backup;
             // The reverse of the next case: the metadata claims 45 while the file still says 44.
             metadata.schemaVersion = 45;
             return metadata;
         },
         "Backup schema version 45 is newer than this app supports (44)"},
        {"schema version in the file",
         [](RestoreTest &test) { return test.makeBackup(45); },
         "Backup schema version 45 is newer than this app supports (44)"},
        {"not a database",
         [](RestoreTest &test) {
             const QString path = test.drive.filePath(QStringLiteral("Backups/") + stamp
                                                      + QStringLiteral(".sqlite"));
             // Checksum and size are recomputed for the garbage, so it passes as a faithful copy
             // and fails only when it is opened as a database.
             tavrolo::testing::writeFile(path, QByteArray(4096, 'x'));
             auto metadata = test.backup;
             metadata.dbChecksum = awaitTask(calculateFileChecksum(path));
             metadata.dbSizeBytes = 4096;
             return metadata;
         },
         "file is not a database"},
    };
    // Holding both objects lets each case compare pointers. The same object in the registry means
    // that the restore did not close and replace it, and its markers can still be read.
    const auto database = registry.find<TavroloDatabase>();
    const auto store = registry.find<AbstractDuckDbService>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ICloudBackupMetadata metadata = c.metadata(*this);
        EXPECT_FALSE(restore(metadata));
        EXPECT_EQ(registry.find<TavroloDatabase>(), database);
        EXPECT_EQ(registry.find<AbstractDuckDbService>(), store);
        EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("old"), QStringLiteral("old")));
        EXPECT_THAT(leftovers(), IsEmpty());
        EXPECT_THAT(log.messages(LogLevel::Error),
                    Contains(QStringLiteral("Error restoring backup")));
        EXPECT_FALSE(awaitTask(service.loadLastAppliedBackupMetadata()).has_value());
        // The case may have rewritten the files on the drive with version 45 or garbage, so the
        // next one starts from a good backup and matching metadata.
        backup = makeBackup(44);
    }
}

TEST_F(RestoreTest, UnfinishedCheckpointStopsTheRestoreBeforeAnyFileIsTouched)
{
    // Another reader keeps a snapshot open, so the log cannot be emptied into the file.
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(localSqlite()).constData(), &reader), SQLITE_OK);
    // BEGIN alone takes no snapshot in SQLite; the SELECT does, and the open transaction holds it
    // during the restore.
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM marker;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const auto database = registry.find<TavroloDatabase>();

    EXPECT_FALSE(restore(backup));
    // Ends the snapshot only after the restore has failed, and before the registered database is
    // checked.
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    EXPECT_EQ(registry.find<TavroloDatabase>(), database);
    // The log is still beside the file, so the database was neither closed nor swapped.
    EXPECT_TRUE(QFileInfo::exists(localSqlite() + QStringLiteral("-wal")));
    EXPECT_EQ(registeredMarkers().first, QStringLiteral("old"));
    EXPECT_THAT(log.messages(LogLevel::Warning),
                Contains(QStringLiteral("SQLite WAL checkpoint failed")));
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(RestoreTest, FailedRelationalMovePutsBothPreviousFilesBackAndReopensThem)
{
    // The relational move fails after the restore has begun to change files, so it has to undo its
    // work. Both markers are then read through the registry, which shows that the databases were
    // reopened as well.
    EXPECT_FALSE(restore(backup, std::make_shared<FailingMoveOperator>(localSqlite())));
    EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("old"), QStringLiteral("old")));
    EXPECT_THAT(leftovers(), IsEmpty());
    EXPECT_THAT(
        log.messages(LogLevel::Info),
        Contains(QStringLiteral("SQLite database connection recovered after restore failure")));
    EXPECT_FALSE(awaitTask(service.loadLastAppliedBackupMetadata()).has_value());
}

TEST_F(RestoreTest, FailedSampleStoreMoveKeepsTheRelationalRestoreButNotTheManifest)
{
    // The restore counts as successful although the sample store stays old, leaving a mixed pair:
    // "new" in the relational database and "old" in the store.
    EXPECT_TRUE(restore(backup, std::make_shared<FailingMoveOperator>(localDuckDb())));
    EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("new"), QStringLiteral("old")));
    EXPECT_THAT(log.messages(LogLevel::Warning),
                Contains(QStringLiteral(
                    "Not saving backup manifest: DuckDB was expected but not restored")));
    // A saved manifest would make the next restore of this backup skip the sample store as already
    // applied, and the old one would stay for good.
    EXPECT_FALSE(awaitTask(service.loadLastAppliedBackupMetadata()).has_value());
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(RestoreTest, InterruptedRestoreRecoversToOneWholePair)
{
    struct Case
    {
        RestoreStage stage;
        const char *expected;
    };

    // Committed is the turning point: stopped at any earlier stage, even with both files swapped,
    // recovery returns to the old pair; from there on it keeps the new one. A mixed pair is wrong
    // at every stage.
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
        EXPECT_FALSE(finished);
        // The process "died": start again as the shell would, before opening anything.
        TearDown();
        // Together with closing them, this leaves no database open or registered, as recovery
        // moves files that an open connection would still be using.
        registry.remove<TavroloDatabase>();
        registry.remove<AbstractDuckDbService>();
        (void)recoverInterruptedRestore(app.path());
        const QString expected = QString::fromLatin1(c.expected);
        // The files are read directly, since nothing is registered until SetUp runs again.
        EXPECT_EQ(sqliteMarker(localSqlite()), expected);
        EXPECT_EQ(duckDbMarker(localDuckDb()), expected);
        EXPECT_FALSE(RestoreJournal::exists(app.path()));
        EXPECT_TRUE(QDir(app.path()).entryList({QStringLiteral("*.backup-*")}).isEmpty());

        // Back to the old pair, open, for the next case.
        for (const QString &name : QDir(app.path()).entryList(QDir::Files)) {
            // Databases and leftovers all go, because SetUp creates the marker tables anew in this
            // folder.
            QFile::remove(app.filePath(name));
        }
        SetUp();
    }
}

TEST_F(RestoreTest, JournalNamingFilesOutsideTheFolderIsRefused)
{
    // A journal left in the middle of a swap, whose target and set-aside file climb out of the
    // application folder through "..".
    tavrolo::testing::writeFile(
        app.filePath(QString::fromLatin1(RestoreJournal::fileName)),
        R"({"phase":"swapping","files":[{"database":"tavrolo.sqlite",)"
        R"("target":"../elsewhere","setAside":"../elsewhere.x","existed":false}]})");
    EXPECT_EQ(recoverInterruptedRestore(app.path()), RestoreRecovery::Refused);
    // Refusing leaves the journal in place and the databases as they were; the later restore
    // depends on finding it.
    EXPECT_TRUE(RestoreJournal::exists(app.path()));
    EXPECT_EQ(sqliteMarker(localSqlite()), QStringLiteral("old"));

    // No new restore runs over a journal that has not been settled.
    const auto database = registry.find<TavroloDatabase>();
    EXPECT_FALSE(restore(backup));
    // The same object is still registered, so the restore gave up before closing anything, and the
    // unsettled journal was not overwritten.
    EXPECT_EQ(registry.find<TavroloDatabase>(), database);
    EXPECT_TRUE(RestoreJournal::exists(app.path()));
    EXPECT_EQ(registeredMarkers(), std::pair(QStringLiteral("old"), QStringLiteral("old")));
}

} // namespace
} // namespace tavrolo::icloud_backup
