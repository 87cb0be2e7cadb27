/*
 * Performs blocking file-system calls and offers them asynchronously as well. The functions in
 * local_files do the work on the calling thread and turn failures into FileSystemError values;
 * LocalFileOperations queues those same functions on one shared thread pool and hands back their
 * futures.
 */
#include "data/storage/file_operations.h"

#include "data/storage/internal/io_pool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavrolo::storage {

QThreadPool &internal::ioThreadPool()
{
    // Never destroyed: a call hanging on an unreachable network folder must not hold up the
    // end of the process.
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool();
        // At most four calls run at the same time; the rest wait in the pool's queue until a
        // thread is free.
        created->setMaxThreadCount(4);
        return created;
    }();
    return *pool;
}

namespace {

std::int64_t nanoseconds(const timespec &time)
{
    // The cast comes before the multiplication so that it is done in 64 bits: 2 s and 5 ns give
    // 2'000'000'005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileFingerprint fingerprintOf(const struct stat &status)
{
    // The change time cannot be set by a program the way the modification time can, so a file
    // rewritten at the same size with its old modification time restored can still be told apart.
    return {nanoseconds(status.st_mtim), nanoseconds(status.st_ctim), status.st_size};
}

// Code 0 marks an error for which Qt gave a text but no errno, so isRetryableFileSystemError can
// judge it by its message alone.
FileSystemError qtError(const QString &path, const QString &operation, const QString &message)
{
    return {path, 0, operation + QStringLiteral(" failed: ") + message};
}

// Owns one descriptor and closes it on each way out of the scope; a negative value means that open
// failed, and is left alone. Copying is deleted because two owners would close the same number
// twice.
class FileDescriptor final
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {}

    ~FileDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};
} // namespace

namespace local_files {

FileResult<bool> exists(const QString &path)
{
    struct stat status
    {};

    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        return true;
    }
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist below it.
    // Other codes, such as EACCES, leave the question open and are returned as errors, not as
    // false.
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    return common::Failure{FileSystemError::fromErrno(path, QStringLiteral("exists"), errno)};
}

FileResult<FileFingerprint> stat(const QString &path)
{
    struct stat status
    {};

    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return common::Failure{FileSystemError::fromErrno(path, QStringLiteral("stat"), errno)};
    }
    return fingerprintOf(status);
}

FileResult<QByteArray> readAll(const QString &path)
{
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return common::Failure{FileSystemError::fromErrno(path, QStringLiteral("open"), errno)};
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        // Only a count of 0 marks the end of the file; a short read just leads to another round.
        // 100000 bytes may arrive as 65536, then 34464, then 0.
        if (count == 0) {
            return bytes;
        }
        if (count < 0) {
            // A signal interrupted the call before it read anything, so trying again loses no
            // bytes.
            if (errno == EINTR) {
                continue;
            }
            return common::Failure{FileSystemError::fromErrno(path, QStringLiteral("read"), errno)};
        }
        bytes.append(buffer, count);
    }
}

FileResult<FileFingerprint> writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return common::Failure{
            qtError(folder, QStringLiteral("create folder"), QStringLiteral("cannot create"))};
    }
    // QSaveFile writes a uniquely named temporary file beside the target and renames it over
    // the target only when everything was written, so readers never see a partial file and
    // two writers never share a temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return common::Failure{qtError(path, QStringLiteral("open"), file.errorString())};
    }
    if (file.write(bytes) != bytes.size()) {
        const QString message = file.errorString();
        // Discards the temporary file, which leaves the target with its previous content.
        file.cancelWriting();
        return common::Failure{qtError(path, QStringLiteral("write"), message)};
    }
    if (!file.commit()) {
        return common::Failure{qtError(path, QStringLiteral("commit"), file.errorString())};
    }
    // Taken after the rename, so the fingerprint describes the new file. An error here means that
    // the metadata could not be read, although the new content is already in place.
    return stat(path);
}

FileResult<void> copyNew(const QString &from, const QString &to)
{
    QFile source(from);
    // QFile::copy refuses an existing target, and that alone enforces the rule that the path must
    // be new.
    if (!source.copy(to)) {
        return common::Failure{qtError(to, QStringLiteral("copy"), source.errorString())};
    }
    return {};
}

} // namespace local_files

QFuture<FileResult<bool>> LocalFileOperations::exists(const QString &path)
{
    // QtConcurrent stores copies of the arguments in the task, so the caller's path may go away
    // before a pool thread gets to it.
    return QtConcurrent::run(&internal::ioThreadPool(), &local_files::exists, path);
}

QFuture<FileResult<FileFingerprint>> LocalFileOperations::stat(const QString &path)
{
    return QtConcurrent::run(&internal::ioThreadPool(), &local_files::stat, path);
}

QFuture<FileResult<QByteArray>> LocalFileOperations::readAll(const QString &path)
{
    return QtConcurrent::run(&internal::ioThreadPool(), &local_files::readAll, path);
}

QFuture<FileResult<FileFingerprint>> LocalFileOperations::writeAtomically(const QString &path,
                                                                          const QByteArray &bytes)
{
    return QtConcurrent::run(&internal::ioThreadPool(), &local_files::writeAtomically, path, bytes);
}

QFuture<FileResult<void>> LocalFileOperations::copyNew(const QString &from, const QString &to)
{
    return QtConcurrent::run(&internal::ioThreadPool(), &local_files::copyNew, from, to);
}

std::shared_ptr<FileOperations> LocalFileOperations::shared()
{
    static const auto instance = std::make_shared<LocalFileOperations>();
    return instance;
}

} // namespace tavrolo::storage
