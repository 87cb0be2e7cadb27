/*
 * Declares the file steps of a restore on local paths: naming the live databases and their
 * incoming files, copying and checking candidates, moving them over their targets and clearing
 * leftovers.
 */
#pragma once

#include "data/backups/restore_interfaces.h"

namespace tavrolo::backups {

/// The file steps on the local file system: the databases of the application folder.
class LocalDatabaseFileRestoreOperator : public DatabaseFileRestoreOperator
{
public:
    [[nodiscard]] QString getLocalSqliteDatabaseFile() override;
    [[nodiscard]] QCoro::Task<QString> getLocalDuckDbDatabaseFile() override;
    [[nodiscard]] QString incomingFileFor(const QString &file) override;
    [[nodiscard]] QCoro::Task<QString> copyAndVerifySQLiteRestoreCandidate(
        RecordedFile recorded, QString incomingFile, QString backupFile) override;
    [[nodiscard]] QCoro::Task<QString> copyAndVerifyDuckDbRestoreCandidate(
        RecordedFile recorded, QString incomingFile, QString backupFile) override;
    QCoro::Task<void> moveFileReplacingTarget(QString source, QString target) override;
    // The use case passes an empty optional when no sample-store copy was planned, so that has to
    // be accepted.
    QCoro::Task<void> deleteIfExists(std::optional<QString> file) override;
};

} // namespace tavrolo::backups
