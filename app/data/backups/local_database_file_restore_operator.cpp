/*
 * Carries out the file steps of a restore: it names the local targets, copies a backup beside its
 * target, checks the copy, and moves it into place. Because the check runs on the ".incoming"
 * copy, a backup that fails it has not touched the live database.
 */
#include "data/backups/local_database_file_restore_operator.h"

#include "config/app_directory.h"
#include "data/backups/backup_files.h"
#include "data/backups/restore_candidates.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "logging/log_manager.h"

#include <QDir>
#include <QFileInfo>

namespace tavrolo::backups {

namespace {

QCoro::Task<QString> copyAndVerify(
    RecordedFile recorded, QString incoming, QString backup, QString label, bool relational)
{
    auto &log = logging::getLogger();
    // Clears what an earlier attempt may have left under this name, so the check below cannot pass
    // on an old copy.
    removeFileIfExists(incoming);
    log.info(
        QStringLiteral("Copying %1 backup from iCloud to incoming restore file...").arg(label));
    try {
        co_await copyFileReplacing(backup, incoming);
    } catch (const FileSystemFailure &failure) {
        // Translates a file system failure into a refusal that names which of the two databases
        // could not be copied. Errors from the checks below pass through as they are.
        throw RestoreError(QString::fromUtf8(failure.what()),
                           RestoreRefusal::copyFailed,
                           relational ? BackupFile::relational : BackupFile::sampleStore);
    }
    logging::getLogger().info(QStringLiteral("Incoming %1 restore copy completed").arg(label));
    if (relational) {
        co_await verifySqliteCandidate(incoming, std::move(recorded));
    } else {
        co_await verifyDuckDbCandidate(incoming, std::move(recorded));
    }
    logging::getLogger().info(QStringLiteral("Validated incoming %1 restore candidate").arg(label));
    co_return incoming;
}

} // namespace

QString LocalDatabaseFileRestoreOperator::getLocalSqliteDatabaseFile()
{
    return QDir(config::tavroloAppDirectory())
        .filePath(database::TavroloDatabase::databaseFileName());
}

QCoro::Task<QString> LocalDatabaseFileRestoreOperator::getLocalDuckDbDatabaseFile()
{
    // A temporary service is asked for its path, so the location is not worked out a second time
    // here.
    samplestore::DuckDBService unopened;
    co_return co_await unopened.getDatabasePath();
}

QString LocalDatabaseFileRestoreOperator::incomingFileFor(const QString &file)
{
    // The suffix is added to the full path, so the copy lies in the target's own folder and the
    // final move can be a plain rename.
    return file + QStringLiteral(".incoming");
}

QCoro::Task<QString> LocalDatabaseFileRestoreOperator::copyAndVerifySQLiteRestoreCandidate(
    RecordedFile recorded, QString incomingFile, QString backupFile)
{
    const QString label = QStringLiteral("SQLite");
    co_return co_await copyAndVerify(std::move(recorded), incomingFile, backupFile, label, true);
}

QCoro::Task<QString> LocalDatabaseFileRestoreOperator::copyAndVerifyDuckDbRestoreCandidate(
    RecordedFile recorded, QString incomingFile, QString backupFile)
{
    const QString label = QStringLiteral("DuckDB");
    co_return co_await copyAndVerify(std::move(recorded), incomingFile, backupFile, label, false);
}

QCoro::Task<void> LocalDatabaseFileRestoreOperator::moveFileReplacingTarget(QString source,
                                                                            QString target)
{
    // C++ does not allow co_await inside a catch handler, so the handler just logs and this flag
    // sends control to the copy below.
    bool renamed = false;
    try {
        renameReplacing(source, target);
        renamed = true;
    } catch (const FileSystemFailure &error) {
        logging::getLogger().warning(
            QStringLiteral("Atomic restore rename failed, falling back to copy+delete: ") + source,
            QString::fromUtf8(error.what()));
    }
    if (!renamed) {
        // The source is deleted only after the copy succeeded; if copying throws, the source is
        // still there.
        co_await copyFileReplacing(source, target);
        removeFileIfExists(source);
    }
    // Reached by both routes, once the target's folder has its final entries.
    syncFolder(QFileInfo(target).absolutePath());
}

// Meant for cleanup: no path is a no-op, and a RestoreError is logged, not thrown, so a leftover
// file does not fail the caller.
QCoro::Task<void> LocalDatabaseFileRestoreOperator::deleteIfExists(std::optional<QString> file)
{
    if (!file) {
        co_return;
    }
    try {
        removeFileIfExists(*file);
    } catch (const RestoreError &error) {
        logging::getLogger().warning(QStringLiteral("Failed to delete file: ") + *file,
                                     QString::fromUtf8(error.what()));
    }
}

} // namespace tavrolo::backups
