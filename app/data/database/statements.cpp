/*
 * Builds the text of INSERT, UPDATE, DELETE and SELECT statements together with the values to
 * bind. Values travel as ? placeholders, while table and column names are written into the text as
 * quoted identifiers. Each builder appends text and arguments in step, because the n-th argument
 * belongs to the n-th placeholder. Conditions and order terms arrive as finished SQL and are
 * inserted unchanged.
 */
#include "data/database/statements.h"

#include "data/database/schema_sql.h"

#include <QStringList>

namespace tavrolo::database {

namespace {
const char *insertVerb(InsertMode mode)
{
    switch (mode) {
    case InsertMode::InsertOrReplace:
        return "INSERT OR REPLACE";
    case InsertMode::InsertOrIgnore:
        return "INSERT OR IGNORE";
    case InsertMode::Replace:
        return "REPLACE";
    case InsertMode::InsertOrRollback:
        return "INSERT OR ROLLBACK";
    case InsertMode::InsertOrAbort:
        return "INSERT OR ABORT";
    case InsertMode::InsertOrFail:
        return "INSERT OR FAIL";
    // Plain Insert leaves the switch for the bare verb below, which names no conflict action.
    case InsertMode::Insert:
        break;
    }
    return "INSERT";
}

void appendWhere(Statement &statement, const Where &where)
{
    // An empty condition adds no WHERE, so an update or delete built with it covers every row of
    // the table.
    if (where.isEmpty())
        return;
    statement.sql += QStringLiteral(" WHERE ") + where.sql;
    statement.args.insert(statement.args.end(), where.args.begin(), where.args.end());
}

/// Appends the name as a quoted identifier, without the temporaries of quoteIdentifier: a
/// save's inserts build their statement text for every row.
void appendQuoted(QString &sql, const QString &name)
{
    sql += u'"';
    // A quote inside a name is doubled so that it does not end the identifier: a"b becomes "a""b".
    // The copy is made only for such names.
    if (name.contains(u'"')) {
        QString doubled = name;
        sql += doubled.replace(u'"', QStringLiteral("\"\""));
    } else {
        sql += name;
    }
    sql += u'"';
}

void appendAssignments(QString &sql, const ColumnMap &columns)
{
    bool first = true;
    for (const auto &[name, value] : columns) {
        if (!first)
            sql += QLatin1String(", ");
        first = false;
        appendQuoted(sql, name);
        sql += QLatin1String(" = ?");
    }
}

QString assignments(const ColumnMap &columns)
{
    QString sql;
    appendAssignments(sql, columns);
    return sql;
}
} // namespace

Statement insertStatement(const QString &table,
                          const ColumnMap &columns,
                          InsertMode mode,
                          const std::vector<QString> *conflictKey)
{
    Statement statement;
    QString &sql = statement.sql;
    // Reserves room for each name twice, in the column list and in the update assignments. A
    // two-letter name counts 2 * (2 + 8) = 20 characters, enough for its quotes, separators and
    // placeholders in both places. A low estimate would only cost a reallocation.
    qsizetype length = 64 + table.size();
    for (const auto &[name, value] : columns)
        length += 2 * (name.size() + 8);
    sql.reserve(length);
    sql += QLatin1String(insertVerb(mode));
    sql += QLatin1String(" INTO ");
    appendQuoted(sql, table);
    if (columns.empty()) {
        sql += QLatin1String(" DEFAULT VALUES");
        return statement;
    }
    statement.args.reserve(conflictKey ? 2 * columns.size() : columns.size());
    sql += QLatin1String(" (");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            sql += QLatin1String(", ");
        appendQuoted(sql, columns[i].first);
        statement.args.push_back(columns[i].second);
    }
    sql += QLatin1String(") VALUES (");
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += i > 0 ? QLatin1String(", ?") : QLatin1String("?");
    sql += u')';
    if (conflictKey) {
        sql += QLatin1String(" ON CONFLICT (");
        for (std::size_t i = 0; i < conflictKey->size(); ++i) {
            if (i > 0)
                sql += QLatin1String(", ");
            appendQuoted(sql, (*conflictKey)[i]);
        }
        sql += QLatin1String(") DO UPDATE SET ");
        appendAssignments(sql, columns);
        // The assignments have placeholders of their own, so the values are bound a second time in
        // the same order: columns a and b give the arguments a, b, a, b.
        for (const auto &[name, value] : columns)
            statement.args.push_back(value);
    }
    return statement;
}

Statement updateStatement(const QString &table, const ColumnMap &columns, const Where &where)
{
    Statement statement;
    statement.sql = QStringLiteral("UPDATE ") + quoteIdentifier(table) + QStringLiteral(" SET ")
                    + assignments(columns);
    // The SET values go in before appendWhere adds the condition's, matching the order of their
    // placeholders in the text.
    for (const auto &[name, value] : columns)
        statement.args.push_back(value);
    appendWhere(statement, where);
    return statement;
}

Statement deleteStatement(const QString &table, const Where &where)
{
    Statement statement;
    statement.sql = QStringLiteral("DELETE FROM ") + quoteIdentifier(table);
    appendWhere(statement, where);
    return statement;
}

Statement selectStatement(const QString &table, const Query &query)
{
    Statement statement;
    statement.sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(table);
    appendWhere(statement, query.where);
    if (!query.orderBy.empty()) {
        QStringList terms;
        for (const OrderTerm &term : query.orderBy)
            terms << term.sql;
        statement.sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    // SQLite accepts OFFSET only after a LIMIT, so an offset alone also writes one, with -1
    // meaning no limit. An offset of 20 without a limit binds -1, then 20.
    if (query.limit || query.offset) {
        statement.sql += QStringLiteral(" LIMIT ?");
        statement.args.emplace_back(query.limit.value_or(-1));
    }
    if (query.offset) {
        statement.sql += QStringLiteral(" OFFSET ?");
        statement.args.emplace_back(*query.offset);
    }
    return statement;
}

} // namespace tavrolo::database
