/*
 * Wraps one SQLite handle: SQL text is compiled once, cached by its exact text, bound, stepped to
 * the end and reset for the next use. Failures leave as DatabaseException with SQLite's code.
 * select() and execute() share that path through prepare(), StatementUse and bind(), while
 * executeScript() bypasses the cache. The handle is opened without SQLite's own mutex, so callers
 * must keep it to one thread at a time.
 */
#include "data/database/internal/sqlite_connection.h"

#include "data/database/database_errors.h"

#include <sqlite3.h>

namespace tavrolo::database::internal {

namespace {
// Enough for the statements a table layer repeats; beyond it the cache starts over.
constexpr qsizetype maxCachedStatements = 128;

// Resets a cached statement when a use ends, also by an exception.
class StatementUse final
{
public:
    explicit StatementUse(sqlite3_stmt *statement)
        : m_statement(statement)
    {}

    ~StatementUse()
    {
        // A statement left unreset can hold its read transaction open. Reset keeps the bound
        // values, so they are cleared separately.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;

private:
    sqlite3_stmt *m_statement;
};

} // namespace

int bindValue(sqlite3_stmt *statement, int index, const SqlValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return sqlite3_bind_int64(statement, index, *integer);
    if (const auto *real = std::get_if<double>(&value))
        return sqlite3_bind_double(statement, index, *real);
    if (const auto *text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        // `utf8` dies when this function returns, so SQLITE_TRANSIENT makes SQLite take its own
        // copy. The explicit byte length keeps text with embedded zero characters whole.
        return sqlite3_bind_text64(statement,
                                   index,
                                   utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()),
                                   SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    return sqlite3_bind_null(statement, index);
}

SqlValue columnValue(sqlite3_stmt *statement, int index)
{
    // Columns count from 0 here, unlike parameters in bindValue(), which count from 1. The type is
    // read before any conversion, since SQLite leaves it undefined afterwards.
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_NULL:
        return {};
    default:
        break;
    }
    // The text call must come before the byte count, because it may convert the value and change
    // its length. Blobs also end up here and are read as UTF-8.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, index));
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &path, Access access)
{
    sqlite3 *db = nullptr;
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the detailed message, so the text
        // is copied out before the handle is closed.
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close_v2(db);
        throw DatabaseException(QStringLiteral("SqliteException(%1): %2").arg(code).arg(message),
                                code);
    }
    // Later errors carry the precise cause: a broken UNIQUE constraint reports 2067 instead of the
    // general 19.
    sqlite3_extended_result_codes(db, 1);
    // Another window or process writing at the same moment is waited for, not refused.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::~SqliteConnection()
{
    // Statements go first: with any left, sqlite3_close_v2 would only mark the handle for closing
    // and keep the file open.
    for (sqlite3_stmt *statement : std::as_const(m_cache))
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

void SqliteConnection::fail(int code) const
{
    // The message belongs to the latest call on the handle, so this must run before any other
    // SQLite call on it.
    throw DatabaseException(QStringLiteral("SqliteException(%1): %2")
                                .arg(code)
                                .arg(QString::fromUtf8(sqlite3_errmsg(m_db))),
                            code);
}

void SqliteConnection::executeScript(const QString &sql)
{
    char *error = nullptr;
    // Execution stops at the first failing statement; those before it stay applied unless a
    // surrounding transaction is rolled back.
    const int code = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (code == SQLITE_OK)
        return;
    const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(code));
    sqlite3_free(error);
    throw DatabaseException(QStringLiteral("SqliteException(%1): %2").arg(code).arg(message), code);
}

sqlite3_stmt *SqliteConnection::prepare(const QString &sql)
{
    if (sqlite3_stmt *cached = m_cache.value(sql))
        return cached;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int code = sqlite3_prepare_v3(m_db,
                                        utf8.constData(),
                                        static_cast<int>(utf8.size()),
                                        SQLITE_PREPARE_PERSISTENT,
                                        &statement,
                                        &tail);
    if (code != SQLITE_OK)
        fail(code);
    // One statement per call: text after the first statement would otherwise be ignored.
    if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(statement);
        throw DatabaseException(QStringLiteral("Only one SQL statement is allowed per call"),
                                SQLITE_MISUSE);
    }
    // SQLite reports success with a null statement for empty or comment-only text, so the result
    // code alone does not catch it.
    if (!statement)
        throw DatabaseException(QStringLiteral("The SQL text holds no statement"), SQLITE_MISUSE);
    // No statement is in use at this point, since callers prepare before they step and finish
    // within one call. With 128 cached, the next new text finalizes them all and the cache
    // restarts with one.
    if (m_cache.size() >= maxCachedStatements) {
        for (sqlite3_stmt *old : std::as_const(m_cache))
            sqlite3_finalize(old);
        m_cache.clear();
    }
    m_cache.insert(sql, statement);
    return statement;
}

void SqliteConnection::bind(sqlite3_stmt *statement, const std::vector<SqlValue> &args)
{
    // SQLite would treat a parameter left unbound as NULL without complaint, so a count mismatch
    // is refused up front.
    if (static_cast<int>(args.size()) != sqlite3_bind_parameter_count(statement)) {
        throw DatabaseException(QStringLiteral("%1 values given for %2 parameters")
                                    .arg(args.size())
                                    .arg(sqlite3_bind_parameter_count(statement)),
                                SQLITE_RANGE);
    }
    for (int i = 0; i < static_cast<int>(args.size()); ++i) {
        const int code = bindValue(statement, i + 1, args[static_cast<std::size_t>(i)]);
        if (code != SQLITE_OK)
            fail(code);
    }
}

ResultRows SqliteConnection::select(const QString &sql, const std::vector<SqlValue> &args)
{
    sqlite3_stmt *statement = prepare(sql);
    // Created before bind(), so a failed bind also leaves the cached statement clean for its next
    // use.
    StatementUse use(statement);
    bind(statement, args);
    // The first step may re-prepare the statement against a schema another connection changed,
    // so the column names are read after it, never before.
    int code = sqlite3_step(statement);
    const int count = sqlite3_column_count(statement);
    auto columns = std::make_shared<ResultColumns>();
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement, i));
        columns->names << name;
        // The first column of a label wins, as a result map keyed by label would keep it.
        if (!columns->indexOf.contains(name))
            columns->indexOf.insert(name, i);
    }
    // All rows share this one set of names. For labels id, name, id, `names` keeps three entries
    // while `indexOf` maps id to 0 and name to 1.
    std::shared_ptr<const ResultColumns> shared = std::move(columns);
    ResultRows rows;
    // The first step has already run, so its result is handled before stepping again. A query
    // without rows starts at SQLITE_DONE and returns an empty result.
    for (; code != SQLITE_DONE; code = sqlite3_step(statement)) {
        if (code != SQLITE_ROW)
            fail(code);
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            values.push_back(columnValue(statement, i));
        rows.emplace_back(shared, std::move(values));
    }
    return rows;
}

int SqliteConnection::execute(const QString &sql, const std::vector<SqlValue> &args)
{
    sqlite3_stmt *statement = prepare(sql);
    StatementUse use(statement);
    bind(statement, args);
    int code = SQLITE_ROW;
    // Rows the statement produces, as with a RETURNING clause, are stepped over and dropped so
    // that it runs to completion.
    while (code == SQLITE_ROW)
        code = sqlite3_step(statement);
    if (code != SQLITE_DONE)
        fail(code);
    // SQLite counts only INSERT, UPDATE and DELETE here; after any other statement the number is
    // still that of the last such change.
    return sqlite3_changes(m_db);
}

std::int64_t SqliteConnection::lastInsertRowId() const
{
    // An insert skipped by OR IGNORE does not change this value, so it can still name an earlier
    // row.
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace tavrolo::database::internal
