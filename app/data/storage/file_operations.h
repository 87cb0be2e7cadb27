#pragma once

#include "data/storage/file_system_error.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <cstdint>
#include <memory>

namespace tavrolo::storage {

/// The file metadata that tells whether a file changed since it was last read or written.
struct FileFingerprint
{
    std::int64_t modifiedNs = 0;
    /// The status-change time (ctime).
    std::int64_t changedNs = 0;
    std::int64_t size = 0;

    bool operator==(const FileFingerprint &) const = default;
};

/// The file-system calls of the file stores. Each runs off the GUI thread and completes with a
/// value or the error; none throws. Tests put failures and delays in front of the real calls.
class FileOperations
{
public:
    virtual ~FileOperations() = default;

    [[nodiscard]] virtual QFuture<FileResult<bool>> exists(const QString &path) = 0;
    [[nodiscard]] virtual QFuture<FileResult<FileFingerprint>> stat(const QString &path) = 0;
    [[nodiscard]] virtual QFuture<FileResult<QByteArray>> readAll(const QString &path) = 0;
    /// Replaces the file as a whole through a unique temporary file beside it, creating
    /// missing parent folders; completes with the new file's fingerprint.
    [[nodiscard]] virtual QFuture<FileResult<FileFingerprint>>
    writeAtomically(const QString &path, const QByteArray &bytes) = 0;
    /// Copies a file to a path that must not exist yet.
    [[nodiscard]] virtual QFuture<FileResult<void>> copyNew(const QString &from,
                                                            const QString &to) = 0;
};

/// The local file system, on a small pool of I/O threads of its own so that a slow synchronised
/// folder never blocks the GUI thread or the CPU workers.
class LocalFileOperations final : public FileOperations
{
public:
    [[nodiscard]] QFuture<FileResult<bool>> exists(const QString &path) override;
    [[nodiscard]] QFuture<FileResult<FileFingerprint>> stat(const QString &path) override;
    [[nodiscard]] QFuture<FileResult<QByteArray>> readAll(const QString &path) override;
    [[nodiscard]] QFuture<FileResult<FileFingerprint>>
    writeAtomically(const QString &path, const QByteArray &bytes) override;
    [[nodiscard]] QFuture<FileResult<void>> copyNew(const QString &from,
                                                    const QString &to) override;

    /// The shared instance used when a store is given none.
    [[nodiscard]] static std::shared_ptr<FileOperations> shared();
};

/// The same calls, run on the calling thread.
namespace local_files {
[[nodiscard]] FileResult<bool> exists(const QString &path);
[[nodiscard]] FileResult<FileFingerprint> stat(const QString &path);
[[nodiscard]] FileResult<QByteArray> readAll(const QString &path);
[[nodiscard]] FileResult<FileFingerprint> writeAtomically(const QString &path,
                                                          const QByteArray &bytes);
[[nodiscard]] FileResult<void> copyNew(const QString &from, const QString &to);
} // namespace local_files

} // namespace tavrolo::storage
