/*
 * Gets a database file ready before the pool opens it: the folder first, then the file and a write
 * check, then the journal mode. A folder or file that cannot be used ends the process with an
 * exception, while a failure to set the journal mode is only logged.
 */
#include "data/database/internal/database_file.h"

#include "data/database/database_errors.h"
#include "data/database/internal/sqlite_connection.h"
#include "logging/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace tavrolo::database::internal {

namespace {
void createFolder(const QString &folder)
{
    if (QDir(folder).exists())
        return;
    if (!QDir().mkpath(folder)) {
        const QString error = QStringLiteral("Creation failed, path = '%1'").arg(folder);
        logging::getLogger().error(QStringLiteral("Failed to create database directory"), error);
        throw DatabaseException(error);
    }
    logging::getLogger().info(QStringLiteral("Created database directory: ") + folder);
}

void probeWritable(const QString &path)
{
    QString error;
    // Opening with WriteOnly alone truncates, so this branch is kept for a missing file. The empty
    // file it leaves is one SQLite accepts as a new database.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile created(path);
        if (created.open(QIODevice::WriteOnly))
            logging::getLogger().info(QStringLiteral("Created database file: ") + path);
        else
            error = created.errorString();
    }
    if (error.isEmpty()) {
        // Opening for append writes nothing but fails on a read-only file or folder.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            error = file.errorString();
    }
    if (error.isEmpty())
        return;
    // The system's reason goes to the log only; the exception carries the path and advice for the
    // user.
    logging::getLogger().error(QStringLiteral("Database file is not writable"), error);
    throw DatabaseException(QStringLiteral("Cannot access database file at ") + path
                            + QStringLiteral(". Please check app permissions or choose a different "
                                             "location in settings."));
}

void presetWriteAheadLog(const QString &path)
{
    sqlite3 *db = nullptr;
    int code = sqlite3_open_v2(
        path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Switching the journal mode needs a lock on the file, so the timeout is set first to wait for
    // another connection instead of failing at once.
    if (code == SQLITE_OK)
        sqlite3_busy_timeout(db, SqliteConnection::busyTimeoutMs);
    char *message = nullptr;
    // SQLite stores WAL mode in the file itself, so connections opened later find it already set.
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const QString error = QString::fromUtf8(message ? message : sqlite3_errstr(code));
        logging::getLogger().warning(
            QStringLiteral("Failed to pre-set WAL mode, pool will attempt to set it"), error);
    }
    // Both calls accept null, which covers a missing message and a failed open. A failed open can
    // still return a handle, and that must be closed too.
    sqlite3_free(message);
    sqlite3_close_v2(db);
}
} // namespace

QString prepareDatabaseFile(const QString &folder, const QString &fileName)
{
    createFolder(folder);
    const QString path = QDir(folder).filePath(fileName);
    probeWritable(path);
    presetWriteAheadLog(path);
    // An absolute path keeps later opens on the same file even if the working directory changes.
    return QFileInfo(path).absoluteFilePath();
}

} // namespace tavrolo::database::internal
