/*
 * Runs SQL text handed in by a caller on one SQLite handle that a single worker thread owns and
 * uses. The first select() creates that worker; its opener opens the file and puts the handle
 * through lockDown() before storing it for the jobs. Each select() then posts a job in which
 * runReadOnly() prepares, binds and steps the statement under the limits. The outcome travels back
 * in a shared Pending: the job fills in rows or an error, finishing the promise wakes the
 * coroutine, and only then does the coroutine read them.
 */
#include "data/database/read_only_query.h"

#include "data/database/internal/connection_worker.h"
#include "data/database/internal/sqlite_connection.h"
#include "data/database/tavrolo_database.h"

#include <QPromise>
#include <QSet>
#include <qcoro/qcorofuture.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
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

// SQLite calls this while it compiles a statement, once for each action the statement needs. A
// denial makes the prepare call fail with SQLITE_AUTH, which prepareReadOnly() turns into
// ReadOnlyQueryRefused, so a denied statement never starts to run.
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
    // Listing what may pass, not what may not, means that writes, ATTACH, transaction control and
    // action codes added by later SQLite releases are denied without being named here.
    default:
        return SQLITE_DENY;
    }
}

// Switches an option on; the 1 is the new value. `name` serves only the error text.
void configure(sqlite3 *db, const char *name, int option)
{
    if (sqlite3_db_config(db, option, 1, nullptr) != SQLITE_OK)
        throw DatabaseException(
            QStringLiteral("could not set %1 on the query handle").arg(QString::fromUtf8(name)));
}

// SQLite's printf repeats "%.*c" once per unit of its precision even after the result has
// passed the length limit, so printf('%.*c', 999999999, 'x') spins for seconds inside one
// call, where the time limit cannot stop it. On the query handle printf and format first refuse
// a width or precision past the limit, then run SQLite's own printf on a private in-memory
// handle with the same limit.
class GuardedPrintf final
{
public:
    explicit GuardedPrintf(int valueBytesLimit)
        : m_limit(valueBytesLimit)
    {}

    // The statements go first: sqlite3_close() refuses to close a handle that still has
    // unfinalized statements. If no call ever got as far as opening m_db, both steps have nothing
    // to do.
    ~GuardedPrintf()
    {
        for (auto &[arity, statement] : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }

    // A copy would finalize the same statements and close the same handle a second time.
    GuardedPrintf(const GuardedPrintf &) = delete;
    GuardedPrintf &operator=(const GuardedPrintf &) = delete;

    static void call(sqlite3_context *context, int argc, sqlite3_value **argv)
    {
        static_cast<GuardedPrintf *>(sqlite3_user_data(context))->run(context, argc, argv);
    }

    // SQLite calls this when the function is replaced or its handle closes, and also when the
    // registration itself fails, so guardPrintf() must not delete the object on its error path.
    static void release(void *guard) { delete static_cast<GuardedPrintf *>(guard); }

private:
    void run(sqlite3_context *context, int argc, sqlite3_value **argv)
    {
        // The count is tested first because asksTooMuch() reads argv[0], which a call without
        // arguments does not have.
        if (argc > 0 && asksTooMuch(argc, argv)) {
            sqlite3_result_error_toobig(context);
            return;
        }
        sqlite3_stmt *statement = statementFor(argc);
        if (!statement) {
            sqlite3_result_error(context, "printf is not available", -1);
            return;
        }
        for (int i = 0; i < argc; ++i)
            sqlite3_bind_value(statement, i + 1, argv[i]);
        // The column value lives only until the statement is stepped or reset, so the result is
        // handed to the context before the reset below. The same goes for the error message.
        const int code = sqlite3_step(statement);
        if (code == SQLITE_ROW)
            sqlite3_result_value(context, sqlite3_column_value(statement, 0));
        else if (code == SQLITE_TOOBIG)
            sqlite3_result_error_toobig(context);
        else
            sqlite3_result_error(context, sqlite3_errmsg(m_db), -1);
        // The statement stays cached for the next call with as many arguments. SQLite refuses to
        // bind to a statement that has been stepped and not reset, and clearing the bindings lets
        // go of this call's values.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    // A width or precision in the format past the limit, or, when one is given as "*", any
    // number among the arguments past it.
    bool asksTooMuch(int argc, sqlite3_value **argv) const
    {
        const auto *format = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        // A NULL format holds no width to check and is left to SQLite's own printf.
        if (!format)
            return false;
        bool starred = false;
        // With a limit of 1048576, "%.2000000c" has an empty width, so the first pass stops at the
        // dot; the second reads the precision, which is held at 1048577, and the call is refused.
        for (const char *at = format; *at != '\0'; ++at) {
            if (*at != '%')
                continue;
            ++at;
            // "%%" prints a percent sign and takes no width; the loop's own step moves past the
            // second one.
            if (*at == '%')
                continue;
            // std::strchr() also finds the terminating zero, so the end of the text has to be
            // tested first or the scan would run beyond it.
            while (*at != '\0' && std::strchr("-+ #0!,", *at) != nullptr)
                ++at;
            for (int field = 0; field < 2; ++field) {
                if (*at == '*') {
                    starred = true;
                    ++at;
                }
                long long number = 0;
                while (*at >= '0' && *at <= '9') {
                    // Holding the number at one past the limit keeps a long run of digits from
                    // overflowing, and it still compares as too large.
                    number = std::min<long long>(number * 10 + (*at - '0'), m_limit + 1LL);
                    ++at;
                }
                if (number > m_limit)
                    return true;
                // The first pass reads the width and the second the precision, which exists only
                // after a dot.
                if (field == 0 && *at != '.')
                    break;
                if (field == 0)
                    ++at;
            }
            // A format may end inside a specifier, as in "50%". Without this break the loop's step
            // would move past the terminator.
            if (*at == '\0')
                break;
        }
        // The scan does not track which argument a star takes, so it looks at all of them: '%*d'
        // with 5 and 2000000 is refused although the width is 5. The absolute value counts because
        // a negative width means left-aligned, with the same padding.
        for (int i = 1; starred && i < argc; ++i) {
            const int type = sqlite3_value_type(argv[i]);
            if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                && std::abs(sqlite3_value_double(argv[i])) > m_limit)
                return true;
        }
        return false;
    }

    // Returns the cached statement for this number of arguments, or makes it; two arguments give
    // "SELECT printf(?1,?2)". The guard is registered on the query handle only, so printf here is
    // the built-in one and does not call back into run(). Null makes run() report an error.
    sqlite3_stmt *statementFor(int argc)
    {
        if (const auto found = m_statements.find(argc); found != m_statements.end())
            return found->second;
        if (!m_db) {
            if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                return nullptr;
            // Limits belong to a handle, so the private one needs its own; a result that grows
            // past it comes back to run() as SQLITE_TOOBIG.
            sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_limit);
        }
        QByteArray sql = "SELECT printf(";
        for (int i = 1; i <= argc; ++i)
            sql += (i > 1 ? ",?" : "?") + QByteArray::number(i);
        sql += ')';
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return nullptr;
        m_statements.emplace(argc, statement);
        return statement;
    }

    int m_limit;
    sqlite3 *m_db = nullptr;
    std::map<int, sqlite3_stmt *> m_statements;
};

// Replaces the built-ins under both names, for any number of arguments (-1). Each name gets its
// own object because SQLite releases each registration separately; a shared one would be deleted
// twice. SQLITE_INNOCUOUS keeps the functions usable inside views once lockDown() has turned the
// trusted schema off.
void guardPrintf(sqlite3 *db, int valueBytesLimit)
{
    for (const char *name : {"printf", "format"}) {
        if (sqlite3_create_function_v2(db,
                                       name,
                                       -1,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                       new GuardedPrintf(valueBytesLimit),
                                       &GuardedPrintf::call,
                                       nullptr,
                                       nullptr,
                                       &GuardedPrintf::release)
            != SQLITE_OK)
            throw DatabaseException(QStringLiteral("could not guard printf on the query handle"));
    }
}

void lockDown(sqlite3 *db, const ReadOnlyQueryLimits &limits)
{
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limits.valueBytesLimit);
    guardPrintf(db, limits.valueBytesLimit);
    configure(db, "defensive mode", SQLITE_DBCONFIG_DEFENSIVE);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Views and other schema expressions can then call only functions that are marked innocuous.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    if (sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseException(QStringLiteral("could not make the query handle read-only"));
    sqlite3_set_authorizer(db, &authorize, nullptr);
}

// The message is the one of the latest call on the handle, so this has to run before any other
// call on `db` replaces it.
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

    // Finalizing null does nothing, so this also covers a prepare that failed or found no
    // statement.
    ~PreparedQuery() { sqlite3_finalize(handle); }
};

/// True when the text after the first statement holds another one (blanks and comments alone
/// are no statement).
bool holdsAnotherStatement(sqlite3 *db, const char *tail)
{
    PreparedQuery next;
    const int code = sqlite3_prepare_v3(db, tail, -1, 0, &next.handle, nullptr);
    // Blanks and comments compile without error to a null statement, so "SELECT 1; -- done" gives
    // false and "SELECT 1; SELECT 2" gives true. A tail that does not compile counts as another
    // statement.
    return code != SQLITE_OK || next.handle != nullptr;
}

void prepareReadOnly(sqlite3 *db, const QByteArray &sql, PreparedQuery &statement)
{
    const char *tail = nullptr;
    const int code = sqlite3_prepare_v3(
        db, sql.constData(), static_cast<int>(sql.size()), 0, &statement.handle, &tail);
    // Extended result codes keep the primary code in their low byte.
    if ((code & 0xff) == SQLITE_AUTH)
        throw ReadOnlyQueryRefused(refusedStatement);
    if (code != SQLITE_OK)
        failQuery(db, code);
    // Text without any statement compiles to null and is refused as well. sqlite3_stmt_readonly()
    // alone would not do, since it is also true for statements such as COMMIT; those are stopped
    // by the authorizer.
    if (!statement.handle || !sqlite3_stmt_readonly(statement.handle)
        || (tail && holdsAnotherStatement(db, tail)))
        throw ReadOnlyQueryRefused(refusedStatement);
}

void bindQueryValues(sqlite3 *db, sqlite3_stmt *statement, const std::vector<SqlValue> &args)
{
    // SQLite numbers parameters from 1, so args[0] goes to ?1. A parameter left without a value
    // reads as NULL.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const int code = internal::bindValue(statement, static_cast<int>(i) + 1, args[i]);
        if (code != SQLITE_OK)
            failQuery(db, code);
    }
}

// About the bytes a cell takes in the result as its reader gets it: its value and its name.
std::size_t cellBytes(sqlite3_stmt *statement, int index, const QString &name)
{
    // Text "abc" in a column "id" counts 2 + 4 + 3 = 9, an integer there 2 + 4 + 20 = 26. A blob
    // counts a flat 24 whatever its size, because queryCellOf() replaces it with a short text.
    std::size_t bytes = static_cast<std::size_t>(name.size()) + 4;
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_TEXT:
        return bytes + static_cast<std::size_t>(sqlite3_column_bytes(statement, index));
    case SQLITE_BLOB:
        return bytes + 24;
    default:
        return bytes + 20;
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

// A non-zero return makes the running sqlite3_step() end with SQLITE_INTERRUPT. The steady clock
// keeps changes to the system time from moving the limit.
int pastDeadline(void *deadline)
{
    return Clock::now() >= static_cast<Deadline *>(deadline)->end ? 1 : 0;
}

ReadOnlyQueryResult runReadOnly(sqlite3 *db,
                                const QString &sql,
                                const std::vector<SqlValue> &args,
                                const ReadOnlyQueryLimits &limits)
{
    PreparedQuery statement;
    prepareReadOnly(db, sql.toUtf8(), statement);
    bindQueryValues(db, statement.handle, args);
    // All rows of the result share this one list of names.
    auto columns = std::make_shared<ResultColumns>();
    const int columnCount = sqlite3_column_count(statement.handle);
    for (int i = 0; i < columnCount; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement.handle, i));
        columns->indexOf.insert(name, i);
        columns->names << name;
    }
    // The time starts here, after preparing and binding. SQLite asks the handler about every 1000
    // virtual machine instructions, so one long call inside a single instruction is not
    // interrupted.
    Deadline deadline{Clock::now() + limits.timeLimit};
    sqlite3_progress_handler(db, 1000, &pastDeadline, &deadline);

    // Declared after `deadline` and so destroyed before it: on return or throw the handler is gone
    // before the object it points to. The handle outlives this query and would otherwise keep a
    // dangling pointer.
    struct ProgressOff
    {
        sqlite3 *db;

        ~ProgressOff() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } progressOff{db};

    ReadOnlyQueryResult result;
    std::size_t resultBytes = 0;
    while (true) {
        const int code = sqlite3_step(statement.handle);
        if (code == SQLITE_DONE)
            return result;
        if (code == SQLITE_INTERRUPT)
            throw DatabaseException(
                QStringLiteral("The query ran longer than %1 ms and was stopped")
                    .arg(limits.timeLimit.count()),
                code);
        if (code == SQLITE_TOOBIG)
            throw DatabaseException(
                QStringLiteral("A value of the query would be longer than %1 bytes, the most one "
                               "value may have; select a part of it (substr) or its length")
                    .arg(limits.valueBytesLimit),
                code);
        if (code != SQLITE_ROW)
            failQuery(db, code);
        // Tested only once a further row has arrived, so a result of exactly rowLimit rows
        // succeeds and the next row makes it fail.
        if (result.rows.size() == limits.rowLimit)
            throw DatabaseException(
                QStringLiteral("The query returned more than %1 rows; narrow it or add a LIMIT")
                    .arg(limits.rowLimit));
        // Measured before anything is copied: a row past the limit is never taken in.
        std::size_t rowBytes = 0;
        for (int i = 0; i < columnCount; ++i)
            rowBytes += cellBytes(statement.handle, i, columns->names[i]);
        // The row that would cross the limit is left out whole, and a sum equal to the limit still
        // fits. If the first row is already too large, the result is empty and marked as cut.
        if (resultBytes + rowBytes > limits.resultBytesLimit) {
            result.cut = true;
            return result;
        }
        resultBytes += rowBytes;
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(columnCount));
        for (int i = 0; i < columnCount; ++i)
            values.push_back(queryCellOf(statement.handle, i));
        result.rows.emplace_back(columns, std::move(values));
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
    // There is no worker to stop if select() was never called.
    if (m_worker && m_worker->thread)
        m_worker->thread->stop();
}

QCoro::Task<ReadOnlyQueryResult> ReadOnlyQueryConnection::select(QString sql,
                                                                 std::vector<SqlValue> args)
{
    // Nothing locks m_worker, so select() and the destructor belong on the same thread.
    if (!m_worker) {
        m_worker = std::make_shared<Worker>();
        const QString path = m_path.isEmpty() ? TavroloDatabase::databaseFilePath() : m_path;
        // The opener holds a plain pointer: the Worker owns the thread, and a shared pointer kept
        // in there could keep the Worker alive through itself.
        m_worker->thread = std::make_unique<internal::ConnectionWorker>(
            false, [worker = m_worker.get(), path, limits = m_limits] {
                auto connection = internal::SqliteConnection::open(
                    path, internal::SqliteConnection::Access::ReadOnly);
                // The handle is published only after the lockdown; if that throws, worker->handle
                // stays null.
                lockDown(connection->handle(), limits);
                worker->handle = connection->handle();
                return connection;
            });
    }

    // Shared by the coroutine and the job's callbacks. The worker's side writes `rows` or `error`
    // before the promise finishes, and the coroutine reads them afterwards, so they need no lock.
    struct Pending
    {
        QPromise<void> promise;
        std::optional<ReadOnlyQueryResult> rows;
        std::exception_ptr error;
    };

    auto pending = std::make_shared<Pending>();
    pending->promise.start();
    QFuture<void> future = pending->promise.future();
    internal::Job job;
    // The job owns copies of what it needs and shares the Worker, so these stay valid even if the
    // connection object goes away first. It works on the raw locked-down handle, not on the
    // Session it is given.
    job.run = [pending, worker = m_worker, sql, args, limits = m_limits](Session &) {
        pending->rows = runReadOnly(worker->handle, sql, args, limits);
    };
    job.fail = [pending](std::exception_ptr error) { pending->error = std::move(error); };
    job.finished = [pending] { pending->promise.finish(); };
    m_worker->thread->post(std::move(job));
    co_await future;
    // The error is looked at first, because after a failure `rows` is empty and must not be
    // dereferenced.
    if (pending->error)
        std::rethrow_exception(pending->error);
    co_return std::move(*pending->rows);
}

} // namespace tavrolo::database
