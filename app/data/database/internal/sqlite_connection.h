#pragma once

#include "data/database/sql_value.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tavrolo::database::internal {

/// One SQLite handle with a small cache of prepared statements. Used by one thread at a time.
class SqliteConnection final
{
public:
    enum class Access { ReadWrite, ReadOnly };

    /// How long a statement waits for another connection's lock before it fails as busy.
    static constexpr int busyTimeoutMs = 5000;

    /// Opens (read, write, create; or read only) with the busy timeout, or throws
    /// DatabaseException.
    static std::unique_ptr<SqliteConnection> open(const QString &path,
                                                  Access access = Access::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    /// Statements without parameters, separated by semicolons.
    void executeScript(const QString &sql);
    ResultRows select(const QString &sql, const std::vector<SqlValue> &args);
    /// Returns the number of changed rows.
    int execute(const QString &sql, const std::vector<SqlValue> &args);
    [[nodiscard]] std::int64_t lastInsertRowId() const;

    [[nodiscard]] sqlite3 *handle() const { return m_db; }

private:
    explicit SqliteConnection(sqlite3 *db)
        : m_db(db)
    {}

    sqlite3_stmt *prepare(const QString &sql);
    void bind(sqlite3_stmt *statement, const std::vector<SqlValue> &args);
    [[noreturn]] void fail(int code) const;

    sqlite3 *m_db;
    QHash<QString, sqlite3_stmt *> m_cache;
};

/// Binds a value to the statement's parameter at `index` (from 1); returns SQLite's result code.
int bindValue(sqlite3_stmt *statement, int index, const SqlValue &value);

/// A result column's value: an integer, a real or null as such, anything else as its text.
[[nodiscard]] SqlValue columnValue(sqlite3_stmt *statement, int index);

} // namespace tavrolo::database::internal
