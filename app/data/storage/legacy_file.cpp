/*
 * Finds and reads a legacy file through the shared local file operations, without retries, and
 * turns their error results into exceptions for the import to pass on.
 */
#include "data/storage/legacy_file.h"

#include "data/storage/file_operations.h"

#include <QDir>
#include <qcoro/qcorofuture.h>

#include <stdexcept>

namespace tavrolo::storage {

QString legacyPathIn(const QString &folder, const QString &name)
{
    // The empty path is what legacyFileHasData takes as nothing to import, so no file-system call
    // follows.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

QCoro::Task<QByteArray> readLegacyFile(QString path)
{
    auto future = LocalFileOperations::shared()->readAll(path);
    const FileResult<QByteArray> read = co_await std::move(future);
    if (!read)
        throw std::runtime_error(read.error().toString().toStdString());
    co_return read.value();
}

QCoro::Task<bool> legacyFileHasData(QString path)
{
    if (path.isEmpty())
        co_return false;
    auto future = LocalFileOperations::shared()->exists(path);
    const FileResult<bool> exists = co_await std::move(future);
    if (!exists)
        throw std::runtime_error(exists.error().toString().toStdString());
    // A missing file is a normal "no data" answer; only a failed query throws.
    if (!exists.value())
        co_return false;
    auto read = readLegacyFile(path);
    const QByteArray bytes = co_await std::move(read);
    // A file holding just line breaks or spaces counts as having no data.
    co_return !bytes.trimmed().isEmpty();
}

} // namespace tavrolo::storage
