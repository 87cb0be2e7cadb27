/*
 * Decides whether a copied backup file can be restored, and throws RestoreError with the reason
 * when it cannot. Both verify coroutines first run checkCopy for presence, size and checksum, then
 * open the file read-only on a thread-pool worker. The workers report through a text, empty for
 * success, which the coroutine turns into the exception. The file is therefore not opened as a
 * database until the cheaper checks have passed.
 */
#include "data/icloud_backup/restore_candidates.h"

#include "data/icloud_backup/backup_files.h"
#include "logging/log_manager.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <duckdb.h>
#include <sqlite3.h>

namespace tavrolo::icloud_backup {

namespace {

/// Owns one read-only SQLite handle.
class ReadOnlySqlite final
{
public:
    // Opens through a URI to pass mode=ro. The path is percent-encoded except for its slashes, so
    // a '?' in a file name becomes %3F and is not taken as the start of the parameters. The
    // constructor does not throw; callers must ask isOpen before they run a query.
    explicit ReadOnlySqlite(const QString &path)
    {
        const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro";
        m_code = sqlite3_open_v2(
            uri.constData(), &m_handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }

    // SQLite can hand out a handle even when opening fails, so it is closed whatever m_code says;
    // closing a null handle does nothing.
    ~ReadOnlySqlite() { sqlite3_close_v2(m_handle); }

    // A copy would close the same handle a second time.
    ReadOnlySqlite(const ReadOnlySqlite &) = delete;
    ReadOnlySqlite &operator=(const ReadOnlySqlite &) = delete;

    [[nodiscard]] bool isOpen() const { return m_code == SQLITE_OK; }

    [[nodiscard]] QString error() const
    {
        // The handle stays null when SQLite could not allocate it, and then there is no object to
        // ask for a message.
        return m_handle != nullptr ? QString::fromUtf8(sqlite3_errmsg(m_handle))
                                   : QStringLiteral("out of memory");
    }

    /// The first column of the first row as text; nothing without a row. Throws on errors.
    std::optional<QString> firstValue(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw RestoreError(error());
        }
        const int step = sqlite3_step(statement);
        std::optional<QString> value;
        if (step == SQLITE_ROW) {
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into the QString first. A NULL column becomes an empty text, which differs
            // from the missing value of a query without rows.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            value = QString::fromUtf8(text != nullptr ? text : "");
        }
        // Finalizing before the step code is examined frees the statement on the throwing path
        // too.
        sqlite3_finalize(statement);
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            throw RestoreError(error());
        }
        return value;
    }

private:
    sqlite3 *m_handle = nullptr;
    int m_code = SQLITE_ERROR;
};

/// Runs on a worker: an empty text when the file is sound, else the reason.
QString checkSqliteFile(const QString &path)
{
    try {
        ReadOnlySqlite database(path);
        if (!database.isOpen()) {
            return database.error();
        }
        if (database.firstValue("SELECT 1 as test") != QStringLiteral("1")) {
            return QStringLiteral("SQLite validation query failed");
        }
        // No row or a text that is not a number counts as version 0 and passes. With a limit of
        // 45, version 45 passes and 46 is refused.
        const int version = database.firstValue("PRAGMA user_version").value_or(QString()).toInt();
        if (version > supportedSchemaVersion) {
            return QStringLiteral("Backup schema version %1 is newer than this app supports (%2)")
                .arg(version)
                .arg(supportedSchemaVersion);
        }
        // quick_check answers with a single "ok" row or with rows describing problems; the first
        // of those becomes the reported reason.
        const auto check = database.firstValue("PRAGMA quick_check");
        if (check != QStringLiteral("ok")) {
            return QStringLiteral("SQLite integrity check failed: ") + check.value_or(QString());
        }
        return {};
    } catch (const RestoreError &error) {
        return QString::fromUtf8(error.what());
    }
}

// Follows the same contract as checkSqliteFile: an empty text means success. The C API has no
// owners here, so each exit has to release what was created up to that point.
QString checkDuckDbFile(const QString &path)
{
    duckdb_config config = nullptr;
    if (duckdb_create_config(&config) != DuckDBSuccess) {
        return QStringLiteral("Cannot create DuckDB configuration");
    }
    duckdb_set_config(config, "access_mode", "READ_ONLY");
    duckdb_database database = nullptr;
    char *openError = nullptr;
    const duckdb_state opened =
        duckdb_open_ext(QFile::encodeName(path).constData(), &database, config, &openError);
    // The configuration is needed only for the open call, and destroying it here covers success
    // and failure alike.
    duckdb_destroy_config(&config);
    if (opened != DuckDBSuccess) {
        // The message is copied before duckdb_free releases the buffer that DuckDB allocated for
        // it.
        const QString message =
            QString::fromUtf8(openError != nullptr ? openError : "Cannot open DuckDB");
        duckdb_free(openError);
        return message;
    }
    QString failure;
    duckdb_connection connection = nullptr;
    if (duckdb_connect(database, &connection) != DuckDBSuccess) {
        failure = QStringLiteral("Cannot connect to DuckDB backup");
    } else {
        duckdb_result result;
        if (duckdb_query(connection, "SELECT 1;", &result) != DuckDBSuccess) {
            failure = QString::fromUtf8(duckdb_result_error(&result));
        }
        // A result must be destroyed even after a failed query. It owns the error text, which is
        // why that was copied above.
        duckdb_destroy_result(&result);
        duckdb_disconnect(&connection);
    }
    duckdb_close(&database);
    return failure;
}

/// Existence, length and checksum, in that order.
QCoro::Task<void> checkCopy(QString path, std::optional<QString> checksum, QString label)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        throw RestoreError(QStringLiteral("Temporary ") + label
                           + QStringLiteral(" restore file does not exist"));
    }
    if (info.size() == 0) {
        throw RestoreError(QStringLiteral("Temporary ") + label
                           + QStringLiteral(" restore file is empty"));
    }
    if (!checksum) {
        co_return;
    }
    // The comparison below is case-sensitive, so an expected "AB12" is lowered to match a computed
    // "ab12".
    const QString expected = checksum->toLower();
    const QString actual = co_await calculateFileChecksum(path);
    if (actual != expected) {
        throw RestoreError(QStringLiteral("Temporary ") + label
                           + QStringLiteral(" restore file checksum mismatch"));
    }
}

} // namespace

QCoro::Task<void> verifySqliteCandidate(QString path, QString expectedChecksum)
{
    const std::optional<QString> checksum = expectedChecksum;
    const QString label = QStringLiteral("SQLite");
    co_await checkCopy(path, checksum, label);
    const QString failure =
        co_await QtConcurrent::run(QThreadPool::globalInstance(), checkSqliteFile, path);
    // A read-only open of a WAL file may leave its shared-memory files beside the copy.
    removeFileIfExists(path + QStringLiteral("-shm"));
    // By now the worker has returned and closed its handle. The clean-up stands before the throw
    // so that it also happens for a rejected file.
    removeFileIfExists(path + QStringLiteral("-wal"));
    if (!failure.isEmpty()) {
        throw RestoreError(failure);
    }
}

QCoro::Task<void> verifyDuckDbCandidate(QString path, std::optional<QString> expectedChecksum)
{
    const QString label = QStringLiteral("DuckDB");
    co_await checkCopy(path, expectedChecksum, label);
    const QString failure =
        co_await QtConcurrent::run(QThreadPool::globalInstance(), checkDuckDbFile, path);
    if (!failure.isEmpty()) {
        throw RestoreError(failure);
    }
}

} // namespace tavrolo::icloud_backup
