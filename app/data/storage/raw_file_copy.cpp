/*
 * Writes received bytes to a file under the application folder's "files" folder, one sub-folder
 * per caller-given name. The blocking function checks both names as plain text first, then creates
 * the folder, resolves links, and only then writes, since links can be resolved only once the
 * folder exists. The coroutine runs that same function on the I/O pool. Every failure comes back
 * as a FileResult error.
 */
#include "data/storage/raw_file_copy.h"

#include "config/app_directory.h"
#include "data/storage/file_operations.h"
#include "data/storage/internal/io_pool.h"
#include "data/storage/plain_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <cerrno>

namespace tavrolo::storage {

namespace {
const QString filesFolderName = QStringLiteral("files");

// EINVAL marks a refusal by these checks, while a failed folder creation carries code 0.
FileSystemError refused(const QString &path, const QString &why)
{
    return {path, EINVAL, QStringLiteral("raw copy refused: ") + why};
}

bool isInside(const QString &child, const QString &parent)
{
    // The slash makes the match end at a folder boundary: "/a/files2/x" is not inside "/a/files".
    // Equal paths do not count as inside either.
    return child.startsWith(parent + QLatin1Char('/'));
}
} // namespace

QString rawCopySubFolder(QDate day)
{
    // An invalid date gives an empty string, which saveTavroloFileIn refuses as a folder name.
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

FileResult<QString> saveTavroloFileIn(const QString &appDirectory,
                                      const QString &fileName,
                                      const QByteArray &bytes,
                                      const QString &subFolder)
{
    if (appDirectory.isEmpty()) {
        return common::Failure{refused(fileName, QStringLiteral("no application folder"))};
    }
    if (!isPlainFileName(fileName)) {
        return common::Failure{refused(fileName, QStringLiteral("not a plain file name"))};
    }
    if (!isPlainFileName(subFolder)) {
        return common::Failure{refused(subFolder, QStringLiteral("not a plain folder name"))};
    }

    const QString filesFolder = QDir(appDirectory).filePath(filesFolderName);
    const QString dayFolder = QDir(filesFolder).filePath(subFolder);
    // mkpath also succeeds when the folder is already there, so later copies into it pass.
    if (!QDir().mkpath(dayFolder)) {
        return common::Failure{
            FileSystemError{dayFolder, 0, QStringLiteral("create folder failed")}};
    }
    // A linked folder could lead the copy elsewhere: the resolved day folder must still lie in
    // the resolved files folder.
    const QString realFiles = QFileInfo(filesFolder).canonicalFilePath();
    const QString realDay = QFileInfo(dayFolder).canonicalFilePath();
    if (realFiles.isEmpty() || !isInside(realDay, realFiles)) {
        return common::Failure{refused(dayFolder, QStringLiteral("folder outside \"files\""))};
    }
    const QString path = QDir(realDay).filePath(fileName);
    // An existing link would be followed by the atomic write and lead the bytes elsewhere.
    const QFileInfo target(path);
    if (target.absolutePath() != realDay || target.isSymLink()) {
        return common::Failure{refused(path, QStringLiteral("file outside its folder"))};
    }

    const auto written = local_files::writeAtomically(path, bytes);
    if (!written) {
        return common::Failure{written.error()};
    }
    // This path goes through the resolved folder, so it can differ from appDirectory as it was
    // passed in.
    return path;
}

QCoro::Task<FileResult<QString>>
saveTavroloFile(QString fileName, QByteArray bytes, QString subFolder)
{
    const QString appDirectory = config::tavroloAppDirectory();
    const auto future = QtConcurrent::run(
        &internal::ioThreadPool(), &saveTavroloFileIn, appDirectory, fileName, bytes, subFolder);
    co_return co_await future;
}

} // namespace tavrolo::storage
