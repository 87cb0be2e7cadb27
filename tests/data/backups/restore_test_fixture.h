/*
 * Builds a small installation and a matching backup, lets a test restore one over the other, and
 * reads back which side won. The seed databases are created once per process and then copied as
 * files into the folders of the running test. RestoreTest opens the copies, registers them and
 * wires the real restore use case to a backup service over a folder. Results can be read in two
 * ways: from a file by path, or through whatever databases the registry holds at that moment. The
 * stores must be closed before their files are copied or deleted, and the application folder must
 * be set before they are made.
 */
#pragma once

// Restores over real databases in a temporary application folder, from a fake cloud drive:
// the installation's open databases hold "old", the backup's files "new".
#include "backup_test_support.h"
#include "data/backups/backup_files.h"
#include "data/backups/icloud_backup_service.h"
#include "data/backups/local_database_file_restore_operator.h"
#include "data/backups/registry_database_connection_coordinator.h"
#include "data/backups/restore_icloud_backup_use_case.h"
#include "data/backups/restore_journal.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QTemporaryDir>

#include <duckdb.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tavrolo::backups::testing {

using database::TavroloDatabase;
using logging::LogLevel;
using samplestore::AbstractDuckDbService;
using samplestore::DuckDBService;
using tavrolo::testing::awaitTask;

// Base name of both backup files. It spells the same moment as the timestamp in makeBackupFiles,
// 2025-03-07 08:15:02, so change the two together.
inline const QString stamp = QStringLiteral("tavrolo_backup_2025-03-07_081502");

/// Runs SQL on a file through SQLite directly.
inline void sqliteScript(const QString &path, const char *sql)
{
    sqlite3 *handle = nullptr;
    // Opening creates a missing file, which is how makeBackupFiles gets its database. A failed
    // ASSERT leaves just this function, so the caller carries on.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

/// The marker value of a relational file, read-only; "-" when it cannot be read.
inline QString sqliteMarker(const QString &path)
{
    sqlite3 *handle = nullptr;
    QString value = QStringLiteral("-");
    // The read-only flag also keeps SQLite from creating a missing file, so asking about an absent
    // path gives "-" and leaves the folder as it was.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT v FROM marker", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after finalize, so it is copied into
            // the string first.
            value = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
        // Finalizing a null statement does nothing, which covers a failed prepare, for instance
        // when the marker table does not exist.
        sqlite3_finalize(statement);
    }
    // SQLite hands out a handle even when opening fails, so the close stands outside the success
    // branch.
    sqlite3_close(handle);
    return value;
}

/// Runs SQL on a sample-store file through DuckDB directly.
inline void duckDbScript(const QString &path, const char *sql)
{
    duckdb_database database = nullptr;
    duckdb_connection connection = nullptr;
    ASSERT_EQ(duckdb_open(QFile::encodeName(path).constData(), &database), DuckDBSuccess);
    ASSERT_EQ(duckdb_connect(database, &connection), DuckDBSuccess);
    duckdb_result result;
    // The error text is owned by the result, so it must be read before the result is destroyed.
    // DuckDB wants the result destroyed after a failed query too.
    EXPECT_EQ(duckdb_query(connection, sql, &result), DuckDBSuccess)
        << duckdb_result_error(&result);
    duckdb_destroy_result(&result);
    duckdb_disconnect(&connection);
    duckdb_close(&database);
}

// Counterpart of sqliteMarker for the sample store, with the same "-" when the file cannot be
// opened, the query fails or the table is empty. The open here is not read-only.
inline QString duckDbMarker(const QString &path)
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
        // DuckDB allocates this string for the caller, so it is copied and then released with
        // duckdb_free.
        char *text = duckdb_value_varchar(&result, 0, 0);
        value = QString::fromUtf8(text);
        duckdb_free(text);
    }
    duckdb_destroy_result(&result);
    duckdb_disconnect(&connection);
    duckdb_close(&database);
    return value;
}

// The pointer is taken by value so that the coroutine frame keeps the database alive while the
// query is pending.
inline QCoro::Task<QString> registeredSqliteMarker(std::shared_ptr<TavroloDatabase> database)
{
    const QString sql = QStringLiteral("SELECT v FROM marker");
    const std::vector<database::SqlValue> args;
    const database::TableUpdates updates;
    const auto rows = co_await database->customSelect(sql, args, updates);
    // An empty table gives "-", but a value that is not text makes std::get throw instead.
    co_return rows.empty() ? QStringLiteral("-")
                           : std::get<QString>(rows.front().value(QStringLiteral("v")));
}

inline QString registeredDuckDbMarker(const std::shared_ptr<AbstractDuckDbService> &store)
{
    // The text is turned into a QString inside the callback because the result and its chunk end
    // with it.
    return awaitTask(store->executeWithConnection([](samplestore::Connection &connection) {
        samplestore::QueryResult result = connection.query("SELECT v FROM marker");
        const samplestore::DataChunk chunk = result.nextChunk();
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
        // The comparison is by exact spelling, so the failing target should be given as the
        // restore passes it. The exception comes before any file is touched, leaving source and
        // target in place.
        if (target == m_failingTarget) {
            throw FileSystemFailure(QStringLiteral("Rename failed for ") + source);
        }
        // The qualified name calls the base version directly. Without it the override would call
        // itself without end.
        co_await LocalDatabaseFileRestoreOperator::moveFileReplacingTarget(source, target);
    }

private:
    QString m_failingTarget;
};

/// The files every restore test starts from: the installation's "old" pair and a backup of
/// "new" files with its metadata.
struct SeedFiles
{
    // Both temporary folders are deleted together with this object, which seedFiles holds in a
    // static until the process ends.
    QTemporaryDir installation;
    QTemporaryDir backups;
    ICloudBackupMetadata backup;
};

/// Backup files holding "new" in the folder, and their metadata.
inline ICloudBackupMetadata makeBackupFiles(const QString &folder, int userVersion)
{
    QDir().mkpath(folder);
    const QString sqlite = QDir(folder).filePath(stamp + QStringLiteral(".sqlite"));
    const QString duckDb = QDir(folder).filePath(stamp + QStringLiteral(".duckdb"));
    // Old files have to go first: the scripts below open existing files as they are, and CREATE
    // TABLE would fail on one that already has a marker.
    QFile::remove(sqlite);
    QFile::remove(duckDb);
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
    // Checksums and sizes are taken after both scripts have closed their files, so they describe
    // the finished contents. A later change to a file makes the metadata disagree with it.
    metadata.dbChecksum = awaitTask(calculateFileChecksum(sqlite));
    metadata.dbSizeBytes = QFileInfo(sqlite).size();
    // Fixed at 45 whatever userVersion is. A call with 46 therefore gives a file whose own
    // user_version is 46 while the metadata still says 45.
    metadata.schemaVersion = 45;
    metadata.hasDuckDB = true;
    metadata.duckDbChecksum = awaitTask(calculateFileChecksum(duckDb));
    metadata.duckDbSizeBytes = QFileInfo(duckDb).size();
    return metadata;
}

/// Made on first use, in their own application folder, by the application's database objects;
/// the test's own application folder is chosen again afterwards.
inline const SeedFiles &seedFiles()
{
    // A function-local static runs this once per process, on the first call. Later tests get the
    // same files and must treat them as read-only.
    static const auto seed = [] {
        auto files = std::make_unique<SeedFiles>();
        // Read before the override changes it, so that the running test's folder can be put back
        // below.
        const QString testFolder = config::tavroloAppDirectory();
        // Neither database object is given a path, so the override has to be in force before they
        // are made and while they are used.
        config::setTavroloAppDirectoryOverride(files->installation.path());
        auto database = std::make_shared<TavroloDatabase>();
        awaitTask(database->customStatement(QStringLiteral("CREATE TABLE marker (v TEXT)")));
        awaitTask(database->customStatement(QStringLiteral("INSERT INTO marker VALUES ('old')")));
        database->close();
        auto store = std::make_shared<DuckDBService>();
        awaitTask(store->initialize());
        awaitTask(store->executeWithConnection([](samplestore::Connection &connection) {
            connection.execute(
                "CREATE TABLE marker (v VARCHAR); INSERT INTO marker VALUES ('old')");
        }));
        // Both stores are closed by now, so the folder holds finished files that can be copied one
        // by one.
        awaitTask(store->close());
        config::setTavroloAppDirectoryOverride(testFolder);
        files->backup = makeBackupFiles(files->backups.path(), 45);
        return files;
    }();
    return *seed;
}

/// Copies every file of one folder into another, replacing what is there.
inline void copyFolderFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // Hidden files are included, but subfolders are not copied.
    for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        // QFile::copy refuses to overwrite, so an existing target is removed first.
        QFile::remove(QDir(to).filePath(name));
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            << name.toStdString();
    }
}

class RestoreTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The open databases of the installation, each holding "old". Making them runs every
        // schema step of both stores, so they are made once and copied for each test.
        const SeedFiles &seed = seedFiles();
        // The files must be in place before the databases below are made, otherwise those would
        // start without the "old" markers.
        copyFolderFiles(seed.installation.path(), app.path());
        copyFolderFiles(seed.backups.path(), drive.filePath(QStringLiteral("Backups")));
        backup = seed.backup;
        auto database = std::make_shared<TavroloDatabase>();
        // A recent write waits in the log, as in a running installation.
        awaitTask(database->customStatement(QStringLiteral("CREATE TABLE recent_write (v TEXT)")));
        registry.put<TavroloDatabase>(database);
        auto store = std::make_shared<DuckDBService>();
        awaitTask(store->initialize());
        registry.put<AbstractDuckDbService>(store);
    }

    // Closes whatever is registered now, which may be a pair opened by a restore and not the one
    // from SetUp. The checks let it run after closeDatabases, when the registry is empty.
    void TearDown() override
    {
        if (registry.isRegistered<AbstractDuckDbService>()) {
            awaitTask(registry.find<AbstractDuckDbService>()->close());
        }
        if (registry.isRegistered<TavroloDatabase>()) {
            registry.find<TavroloDatabase>()->close();
        }
    }

    /// As the process ending does: the databases are closed and gone from the registry.
    void closeDatabases()
    {
        // Closing finds the databases through the registry, so it must come before they are
        // removed from it.
        TearDown();
        registry.remove<TavroloDatabase>();
        registry.remove<AbstractDuckDbService>();
    }

    /// Back to the open "old" pair, no backup applied and a fresh backup, for the next case of
    /// a table.
    void startOver()
    {
        closeDatabases();
        // The preferences outlive a case, and a manifest left by the previous one would make its
        // backup look already applied.
        preferences->remove(QString::fromLatin1(ICloudBackupService::manifestKey));
        for (const QString &name : QDir(app.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(app.filePath(name));
        }
        // Copies the seed files again, which also replaces a backup rewritten by makeBackup. The
        // captured log is not cleared and keeps growing over the cases.
        SetUp();
    }

    /// Backup files holding "new" on the drive, and their metadata.
    ICloudBackupMetadata makeBackup(int userVersion)
    {
        // Uses the same file names as the seed backup and so replaces it on the drive. The backup
        // member keeps the old metadata, so pass the returned value to restore.
        return makeBackupFiles(drive.filePath(QStringLiteral("Backups")), userVersion);
    }

    RestoreICloudBackupUseCase useCase(std::shared_ptr<DatabaseFileRestoreOperator> files = {},
                                       RestoreInterruption interruption = {})
    {
        // A null pointer means the real file operator. A test passes its own, such as
        // FailingMoveOperator, to make a step fail.
        if (!files) {
            files = std::make_shared<LocalDatabaseFileRestoreOperator>();
        }
        // The two adapters refer to the fixture's service, so the returned use case must not
        // outlive the fixture.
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
        // Kept in a named variable so that the use case lives until its task has finished.
        auto restoreCase = useCase(std::move(files), std::move(interruption));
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
        // An empty list means the restore tidied up after itself. A name such as
        // tavrolo.sqlite.incoming would match the first pattern.
        return QDir(app.path())
            .entryList({QStringLiteral("*.incoming"),
                        QStringLiteral("*.backup-*"),
                        QString::fromLatin1(RestoreJournal::fileName)},
                       QDir::Files);
    }

    /// The markers the registered databases read.
    std::pair<QString, QString> registeredMarkers()
    {
        // Asks the registry afresh, so after a restore this shows whether the application would
        // see the new data, not merely whether the files were swapped.
        return {awaitTask(registeredSqliteMarker(registry.find<TavroloDatabase>())),
                registeredDuckDbMarker(registry.find<AbstractDuckDbService>())};
    }

    // Adapter that lets the use case reach the fixture's service through the repository interface.
    // The methods are not coroutines; they pass on the service's own task.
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

    // Member order matters: the service below is built from the drive, the preferences and the
    // registry, so they come before it and are destroyed after it.
    tavrolo::testing::TempAppFolder app;
    QTemporaryDir drive;
    runtime::ServiceRegistry registry;
    // Shared with the service, so startOver can remove the manifest that the service reads.
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    ICloudBackupService service{
        std::make_shared<testing::FolderCloudDrive>(drive.path()), preferences, registry};
    ICloudBackupMetadata backup;
    tavrolo::testing::LogCapture log;
};

} // namespace tavrolo::backups::testing
