#pragma once

#include "data/backups/icloud_backup_metadata.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace tavrolo::backups {

/// The backups in the cloud drive, as the restore sees them.
class ICloudBackupRepository
{
public:
    virtual ~ICloudBackupRepository() = default;

    [[nodiscard]] virtual QCoro::Task<bool> isICloudAvailable() = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<ICloudBackupMetadata>>
    getLatestBackupMetadata() = 0;
    /// Throws RestoreError when the relational backup file is missing.
    [[nodiscard]] virtual QCoro::Task<ResolvedICloudBackupFiles>
    resolveBackupFiles(ICloudBackupMetadata metadata) = 0;
};

/// The local relational database file in backup terms.
class LocalDatabaseMetadataReader
{
public:
    virtual ~LocalDatabaseMetadataReader() = default;

    [[nodiscard]] virtual QCoro::Task<std::optional<LocalFileMetadata>> getLocalFileMetadata() = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<ICloudBackupMetadata>>
    getLocalDatabaseMetadata() = 0;
};

/// The manifest of the backup last applied here.
class LocalBackupManifestStore
{
public:
    virtual ~LocalBackupManifestStore() = default;

    [[nodiscard]] virtual QCoro::Task<std::optional<ICloudBackupMetadata>>
    loadLastAppliedBackupMetadata() = 0;
    virtual QCoro::Task<void> saveLastAppliedBackupMetadata(ICloudBackupMetadata metadata) = 0;
};

/// The relational database and the sample store were open (registered) and this restore
/// closed them.
struct DatabaseConnectionRestoreState
{
    bool sqliteWasOpen = false;
    bool duckDbWasOpen = false;
};

/// Closes and reopens the registered databases around a restore.
class DatabaseConnectionCoordinator
{
public:
    virtual ~DatabaseConnectionCoordinator() = default;

    /// Checkpoints and closes what is open, then unregisters it. Throws (before closing
    /// anything) when the relational checkpoint fails.
    [[nodiscard]] virtual QCoro::Task<DatabaseConnectionRestoreState>
    closeRegisteredDatabases(std::optional<QString> sampleStoreFile, QString relationalFile) = 0;
    /// Opens the restored relational database and asks it a query, keeping it registered when
    /// it was open and reinitialize is asked, closing it otherwise; reopens the sample store as
    /// asked. Throws RestoreError when the relational database does not open or answer.
    virtual QCoro::Task<void> reinitializeAfterRestore(bool sampleStoreReplaced,
                                                       bool reinitialize,
                                                       DatabaseConnectionRestoreState state) = 0;
    /// Reopens what the restore closed; never throws.
    virtual QCoro::Task<void> recoverAfterFailure(DatabaseConnectionRestoreState state) = 0;
};

/// What a backup's metadata records of one of its files.
struct RecordedFile
{
    std::optional<QString> checksum;
    std::optional<std::int64_t> sizeBytes;
};

/// The file steps of a restore. Each throws RestoreError (FileSystemFailure for file-system
/// calls) on failure.
class DatabaseFileRestoreOperator
{
public:
    virtual ~DatabaseFileRestoreOperator() = default;

    [[nodiscard]] virtual QString getLocalSqliteDatabaseFile() = 0;
    [[nodiscard]] virtual QCoro::Task<QString> getLocalDuckDbDatabaseFile() = 0;
    [[nodiscard]] virtual QString incomingFileFor(const QString &file) = 0;
    /// Copies the backup beside its target and verifies the copy against what the backup
    /// recorded; gives the incoming file. A refusal names its file and why (RestoreError).
    [[nodiscard]] virtual QCoro::Task<QString> copyAndVerifySQLiteRestoreCandidate(
        RecordedFile recorded, QString incomingFile, QString backupFile) = 0;
    [[nodiscard]] virtual QCoro::Task<QString> copyAndVerifyDuckDbRestoreCandidate(
        RecordedFile recorded, QString incomingFile, QString backupFile) = 0;
    /// Moves source over target in one rename, falling back to copy + delete.
    virtual QCoro::Task<void> moveFileReplacingTarget(QString source, QString target) = 0;
    virtual QCoro::Task<void> deleteIfExists(std::optional<QString> file) = 0;
};

} // namespace tavrolo::backups
