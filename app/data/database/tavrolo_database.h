#pragma once

#include "data/database/session.h"
#include "data/database/table.h"
#include "data/database/table_updates.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;

namespace tavrolo::database {

namespace internal {
class ConnectionPool;
}

/// How the schema of the file is brought to the current version on opening, on the writer.
struct MigrationStrategy
{
    /// A new file: creates every table and index of the current schema.
    std::function<void(Session &)> onCreate;
    /// A file at an older stored version.
    std::function<void(Session &, int from, int to)> onUpgrade;
    /// After creation or upgrade, on every opening, with the version the file had before
    /// (none for a new file).
    std::function<void(Session &, std::optional<int> earlierVersion)> beforeOpen;
};

struct DatabaseOptions
{
    /// Empty members keep TavroloDatabase::defaultMigration().
    MigrationStrategy migration;
    /// Runs on every new handle after the connection settings (extra SQL functions).
    std::function<void(sqlite3 *)> onConnectionOpened;
};

namespace detail {
// The future only signals completion: the value is moved out of `value` by the waiting caller,
// as a QFuture hands its result out by copy (a whole result set copied on the GUI thread).
template<typename T>
struct PendingResult
{
    QPromise<void> promise;
    std::optional<T> value;

    PendingResult() { promise.start(); }

    template<typename Fn>
    void run(Fn &body, Session &session)
    {
        value.emplace(body(session));
    }

    void succeed() { promise.finish(); }

    T take()
    {
        T result = std::move(*value);
        value.reset();
        return result;
    }

    void fail(const std::exception_ptr &error)
    {
        promise.setException(error);
        promise.finish();
    }
};

template<>
struct PendingResult<void>
{
    QPromise<void> promise;

    PendingResult() { promise.start(); }

    template<typename Fn>
    void run(Fn &body, Session &session)
    {
        body(session);
    }

    void succeed() { promise.finish(); }

    void fail(const std::exception_ptr &error)
    {
        promise.setException(error);
        promise.finish();
    }
};
} // namespace detail

/// The relational database "tavrolo.sqlite" in the application folder. Made without touching
/// any file; the first operation opens it. Every call returns a Task that completes on the
/// calling (GUI) thread. Writes, transactions and hand-written statements run on one writer
/// thread; selects on four reader threads, each thread with its own SQLite handle.
class TavroloDatabase final : public QObject
{
    Q_OBJECT

public:
    static constexpr int schemaVersion = 45;

    explicit TavroloDatabase(DatabaseOptions options = {}, QObject *parent = nullptr);
    ~TavroloDatabase() override;

    /// "tavrolo.sqlite" with the storage prefix.
    [[nodiscard]] static QString databaseFileName();
    /// The file in the application folder.
    [[nodiscard]] static QString databaseFilePath();
    /// The connection settings every handle gets; throws DatabaseException.
    static void applyConnectionPragmas(sqlite3 *handle);
    /// Creates the current schema on a new file and upgrades files from version 4 on.
    [[nodiscard]] static MigrationStrategy defaultMigration();

    /// Runs body(Session &) on the writer as one transaction: committed when it returns,
    /// rolled back when it throws. Only copied values may cross into the body.
    template<typename Fn>
    auto transaction(Fn body) -> QCoro::Task<std::invoke_result_t<Fn &, Session &>>
    {
        return runOn(Route::WriterTransaction, std::move(body));
    }

    /// Runs body(Session &) on a reader (selects only).
    template<typename Fn>
    auto read(Fn body) -> QCoro::Task<std::invoke_result_t<Fn &, Session &>>
    {
        return runOn(Route::Reader, std::move(body));
    }

    /// Validates and inserts a row or companion; completes with the new row id.
    template<typename Insertable>
    QCoro::Task<std::int64_t> insert(Insertable insertable, InsertMode mode = InsertMode::Insert)
    {
        return runOn(Route::WriterTransaction,
                     InsertCall<Insertable>{std::move(insertable), mode, false});
    }

    template<typename Insertable>
    QCoro::Task<std::int64_t> upsert(Insertable insertable)
    {
        return runOn(Route::WriterTransaction,
                     InsertCall<Insertable>{std::move(insertable), InsertMode::Insert, true});
    }

    template<TableDefinition D>
    QCoro::Task<int> update(Companion<D> companion, Where where)
    {
        return runOn(Route::WriterTransaction,
                     UpdateCall<D>{std::move(companion), std::move(where)});
    }

    template<TableRow Row>
    QCoro::Task<bool> replace(Row row)
    {
        return runOn(Route::WriterTransaction, ReplaceCall<Row>{std::move(row)});
    }

    template<TableDefinition D>
    QCoro::Task<int> deleteWhere(Table<D>, Where where)
    {
        return runOn(Route::WriterTransaction, DeleteCall<D>{std::move(where)});
    }

    template<TableDefinition D>
    QCoro::Task<std::vector<typename D::Row>> select(Table<D>, Query query = {})
    {
        return runOn(Route::Reader, SelectCall<D>{std::move(query)});
    }

    template<TableDefinition D>
    QCoro::Task<std::optional<typename D::Row>> selectFirst(Table<D>, Query query = {})
    {
        return runOn(Route::Reader, SelectFirstCall<D>{std::move(query)});
    }

    /// Hand-written select; one containing "RETURNING" runs on the writer and reports
    /// `updates` after its commit.
    QCoro::Task<ResultRows>
    customSelect(QString sql, std::vector<SqlValue> args = {}, TableUpdates updates = {});
    /// Hand-written statement on the writer, outside any transaction of ours; reports
    /// `updates` when it succeeds. Returns the number of changed rows.
    QCoro::Task<int>
    customStatement(QString sql, std::vector<SqlValue> args = {}, TableUpdates updates = {});

    /// The file's data version, read on a connection of its own that runs nothing else: it
    /// changes after every commit of any other connection to the file (this object's writer,
    /// another object's, another process's, SQL run on the file directly), and only then or
    /// when the file's write-ahead log is moved. A value computed from a read that began after
    /// the version was read is current as long as a later read gives the same version.
    QCoro::Task<std::int64_t> dataVersion();

    /// Moves the write-ahead log into the file and empties it, on the writer (the readers are
    /// read-only). False when another connection's reader kept it from finishing.
    QCoro::Task<bool> checkpoint();

    /// Opens the file and runs a first query on a reader. A file that is empty, is no
    /// database or is damaged where SQLite looks on opening (header, page count, schema) fails
    /// with DatabaseUnavailableError; the file is then left untouched and every later call
    /// fails with the same error.
    QCoro::Task<void> openAndCheck();

    /// Emits tablesUpdated (GUI thread).
    void notifyUpdates(const TableUpdates &updates);

    /// Lets queued work finish and closes every handle. Later calls fail.
    void close();

    [[nodiscard]] bool isClosed() const { return m_closed; }

signals:
    /// After each committed write: the tables it changed, each once.
    void tablesUpdated(const tavrolo::database::TableUpdates &updates);

private:
    enum class Route { Reader, Version, WriterTransaction, WriterPlain };

    template<typename Insertable>
    struct InsertCall
    {
        Insertable insertable;
        InsertMode mode;
        bool upsert;

        std::int64_t operator()(Session &session) const
        {
            return upsert ? session.upsert(insertable) : session.insert(insertable, mode);
        }
    };

    template<TableDefinition D>
    struct UpdateCall
    {
        Companion<D> companion;
        Where where;

        int operator()(Session &session) const { return session.update(companion, where); }
    };

    template<TableRow Row>
    struct ReplaceCall
    {
        Row row;

        bool operator()(Session &session) const { return session.replace(row); }
    };

    template<TableDefinition D>
    struct DeleteCall
    {
        Where where;

        int operator()(Session &session) const { return session.deleteWhere<D>(where); }
    };

    template<TableDefinition D>
    struct SelectCall
    {
        Query query;

        std::vector<typename D::Row> operator()(Session &session) const
        {
            return session.selectRows<D>(query);
        }
    };

    template<TableDefinition D>
    struct SelectFirstCall
    {
        Query query;

        std::optional<typename D::Row> operator()(Session &session) const
        {
            return session.selectFirst<D>(query);
        }
    };

    template<typename T>
    struct CustomCall
    {
        QString sql;
        std::vector<SqlValue> args;
        TableUpdates updates;

        T operator()(Session &session) const
        {
            T result;
            if constexpr (std::is_same_v<T, int>)
                result = session.execute(sql, args);
            else
                result = session.select(sql, args);
            if (session.isWriter()) {
                for (const TableUpdate &update : updates)
                    session.notifyUpdate(update.table, update.kind);
            }
            return result;
        }
    };

    // Only this wrapping depends on the body's type; the coroutine that waits is made once per
    // result type.
    template<typename Fn>
    auto runOn(Route route, Fn body) -> QCoro::Task<std::invoke_result_t<Fn &, Session &>>
    {
        using T = std::invoke_result_t<Fn &, Session &>;
        auto pending = std::make_shared<detail::PendingResult<T>>();
        std::function<void(Session &)> run = [pending,
                                              body = std::move(body)](Session &session) mutable {
            pending->run(body, session);
        };
        return awaitResult<T>(route, std::move(pending), std::move(run));
    }

    /// Queues `run` and completes with what it left in `pending`. A refused submit (closed,
    /// failed opening) fails the returned task rather than throwing from the call.
    template<typename T>
    QCoro::Task<T> awaitResult(Route route,
                               std::shared_ptr<detail::PendingResult<T>> pending,
                               std::function<void(Session &)> run)
    {
        QFuture<void> future = pending->promise.future();
        submit(
            route,
            std::move(run),
            [pending] { pending->succeed(); },
            [pending](const std::exception_ptr &error) { pending->fail(error); });
        co_await future; // rethrows the body's failure
        if constexpr (std::is_void_v<T>)
            co_return;
        else
            co_return pending->take();
    }

    /// Opens on first use and queues the work; throws when closed or when opening failed.
    void submit(Route route,
                std::function<void(Session &)> run,
                std::function<void()> succeed,
                std::function<void(const std::exception_ptr &)> fail);
    void ensureOpen();

    DatabaseOptions m_options;
    MigrationStrategy m_migration;
    std::unique_ptr<internal::ConnectionPool> m_pool;
    std::exception_ptr m_openError;
    bool m_closed = false;
};

} // namespace tavrolo::database
