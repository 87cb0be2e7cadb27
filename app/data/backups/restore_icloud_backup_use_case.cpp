/*
 * Replaces the local databases with those of an iCloud backup, and puts the previous files back if
 * a step fails. restore first refuses what it can, then copies and verifies candidates while the
 * live databases are still open; after that it closes them, sets the old files aside under a
 * journal, swaps the new ones in, reopens and commits. call owns the Run that records the
 * progress, hands it to rollBack after a failure and clears the incoming files. The order matters:
 * no live file is touched before its candidate is verified, and the journal commits only after the
 * restored database has answered.
 */
#include "data/backups/restore_icloud_backup_use_case.h"

#include "data/backups/backup_files.h"
#include "data/backups/file_verification_utils.h"
#include "data/backups/restore_candidates.h"
#include "data/backups/restore_journal.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QFileInfo>

namespace tavrolo::backups {

namespace {

/// Thrown when the test hook stops a restore as if the process had died.
struct RestoreAbandoned
{};

// Refuses on the description alone, before any backup file is resolved: with a limit of 45, schema
// version 46 ends here. The relational checksum is mandatory, whereas the sample store's is
// optional.
void checkMetadata(const ICloudBackupMetadata &metadata)
{
    if (metadata.schemaVersion > supportedSchemaVersion) {
        throw RestoreError(QStringLiteral("Backup schema version %1 is newer than this app "
                                          "supports (%2)")
                               .arg(metadata.schemaVersion)
                               .arg(supportedSchemaVersion),
                           RestoreRefusal::newerVersion,
                           BackupFile::relational);
    }
    if (!isChecksumText(metadata.dbChecksum.toLower())) {
        throw RestoreError(QStringLiteral("Backup metadata has no valid SQLite checksum"),
                           RestoreRefusal::damagedDescription);
    }
}

/// The failure value of what ended a restore.
RestoreICloudBackupFailure failureOf(const std::exception_ptr &error)
{
    try {
        // Rethrown to get at its type: a RestoreError keeps its refusal and file, and anything
        // else becomes a plain failure tied to no file.
        std::rethrow_exception(error);
    } catch (const RestoreError &refused) {
        return {refused.refusal(), refused.file(), QString::fromUtf8(refused.what())};
    } catch (...) {
        return {RestoreRefusal::failed, BackupFile::none, runtime::errorMessage(error)};
    }
}

} // namespace

// The progress of one restore, shared by its steps and read by rollBack to see how far it came. It
// lives in the frame of call, which awaits each step that takes it by reference.
struct RestoreICloudBackupUseCase::Run
{
    RestoreICloudBackupParams params;
    ResolvedICloudBackupFiles files;
    bool restoreDuckDb = false;
    bool duckDbAlreadyApplied = false;
    QString localSqlite;
    QString localDuckDb;
    // Empty until prepareCandidates has chosen the name; the cleanup in call accepts both states.
    std::optional<QString> incomingSqlite;
    std::optional<QString> incomingDuckDb;
    DatabaseConnectionRestoreState state;
    // Empty until the databases have been closed, and then rollBack has no files to put back.
    std::optional<RestoreJournal> journal;
    bool sqliteReplaced = false;
    bool duckDbReplaced = false;
    bool reopened = false;
};

// Tells whether the backup's sample store is the one applied last, so that its copy can be
// skipped. Both sides must have a store, the manifest must hold a checksum, and checksum and size
// must both agree: equal checksums with sizes 500 and 600 give false.
bool hasSameAppliedDuckDb(const std::optional<ICloudBackupMetadata> &manifest,
                          const ICloudBackupMetadata &backup)
{
    return manifest && manifest->hasDuckDB && backup.hasDuckDB && manifest->duckDbChecksum
           && isSameChecksum(manifest->duckDbChecksum, backup.duckDbChecksum)
           && manifest->duckDbSizeBytes == backup.duckDbSizeBytes;
}

RestoreICloudBackupUseCase::RestoreICloudBackupUseCase(
    std::shared_ptr<ICloudBackupRepository> repository,
    std::shared_ptr<LocalBackupManifestStore> manifestStore,
    std::shared_ptr<DatabaseFileRestoreOperator> fileOperator,
    std::shared_ptr<DatabaseConnectionCoordinator> coordinator,
    RestoreInterruption interruption)
    : m_repository(std::move(repository))
    , m_manifestStore(std::move(manifestStore))
    , m_files(std::move(fileOperator))
    , m_coordinator(std::move(coordinator))
    , m_interruption(std::move(interruption))
{}

void RestoreICloudBackupUseCase::passPoint(RestoreStage stage) const
{
    // Without a hook this does nothing. A hook that returns true raises RestoreAbandoned, which
    // call handles apart from other errors: no rollback and no cleanup follow.
    if (m_interruption && m_interruption(stage)) {
        throw RestoreAbandoned{};
    }
}

QCoro::Task<RestoreICloudBackupOutcome>
RestoreICloudBackupUseCase::call(RestoreICloudBackupParams params)
{
    const ICloudBackupMetadata &metadata = params.metadata;
    logging::getLogger().info(
        QStringLiteral("Starting restore for iCloud backup from %1 (device=%2, sqlite=%3 MB, "
                       "duckdb=%4)")
            .arg(metadata.timestamp.toIso8601String(), metadata.deviceId)
            .arg(static_cast<double>(metadata.dbSizeBytes) / 1024.0 / 1024.0, 0, 'f', 1)
            .arg(metadata.hasDuckDB ? QStringLiteral("yes") : QStringLiteral("no")));
    Run run;
    // metadata refers into params, so the log entry above has to be written before this move.
    run.params = std::move(params);
    std::optional<RestoreICloudBackupFailure> failure;
    try {
        co_await restore(run);
    } catch (const RestoreAbandoned &) {
        // As if the process died here: nothing more is touched.
        co_return common::Failure{RestoreICloudBackupFailure{}};
    } catch (...) {
        // Kept in a variable because a coroutine cannot await inside a catch block; the rollback
        // therefore runs after the try statement.
        failure = failureOf(std::current_exception());
        logging::getLogger().error(QStringLiteral("Error restoring backup"), failure->detail);
    }
    if (failure) {
        try {
            co_await rollBack(run);
        } catch (const RestoreAbandoned &) {
            co_return common::Failure{RestoreICloudBackupFailure{}};
        }
    }
    // Runs after success and failure alike. After a success the copies have been moved to their
    // targets, and after a failure before the swap they are still lying there.
    co_await m_files->deleteIfExists(run.incomingSqlite);
    co_await m_files->deleteIfExists(run.incomingDuckDb);
    if (failure) {
        co_return common::Failure{std::move(*failure)};
    }
    co_return common::Success{RestoreICloudBackupResult{run.sqliteReplaced}};
}

// Copies and verifies the files while the live databases are still open, so a refused backup costs
// no downtime and needs no files put back.
QCoro::Task<void> RestoreICloudBackupUseCase::prepareCandidates(Run &run)
{
    const ICloudBackupMetadata &metadata = run.params.metadata;
    run.localSqlite = m_files->getLocalSqliteDatabaseFile();
    run.incomingSqlite = m_files->incomingFileFor(run.localSqlite);
    if (run.restoreDuckDb) {
        run.localDuckDb = co_await m_files->getLocalDuckDbDatabaseFile();
        run.incomingDuckDb = m_files->incomingFileFor(run.localDuckDb);
        // One journal covers both databases and is created for the folder of the relational file,
        // so a sample store elsewhere is refused before any copying.
        if (QFileInfo(run.localDuckDb).absolutePath()
            != QFileInfo(run.localSqlite).absolutePath()) {
            throw RestoreError(QStringLiteral("The database files are not in one folder"));
        }
    }
    // Both copies run at once (tasks start eagerly); the step fails once both have ended.
    auto sqlite = m_files->copyAndVerifySQLiteRestoreCandidate(
        {metadata.dbChecksum.toLower(), metadata.dbSizeBytes},
        *run.incomingSqlite,
        run.files.sqliteFile);
    std::optional<QCoro::Task<QString>> duckDb;
    if (run.restoreDuckDb) {
        duckDb.emplace(m_files->copyAndVerifyDuckDbRestoreCandidate(
            {metadata.duckDbChecksum, metadata.duckDbSizeBytes},
            *run.incomingDuckDb,
            *run.files.duckDbFile));
    }
    // Both tasks are awaited even when the first has failed. Otherwise the second could still be
    // writing its incoming file while call deletes it.
    std::exception_ptr failure;
    try {
        (void)co_await std::move(sqlite);
    } catch (...) {
        failure = std::current_exception();
    }
    if (duckDb) {
        try {
            (void)co_await std::move(*duckDb);
        } catch (...) {
            // The earlier error wins: if both copies fail, the relational one is reported.
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // One point for each finished copy, passed after both have ended so that an abandoned run
    // leaves no copy in progress.
    passPoint(RestoreStage::FileOperation);
    if (duckDb) {
        passPoint(RestoreStage::FileOperation);
    }
}

QCoro::Task<void> RestoreICloudBackupUseCase::swapFiles(Run &run)
{
    // The relational file goes first, then the sample store. The previous files have already been
    // set aside, so an exception from either move can be answered through the journal.
    co_await m_files->moveFileReplacingTarget(*run.incomingSqlite, run.localSqlite);
    run.sqliteReplaced = true;
    passPoint(RestoreStage::FileOperation);
    passPoint(RestoreStage::RelationalMoved);
    // A mismatch is only logged at this point: the candidate passed its checks before the move,
    // and the reopening still has to get an answer from it.
    if (!co_await FileVerificationUtils::verifyFileCopy(run.localSqlite,
                                                        run.params.metadata.dbSizeBytes)) {
        logging::getLogger().warning(
            QStringLiteral("SQLite copy verification warning - proceeding anyway"));
    }
    co_await FileVerificationUtils::syncFileToDisk(run.localSqlite);
    if (!run.restoreDuckDb) {
        co_return;
    }
    // A failure here fails the whole restore: both previous files go back, so that the
    // relational rows never name samples of another backup.
    co_await m_files->moveFileReplacingTarget(*run.incomingDuckDb, run.localDuckDb);
    passPoint(RestoreStage::FileOperation);
    run.duckDbReplaced = true;
    logging::getLogger().info(QStringLiteral("DuckDB restored from iCloud backup"));
}

QCoro::Task<void> RestoreICloudBackupUseCase::restore(Run &run)
{
    const ICloudBackupMetadata &metadata = run.params.metadata;
    // The refusals up to prepareCandidates leave the local database files alone.
    checkMetadata(metadata);
    // The journal of an interrupted restore is the only record of the set-aside files.
    if (RestoreJournal::exists(QFileInfo(m_files->getLocalSqliteDatabaseFile()).absolutePath())) {
        throw RestoreError(QStringLiteral("An interrupted restore has not been recovered yet"),
                           RestoreRefusal::interrupted);
    }
    run.files = co_await m_repository->resolveBackupFiles(metadata);
    const auto manifest = co_await m_manifestStore->loadLastAppliedBackupMetadata();
    run.duckDbAlreadyApplied = hasSameAppliedDuckDb(manifest, metadata);
    // Half a backup is no backup: its relational rows would name samples that are not there.
    if (metadata.hasDuckDB && !run.files.duckDbFile && !run.duckDbAlreadyApplied) {
        throw RestoreError(QStringLiteral("The backup names a DuckDB file that is not there"),
                           RestoreRefusal::missing,
                           BackupFile::sampleStore);
    }
    // A store that is present and new is copied. One that is already applied is skipped, whether
    // or not its file is there. A backup without a store file leaves the local one in place.
    run.restoreDuckDb = run.files.duckDbFile.has_value() && !run.duckDbAlreadyApplied;
    if (run.files.duckDbFile && run.duckDbAlreadyApplied) {
        logging::getLogger().info(QStringLiteral(
            "Skipping DuckDB restore: latest iCloud backup uses already applied DuckDB file"));
    }
    co_await prepareCandidates(run);
    passPoint(RestoreStage::CandidatesVerified);

    // Named first: g++ 12 mishandles a conditional temporary inside a co_await operand.
    std::optional<QString> sampleStoreFile;
    // Left empty when the store is not replaced; the coordinator then finds the path by itself,
    // since it closes an open store in either case.
    if (run.restoreDuckDb) {
        sampleStoreFile = run.localDuckDb;
    }
    run.state = co_await m_coordinator->closeRegisteredDatabases(sampleStoreFile, run.localSqlite);
    // File names without their folder, which the journal gets separately. The sample store is
    // listed only when it is about to be replaced, so an unchanged one stays where it is.
    std::vector<QString> databases = {QFileInfo(run.localSqlite).fileName()};
    if (run.restoreDuckDb) {
        databases.push_back(QFileInfo(run.localDuckDb).fileName());
    }
    // Known before it is written, so a failure while writing it is rolled back too.
    run.journal.emplace(QFileInfo(run.localSqlite).absolutePath());
    // Through this callback a RestoreAbandoned can come out of the journal's own calls, including
    // rollBackAll.
    run.journal->observeFileOperations([this] { passPoint(RestoreStage::FileOperation); });
    // The databases are named in the journal before setAside touches them, since the journal is
    // the only record of the set-aside files.
    run.journal->begin(databases);
    run.journal->setAside();
    passPoint(RestoreStage::FilesSetAside);
    co_await swapFiles(run);
    passPoint(RestoreStage::FilesSwapped);
    // Set before the call, because a failure partway through may leave a database registered and
    // open over the restored files, which rollBack then has to close.
    run.reopened = true;
    co_await m_coordinator->reinitializeAfterRestore(
        run.duckDbReplaced, run.params.reinitializeAfterRestore, run.state);
    // The restored relational file has opened and answered a query, whether or not it stays
    // open: only now may the previous files go.
    run.journal->commit();
    passPoint(RestoreStage::Committed);

    // The second case is a store skipped as already applied; the third is a backup that brought
    // none.
    const QString status = run.duckDbReplaced         ? QStringLiteral("restored")
                           : run.duckDbAlreadyApplied ? QStringLiteral("already current")
                                                      : QStringLiteral("not restored");
    logging::getLogger().info(
        QStringLiteral("Database restored from iCloud backup successfully (DuckDB: %1)")
            .arg(status));
    // Whole by now: a backup with a sample store was refused unless its store was replaced or
    // is the one applied already.
    co_await m_manifestStore->saveLastAppliedBackupMetadata(metadata);
    // The last step, so the journal is still unfinished while the manifest is being saved.
    run.journal->finish();
}

// Works in a fixed order: close what was reopened, put the previous files back, then open the
// databases on them. Errors on the way are logged, so the caller still reports the failure that
// began the rollback.
QCoro::Task<void> RestoreICloudBackupUseCase::rollBack(Run &run)
{
    if (run.reopened) {
        // A database reopened over the restored files must let go of them first.
        try {
            const auto reopened =
                co_await m_coordinator->closeRegisteredDatabases(std::nullopt, run.localSqlite);
            // Merged with the first state instead of replacing it. If the relational database was
            // open at the start but failed to reopen, the second close reports false, and true or
            // false keeps it marked for recovery.
            run.state.sqliteWasOpen = run.state.sqliteWasOpen || reopened.sqliteWasOpen;
            run.state.duckDbWasOpen = run.state.duckDbWasOpen || reopened.duckDbWasOpen;
        } catch (...) {
            logging::getLogger().error(
                QStringLiteral("Failed to restore previous database files after iCloud restore "
                               "failure"),
                runtime::errorMessage());
            // Without a successful close, the files are not moved under a database that may still
            // be using them, and no recovery is tried.
            co_return;
        }
    }
    if (run.journal) {
        try {
            logging::getLogger().info(
                QStringLiteral("Restoring previous SQLite database after failure"));
            run.journal->rollBackAll();
        } catch (const RestoreAbandoned &) {
            // Has to come before the general handler, which would log it and carry on; call ends
            // the run without further steps instead.
            throw;
        } catch (...) {
            logging::getLogger().error(
                QStringLiteral("Failed to restore previous database files after iCloud restore "
                               "failure"),
                runtime::errorMessage());
        }
    }
    // After a failure that came before the databases were closed, both flags are false and this
    // call does nothing.
    co_await m_coordinator->recoverAfterFailure(run.state);
}

} // namespace tavrolo::backups
