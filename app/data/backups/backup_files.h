#pragma once

#include "data/backups/restore_refusal.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace tavrolo::backups {

/// A failed step of a backup operation; the message is the one logged, the refusal and the file
/// say what the user is told.
class RestoreError : public std::runtime_error
{
public:
    explicit RestoreError(const QString &message,
                          RestoreRefusal refusal = RestoreRefusal::failed,
                          BackupFile file = BackupFile::none)
        : std::runtime_error(message.toStdString())
        , m_refusal(refusal)
        , m_file(file)
    {}

    [[nodiscard]] RestoreRefusal refusal() const { return m_refusal; }

    [[nodiscard]] BackupFile file() const { return m_file; }

private:
    RestoreRefusal m_refusal;
    BackupFile m_file;
};

/// A file-system call that failed (rename across devices, missing file, permissions).
class FileSystemFailure final : public RestoreError
{
public:
    using RestoreError::RestoreError;
};

/// The lower-case hexadecimal SHA-256 of a file, streamed on a worker thread in fixed chunks.
/// Throws RestoreError "Checksum calculation did not produce a digest" or a FileSystemFailure.
[[nodiscard]] QCoro::Task<QString> calculateFileChecksum(QString path);

/// Copies a file on a worker thread, replacing the target. Throws FileSystemFailure.
QCoro::Task<void> copyFileReplacing(QString from, QString to);

/// Renames a file over a target in one step. Throws FileSystemFailure.
void renameReplacing(const QString &from, const QString &to);

/// Deletes a file when it exists. Throws FileSystemFailure.
void removeFileIfExists(const QString &path);

/// Whether the path, with symbolic links resolved as far as they exist, lies inside folder.
[[nodiscard]] bool isInsideFolder(const QString &path, const QString &folder);

/// Flushes a folder's entries (renames) to disk; failures are ignored.
void syncFolder(const QString &folder);

} // namespace tavrolo::backups
