#include "data/database/read_only_query.h"

#include "data/database/internal/connection_worker.h"
#include "data/database/internal/sqlite_connection.h"
#include "data/database/tavrolo_database.h"

#include <QPromise>
#include <QSet>
#include <qcoro/qcorofuture.h>

#include <sqlite3.h>

#include <optional>

namespace tavrolo::database {

namespace {

using Clock = std::chrono::steady_clock;

const QString refusedStatement = QStringLiteral("the statement does not only read");

// The PRAGMAs that describe the schema; every other one may change a setting.
bool isSchemaReadingPragma(const char *name)
{
    static const QSet<QString> allowed{QStringLiteral("table_info"),
                                       QStringLiteral("table_xinfo"),
                                       QStringLiteral("index_list"),
                                       QStringLiteral("index_info"),
                                       QStringLiteral("foreign_key_list"),
                                       QStringLiteral("table_list")};
    return name && allowed.contains(QString::fromUtf8(name).toLower());
}

int authorize(void *, int action, const char *first, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        return isSchemaReadingPragma(first) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

void configure(sqlite3 *db, const char *name, int option)
{
    if (sqlite3_db_config(db, option, 1, nullptr) != SQLITE_OK)
        throw DatabaseException(
            QStringLiteral("could not set %1 on the query handle").arg(QString::fromUtf8(name)));
}

void lockDown(sqlite3 *db)
{
    configure(db, "defensive mode", SQLITE_DBCONFIG_DEFENSIVE);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    if (sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseException(QStringLiteral("could not make the query handle read-only"));
    sqlite3_set_authorizer(db, &authorize, nullptr);
}

[[noreturn]] void failQuery(sqlite3 *db, int code)
{
    throw DatabaseException(QStringLiteral("SqliteException(%1): %2")
                                .arg(code)
                                .arg(QString::fromUtf8(sqlite3_errmsg(db))),
                            code);
}

struct PreparedQuery
{
    sqlite3_stmt *handle = nullptr;

    ~PreparedQuery() { sqlite3_finalize(handle); }
};

/// True when the text after the first statement holds another one (blanks and comments alone
/// are no statement).
bool holdsAnotherStatement(sqlite3 *db, const char *tail)
{
    PreparedQuery next;
    const int code = sqlite3_prepare_v3(db, tail, -1, 0, &next.handle, nullptr);
    return code != SQLITE_OK || next.handle != nullptr;
}

void prepareReadOnly(sqlite3 *db, const QByteArray &sql, PreparedQuery &statement)
{
    const char *tail = nullptr;
    const int code = sqlite3_prepare_v3(
        db, sql.constData(), static_cast<int>(sql.size()), 0, &statement.handle, &tail);
    if ((code & 0xff) == SQLITE_AUTH)
        throw ReadOnlyQueryRefused(refusedStatement);
    if (code != SQLITE_OK)
        failQuery(db, code);
    if (!statement.handle || !sqlite3_stmt_readonly(statement.handle)
        || (tail && holdsAnotherStatement(db, tail)))
        throw ReadOnlyQueryRefused(refusedStatement);
}

void bindQueryValues(sqlite3 *db, sqlite3_stmt *statement, const std::vector<SqlValue> &args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const int code = internal::bindValue(statement, static_cast<int>(i) + 1, args[i]);
        if (code != SQLITE_OK)
            failQuery(db, code);
    }
}

SqlValue queryCellOf(sqlite3_stmt *statement, int index)
{
    // Bytes have no JSON form; their size is what a reader can use.
    if (sqlite3_column_type(statement, index) == SQLITE_BLOB)
        return QStringLiteral("<blob %1 bytes>").arg(sqlite3_column_bytes(statement, index));
    return internal::columnValue(statement, index);
}

struct Deadline
{
    Clock::time_point end;
};

int pastDeadline(void *deadline)
{
    return Clock::now() >= static_cast<Deadline *>(deadline)->end ? 1 : 0;
}

ResultRows runReadOnly(sqlite3 *db,
                       const QString &sql,
                       const std::vector<SqlValue> &args,
                       const ReadOnlyQueryLimits &limits)
{
    PreparedQuery statement;
    prepareReadOnly(db, sql.toUtf8(), statement);
    bindQueryValues(db, statement.handle, args);
    auto columns = std::make_shared<ResultColumns>();
    const int columnCount = sqlite3_column_count(statement.handle);
    for (int i = 0; i < columnCount; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement.handle, i));
        columns->indexOf.insert(name, i);
        columns->names << name;
    }
    Deadline deadline{Clock::now() + limits.timeLimit};
    sqlite3_progress_handler(db, 1000, &pastDeadline, &deadline);

    struct ProgressOff
    {
        sqlite3 *db;

        ~ProgressOff() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } progressOff{db};

    ResultRows rows;
    while (true) {
        const int code = sqlite3_step(statement.handle);
        if (code == SQLITE_DONE)
            return rows;
        if (code == SQLITE_INTERRUPT)
            throw DatabaseException(
                QStringLiteral("The query ran longer than %1 ms and was stopped")
                    .arg(limits.timeLimit.count()),
                code);
        if (code != SQLITE_ROW)
            failQuery(db, code);
        if (rows.size() == limits.rowLimit)
            throw DatabaseException(
                QStringLiteral("The query returned more than %1 rows; narrow it or add a LIMIT")
                    .arg(limits.rowLimit));
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(columnCount));
        for (int i = 0; i < columnCount; ++i)
            values.push_back(queryCellOf(statement.handle, i));
        rows.emplace_back(columns, std::move(values));
    }
}

} // namespace

struct ReadOnlyQueryConnection::Worker
{
    /// Set by the opener on the worker's thread and read only there.
    sqlite3 *handle = nullptr;
    std::unique_ptr<internal::ConnectionWorker> thread;
};

ReadOnlyQueryConnection::ReadOnlyQueryConnection(QString path, ReadOnlyQueryLimits limits)
    : m_path(std::move(path))
    , m_limits(limits)
{}

ReadOnlyQueryConnection::~ReadOnlyQueryConnection()
{
    if (m_worker && m_worker->thread)
        m_worker->thread->stop();
}

QCoro::Task<ResultRows> ReadOnlyQueryConnection::select(QString sql, std::vector<SqlValue> args)
{
    if (!m_worker) {
        m_worker = std::make_shared<Worker>();
        const QString path = m_path.isEmpty() ? TavroloDatabase::databaseFilePath() : m_path;
        m_worker->thread =
            std::make_unique<internal::ConnectionWorker>(false, [worker = m_worker.get(), path] {
                auto connection = internal::SqliteConnection::open(
                    path, internal::SqliteConnection::Access::ReadOnly);
                lockDown(connection->handle());
                worker->handle = connection->handle();
                return connection;
            });
    }

    struct Pending
    {
        QPromise<void> promise;
        std::optional<ResultRows> rows;
        std::exception_ptr error;
    };

    auto pending = std::make_shared<Pending>();
    pending->promise.start();
    QFuture<void> future = pending->promise.future();
    internal::Job job;
    job.run = [pending, worker = m_worker, sql, args, limits = m_limits](Session &) {
        pending->rows = runReadOnly(worker->handle, sql, args, limits);
    };
    job.fail = [pending](std::exception_ptr error) { pending->error = std::move(error); };
    job.finished = [pending] { pending->promise.finish(); };
    m_worker->thread->post(std::move(job));
    co_await future;
    if (pending->error)
        std::rethrow_exception(pending->error);
    co_return std::move(*pending->rows);
}

} // namespace tavrolo::database
