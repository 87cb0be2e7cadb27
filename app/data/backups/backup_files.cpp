/*
 * Computes checksums, copies, renames and deletes files, and turns failures into exceptions. The
 * two slow jobs run as plain functions on the global thread pool and hand back values; the
 * coroutine that awaits them inspects the value and throws. Renaming, deleting and syncing a
 * folder run directly on the calling thread. Replacing a file relies on a rename within one
 * folder, which leaves either the old or the new content under the target name.
 */
#include "data/backups/backup_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace tavrolo::backups {

namespace {

// 1 MiB (1,048,576 bytes), so memory use stays bounded however large the file is.
constexpr qint64 chunkSize = 1 << 20;

// Takes the error code as a value, since later calls may overwrite errno.
QString osError(const QString &operation, const QString &path, int code)
{
    return operation + QStringLiteral(" failed for ") + path + QStringLiteral(": ")
           + QString::fromLocal8Bit(std::strerror(code));
}

/// Either the digest or the error text; only values cross the thread.
struct ChecksumOutcome
{
    std::optional<QString> digest;
    QString error;
    // Selects the exception in calculateFileChecksum: FileSystemFailure when true, a plain
    // RestoreError otherwise.
    bool fileSystemError = false;
};

// Blocks while reading, hence the worker thread. An empty file skips the loop and yields the
// digest of empty input.
ChecksumOutcome checksumOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt,
                QStringLiteral("Cannot open ") + path + QStringLiteral(": ") + file.errorString(),
                true};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk;
    while (!file.atEnd()) {
        chunk = file.read(chunkSize);
        // An empty read alone does not tell the end of the file from a failure; error() does.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            return {std::nullopt,
                    QStringLiteral("Cannot read ") + path + QStringLiteral(": ")
                        + file.errorString(),
                    true};
        }
        hash.addData(chunk);
    }
    const QByteArray digest = hash.result();
    if (digest.isEmpty()) {
        return {std::nullopt, QStringLiteral("Checksum calculation did not produce a digest")};
    }
    // The 32 bytes of SHA-256 become 64 lower-case hexadecimal digits.
    return {QString::fromLatin1(digest.toHex()), {}};
}

/// Copies through a temporary file beside the target, so a target is never half written.
QString copyReplacing(const QString &from, const QString &to)
{
    // The same folder means the same file system, without which the final rename could not replace
    // the target in one step.
    const QString temporary = to + QStringLiteral(".copying");
    // Clears what an interrupted earlier copy may have left.
    QFile::remove(temporary);
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return QStringLiteral("Cannot open ") + from + QStringLiteral(": ") + source.errorString();
    }
    QFile target(temporary);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return QStringLiteral("Cannot create ") + temporary + QStringLiteral(": ")
               + target.errorString();
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(chunkSize);
        // A short write, such as on a full disk, counts as a failure just like a read error. The
        // target has not been touched yet.
        if ((chunk.isEmpty() && source.error() != QFileDevice::NoError)
            || target.write(chunk) != chunk.size()) {
            target.close();
            QFile::remove(temporary);
            return QStringLiteral("Copy failed from ") + from + QStringLiteral(" to ") + to;
        }
    }
    // flush hands Qt's buffer to the system and fsync pushes it to the disk. Both come before the
    // rename, so that after a crash the target name does not refer to data that was still
    // unwritten.
    if (!target.flush() || ::fsync(target.handle()) != 0) {
        target.close();
        QFile::remove(temporary);
        return QStringLiteral("Cannot flush ") + temporary;
    }
    target.close();
    // QFile::rename refuses an existing target, whereas rename from the C library replaces it on
    // POSIX systems.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(to).constData())
        != 0) {
        // Kept before the removal below, which may change errno.
        const int code = errno;
        QFile::remove(temporary);
        return osError(QStringLiteral("Rename"), temporary, code);
    }
    // An empty text stands for success; copyFileReplacing throws on anything else.
    return {};
}

} // namespace

// The path is taken by value so that the coroutine owns it while suspended, even if the caller's
// string is gone.
QCoro::Task<QString> calculateFileChecksum(QString path)
{
    const ChecksumOutcome outcome =
        co_await QtConcurrent::run(QThreadPool::globalInstance(), checksumOf, path);
    if (outcome.digest) {
        co_return *outcome.digest;
    }
    if (outcome.fileSystemError) {
        throw FileSystemFailure(outcome.error);
    }
    throw RestoreError(outcome.error);
}

QCoro::Task<void> copyFileReplacing(QString from, QString to)
{
    const QString error =
        co_await QtConcurrent::run(QThreadPool::globalInstance(), copyReplacing, from, to);
    if (!error.isEmpty()) {
        throw FileSystemFailure(error);
    }
}

// Both paths must be on one file system, as rename does not move data across devices.
void renameReplacing(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        throw FileSystemFailure(osError(QStringLiteral("Rename"), from, errno));
    }
}

void removeFileIfExists(const QString &path)
{
    // Deleting first and forgiving ENOENT leaves no gap between an existence check and the
    // deletion in which the file could vanish.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        throw FileSystemFailure(osError(QStringLiteral("Delete"), path, errno));
    }
}

bool isInsideFolder(const QString &path, const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    // A canonical path is empty when the folder does not exist, and nothing counts as inside such
    // a folder.
    if (root.isEmpty()) {
        return false;
    }
    // The file may not exist yet: resolve its folder and keep its own name.
    const QFileInfo info(path);
    const QString resolved = info.exists() ? info.canonicalFilePath()
                                           : QFileInfo(info.absolutePath()).canonicalFilePath();
    if (resolved.isEmpty()) {
        return false;
    }
    // The folder itself counts as inside. The added slash keeps siblings out: for the root
    // /data/backups, /data/backups-old/x does not match.
    return resolved == root || resolved.startsWith(root + u'/');
}

// Meant to follow a rename: syncing a file stores its content, but its new name is stored with the
// folder.
void syncFolder(const QString &folder)
{
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        (void)::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace tavrolo::backups
