/*
 * Builds error values for failed file operations, renders them as text and decides which ones are
 * worth another try.
 */
#include "data/storage/file_system_error.h"

#include <cerrno>
#include <cstring>

namespace tavrolo::storage {

FileSystemError FileSystemError::fromErrno(const QString &path, const QString &operation, int code)
{
    return {path,
            code,
            operation + QStringLiteral(" failed: ") + QString::fromLocal8Bit(std::strerror(code))};
}

FileSystemError FileSystemError::timedOut(const QString &path, int limitMs)
{
    return {path, ETIMEDOUT, QStringLiteral("operation timed out after %1 ms").arg(limitMs)};
}

QString FileSystemError::toString() const
{
    return QStringLiteral("%1 (%2, OS error %3)").arg(message, path).arg(osErrorCode);
}

// An error from timedOut passes by its code. One with code 0 can still pass by its text, which is
// lower-cased first: "open failed: Timed Out" matches.
bool isRetryableFileSystemError(const FileSystemError &error)
{
    return error.osErrorCode == ETIMEDOUT
           || error.message.toLower().contains(QStringLiteral("timed out"));
}

} // namespace tavrolo::storage
