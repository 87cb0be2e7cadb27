#pragma once

#include "data/database/statements.h"
#include "data/database/table_updates.h"
#include "data/database/validation.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::database {

namespace internal {
class SqliteConnection;
}

/// The statements of one worker's connection, used on that worker's thread: inside a
/// transaction body, a read, or the schema set-up. Values are always bound.
class Session final
{
public:
    Session(internal::SqliteConnection &connection, bool isWriter);

    /// One statement; returns its rows.
    ResultRows select(const QString &sql, const std::vector<SqlValue> &args = {});
    /// One statement; returns the number of rows it changed.
    int execute(const QString &sql, const std::vector<SqlValue> &args = {});
    /// Several statements without parameters (schema text).
    void executeScript(const QString &sql);
    [[nodiscard]] std::int64_t lastInsertRowId() const;

    [[nodiscard]] bool isWriter() const { return m_isWriter; }

    /// Records a change for the notification that follows the commit.
    void notifyUpdate(const QString &table, UpdateKind kind);
    [[nodiscard]] TableUpdates takeUpdates();

    /// Validates and inserts a row or companion; returns the new row id.
    template<typename Insertable>
    std::int64_t insert(const Insertable &insertable, InsertMode mode = InsertMode::Insert)
    {
        return insertWith(insertable, mode, false);
    }

    /// Validates and inserts a row unless a constraint stops it (a stored row under its key, as
    /// a rule); true when it was inserted.
    template<TableRow Row>
    bool insertUnlessStopped(const Row &row)
    {
        using D = typename Row::Definition;
        const ColumnMap columns = toColumns(row, true);
        throwIfInvalid(validateColumns<D>(columns, true), [&] { return toString(row); });
        return run(insertStatement(tableNameOf<D>(), columns, InsertMode::InsertOrIgnore),
                   tableNameOf<D>(),
                   UpdateKind::Insert)
               > 0;
    }

    /// Insert, or on a primary-key conflict set every written column again.
    template<typename Insertable>
    std::int64_t upsert(const Insertable &insertable)
    {
        return insertWith(insertable, InsertMode::Insert, true);
    }

    /// Writes the present values of `companion` to the rows `where` selects; an all-absent
    /// companion runs nothing and changes 0 rows.
    template<TableDefinition D>
    int update(const Companion<D> &companion, const Where &where)
    {
        const ColumnMap columns = toColumns(companion);
        throwIfInvalid(validateColumns<D>(columns, false), [&] { return toString(companion); });
        if (columns.empty())
            return 0;
        return run(updateStatement(tableNameOf<D>(), columns, where),
                   tableNameOf<D>(),
                   UpdateKind::Update);
    }

    /// Sets every non-key column of the stored row with the same primary key (NULLs
    /// included), except the `kept` ones; true when a row changed.
    template<TableRow Row>
    bool replace(const Row &row, std::span<const char *const> kept = {})
    {
        using D = typename Row::Definition;
        throwIfInvalid(validateIntegrity(row, true), [&] { return toString(row); });
        ColumnMap values;
        Where key;
        const auto keyNames = keyColumnNames<D>(D::primaryKey);
        const auto isKept = [kept](const QString &name) {
            return std::any_of(kept.begin(), kept.end(), [&name](const char *column) {
                return name == QLatin1String(column);
            });
        };
        for (auto &[name, value] : toColumns(row, false)) {
            if (std::find(keyNames.begin(), keyNames.end(), name) == keyNames.end()) {
                if (!isKept(name))
                    values.emplace_back(name, value);
                continue;
            }
            key.sql += (key.sql.isEmpty() ? QString() : QStringLiteral(" AND "))
                       + quoteIdentifier(name) + QStringLiteral(" = ?");
            key.args.push_back(value);
        }
        if (values.empty())
            return false;
        return run(updateStatement(tableNameOf<D>(), values, key),
                   tableNameOf<D>(),
                   UpdateKind::Update)
               > 0;
    }

    template<TableDefinition D>
    int deleteWhere(const Where &where)
    {
        return run(deleteStatement(tableNameOf<D>(), where), tableNameOf<D>(), UpdateKind::Delete);
    }

    template<TableDefinition D>
    std::vector<typename D::Row> selectRows(const Query &query = {})
    {
        const Statement statement = selectStatement(tableNameOf<D>(), query);
        std::vector<typename D::Row> rows;
        for (const ResultRow &row : select(statement.sql, statement.args))
            rows.push_back(mapRow<D>(row));
        return rows;
    }

    template<TableDefinition D>
    std::optional<typename D::Row> selectFirst(Query query = {})
    {
        query.limit = 1;
        auto rows = selectRows<D>(query);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }

private:
    template<TableDefinition D>
    static QString tableNameOf()
    {
        return QString::fromLatin1(D::tableName);
    }

    template<TableRow Row>
    std::int64_t insertWith(const Row &row, InsertMode mode, bool upsert)
    {
        using D = typename Row::Definition;
        const ColumnMap columns = toColumns(row, true);
        throwIfInvalid(validateColumns<D>(columns, true), [&] { return toString(row); });
        return insertColumns<D>(columns, mode, upsert);
    }

    template<TableDefinition D>
    std::int64_t insertWith(const Companion<D> &companion, InsertMode mode, bool upsert)
    {
        const ColumnMap columns = toColumns(companion);
        throwIfInvalid(validateColumns<D>(columns, true), [&] { return toString(companion); });
        return insertColumns<D>(columns, mode, upsert);
    }

    template<TableDefinition D>
    std::int64_t insertColumns(const ColumnMap &columns, InsertMode mode, bool upsert)
    {
        const auto key = keyColumnNames<D>(D::primaryKey);
        run(insertStatement(tableNameOf<D>(), columns, mode, upsert ? &key : nullptr),
            tableNameOf<D>(),
            UpdateKind::Insert);
        return lastInsertRowId();
    }

    int run(const Statement &statement, const QString &table, UpdateKind kind);

    internal::SqliteConnection &m_connection;
    bool m_isWriter;
    TableUpdates m_updates;
};

/// Rolls back an open transaction of the session's connection, if any; SQLite may have rolled
/// back already (a failed COMMIT, SQLITE_FULL). Work run outside our own transactions must not
/// leave one open behind it.
void rollbackQuietly(Session &session);

} // namespace tavrolo::database
