/*
 * Decides whether a copied backup file may replace a live database. For both kinds, checkCopy
 * compares the file with what the backup recorded, and only then does a worker thread open it
 * read-only and query it. The worker functions hand back a CheckedFile instead of throwing, and
 * throwIfRefused turns a reason into a RestoreError that names the file concerned. The SQLite
 * check also limits the schema version and runs an integrity check.
 */
#include "data/backups/restore_candidates.h"

#include "data/backups/backup_files.h"
#include "logging/log_manager.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <duckdb.h>
#include <sqlite3.h>

namespace tavrolo::backups {

namespace {

/// Owns one read-only SQLite handle.
class ReadOnlySqlite final
{
public:
    explicit ReadOnlySqlite(const QString &path)
    {
        // The path is percent-encoded with its slashes kept, so that characters with a meaning in
        // a URI stay part of the name: "/a/b?c" becomes "file:/a/b%3Fc?mode=ro". Unencoded, the
        // name would end at the question mark.
        const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro";
        m_code = sqlite3_open_v2(
            uri.constData(), &m_handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }

    // SQLite usually hands out a handle even when opening fails, so it is closed whatever m_code
    // says; closing null does nothing.
    ~ReadOnlySqlite() { sqlite3_close_v2(m_handle); }

    // A copy would close the same handle a second time.
    ReadOnlySqlite(const ReadOnlySqlite &) = delete;
    ReadOnlySqlite &operator=(const ReadOnlySqlite &) = delete;

    [[nodiscard]] bool isOpen() const { return m_code == SQLITE_OK; }

    [[nodiscard]] QString error() const
    {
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
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            // Copied before the statement is finalized, since the text belongs to the statement.
            // An SQL NULL gives an empty string, which differs from the empty optional of a query
            // without rows.
            value = QString::fromUtf8(text != nullptr ? text : "");
        }
        // Finalized before the error test, so that a throw does not leak the statement.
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

/// What a worker's check of a copy found wrong; no reason when the file is sound.
struct CheckedFile
{
    // An empty reason means accepted, and refusal then has no meaning.
    QString reason;
    RestoreRefusal refusal = RestoreRefusal::unreadable;
};

/// Runs on a worker.
CheckedFile checkSqliteFile(const QString &path)
{
    try {
        ReadOnlySqlite database(path);
        if (!database.isOpen()) {
            return {database.error()};
        }
        if (database.firstValue("SELECT 1 as test") != QStringLiteral("1")) {
            return {QStringLiteral("SQLite validation query failed")};
        }
        // A missing or non-numeric value counts as 0 and passes. With a limit of 45, a file of
        // version 45 goes on and one of version 46 is refused as newerVersion.
        const int version = database.firstValue("PRAGMA user_version").value_or(QString()).toInt();
        if (version > supportedSchemaVersion) {
            return {QStringLiteral("Backup schema version %1 is newer than this app supports (%2)")
                        .arg(version)
                        .arg(supportedSchemaVersion),
                    RestoreRefusal::newerVersion};
        }
        // Left for last because it reads through the database, while the tests above are cheap. On
        // damage the first row describes a problem instead of "ok", and that text goes into the
        // reason.
        const auto check = database.firstValue("PRAGMA quick_check");
        if (check != QStringLiteral("ok")) {
            return {QStringLiteral("SQLite integrity check failed: ") + check.value_or(QString())};
        }
        return {};
    } catch (const RestoreError &error) {
        // SQLite errors during the queries end here and keep the default refusal, unreadable.
        return {QString::fromUtf8(error.what())};
    }
}

// Returns the first problem found, and releases the handles it has acquired on each path out.
CheckedFile checkDuckDbFile(const QString &path)
{
    duckdb_config config = nullptr;
    if (duckdb_create_config(&config) != DuckDBSuccess) {
        return {QStringLiteral("Cannot create DuckDB configuration"), RestoreRefusal::failed};
    }
    duckdb_set_config(config, "access_mode", "READ_ONLY");
    duckdb_database database = nullptr;
    char *openError = nullptr;
    const duckdb_state opened =
        duckdb_open_ext(QFile::encodeName(path).constData(), &database, config, &openError);
    // The configuration is needed only for the open call and is released whether or not that
    // succeeded.
    duckdb_destroy_config(&config);
    if (opened != DuckDBSuccess) {
        const QString message =
            QString::fromUtf8(openError != nullptr ? openError : "Cannot open DuckDB");
        // DuckDB allocates the error text and leaves it to the caller to free; message already
        // holds a copy.
        duckdb_free(openError);
        return {message};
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
        // A failed query fills the result as well, since its error text lives there, so it is
        // destroyed in both cases and after the text was copied.
        duckdb_destroy_result(&result);
        duckdb_disconnect(&connection);
    }
    duckdb_close(&database);
    if (failure.isEmpty()) {
        return {};
    }
    return {failure};
}

/// Existence, length and checksum, in that order. A copy shorter than the backup recorded was
/// cut short; one of another checksum is damaged; without a checksum, a size other than the
/// recorded one is all that tells.
QCoro::Task<void> checkCopy(QString path, RecordedFile recorded, QString label, BackupFile file)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        throw RestoreError(QStringLiteral("Temporary ") + label
                               + QStringLiteral(" restore file does not exist"),
                           RestoreRefusal::copyFailed,
                           file);
    }
    // Used to explain a checksum mismatch below. With 1000 bytes recorded, a copy of 600 is
    // reported as incomplete and one of 1000 as checksumMismatch. Without a recorded size it is
    // false.
    const bool shorter = recorded.sizeBytes && info.size() < *recorded.sizeBytes;
    if (info.size() == 0) {
        throw RestoreError(QStringLiteral("Temporary ") + label
                               + QStringLiteral(" restore file is empty"),
                           RestoreRefusal::incomplete,
                           file);
    }
    if (!recorded.checksum) {
        if (recorded.sizeBytes && info.size() != *recorded.sizeBytes) {
            throw RestoreError(QStringLiteral("Temporary %1 restore file has %2 bytes, the backup "
                                              "recorded %3")
                                   .arg(label)
                                   .arg(info.size())
                                   .arg(*recorded.sizeBytes),
                               RestoreRefusal::incomplete,
                               file);
        }
        co_return;
    }
    // The recorded checksum may be written in capitals, so it is lowered before the comparison.
    const QString expected = recorded.checksum->toLower();
    const QString actual = co_await calculateFileChecksum(path);
    if (actual != expected) {
        throw RestoreError(QStringLiteral("Temporary ") + label
                               + QStringLiteral(" restore file checksum mismatch"),
                           shorter ? RestoreRefusal::incomplete : RestoreRefusal::checksumMismatch,
                           file);
    }
}

void throwIfRefused(const CheckedFile &checked, BackupFile file)
{
    if (!checked.reason.isEmpty()) {
        throw RestoreError(checked.reason, checked.refusal, file);
    }
}

} // namespace

QCoro::Task<void> verifySqliteCandidate(QString path, RecordedFile recorded)
{
    const QString label = QStringLiteral("SQLite");
    // Throws before the file is opened, so a missing, cut short or altered copy never reaches
    // SQLite. The path is passed as a copy because it is needed again below.
    co_await checkCopy(path, std::move(recorded), label, BackupFile::relational);
    const CheckedFile checked =
        co_await QtConcurrent::run(QThreadPool::globalInstance(), checkSqliteFile, path);
    // A read-only open of a WAL file may leave its shared-memory files beside the copy.
    removeFileIfExists(path + QStringLiteral("-shm"));
    removeFileIfExists(path + QStringLiteral("-wal"));
    // Comes after the removal, so a refused copy leaves no side files either.
    throwIfRefused(checked, BackupFile::relational);
}

QCoro::Task<void> verifyDuckDbCandidate(QString path, RecordedFile recorded)
{
    const QString label = QStringLiteral("DuckDB");
    // For a sample store without a recorded checksum or size, only existence and a length above
    // zero are tested here, and the query below has to tell the rest.
    co_await checkCopy(path, std::move(recorded), label, BackupFile::sampleStore);
    const CheckedFile checked =
        co_await QtConcurrent::run(QThreadPool::globalInstance(), checkDuckDbFile, path);
    throwIfRefused(checked, BackupFile::sampleStore);
}

} // namespace tavrolo::backups
