/*
 * Passes a session's SQL to its SQLite connection and gathers the table changes to be announced.
 * The writing templates of the header go through run, which records their changes, and takeUpdates
 * hands the list over. Direct calls of execute and executeScript record nothing, so a caller that
 * wants them announced must use notifyUpdate.
 */
#include "data/database/session.h"

#include "data/database/internal/sqlite_connection.h"

namespace tavrolo::database {

Session::Session(internal::SqliteConnection &connection, bool isWriter)
    : m_connection(connection)
    , m_isWriter(isWriter)
{}

ResultRows Session::select(const QString &sql, const std::vector<SqlValue> &args)
{
    return m_connection.select(sql, args);
}

int Session::execute(const QString &sql, const std::vector<SqlValue> &args)
{
    return m_connection.execute(sql, args);
}

void Session::executeScript(const QString &sql)
{
    m_connection.executeScript(sql);
}

std::int64_t Session::lastInsertRowId() const
{
    return m_connection.lastInsertRowId();
}

void Session::notifyUpdate(const QString &table, UpdateKind kind)
{
    addTableUpdate(m_updates, {table, kind});
}

TableUpdates Session::takeUpdates()
{
    // The exchange leaves an empty list, so no change is handed out twice.
    return std::exchange(m_updates, {});
}

int Session::run(const Statement &statement, const QString &table, UpdateKind kind)
{
    const int changes = m_connection.execute(statement.sql, statement.args);
    // An ignored insert or an update matching no row changes 0 rows and announces nothing.
    if (changes > 0)
        notifyUpdate(table, kind);
    return changes;
}

void rollbackQuietly(Session &session)
{
    try {
        session.executeScript(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseException &) {
        // Nothing was open, or SQLite rolled back already.
    }
}

} // namespace tavrolo::database
