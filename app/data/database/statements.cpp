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
    case InsertMode::Insert:
        break;
    }
    return "INSERT";
}

void appendWhere(Statement &statement, const Where &where)
{
    if (where.isEmpty())
        return;
    statement.sql += QStringLiteral(" WHERE ") + where.sql;
    statement.args.insert(statement.args.end(), where.args.begin(), where.args.end());
}

QString assignments(const ColumnMap &columns)
{
    QStringList sets;
    for (const auto &[name, value] : columns)
        sets << quoteIdentifier(name) + QStringLiteral(" = ?");
    return sets.join(QStringLiteral(", "));
}
} // namespace

Statement insertStatement(const QString &table,
                          const ColumnMap &columns,
                          InsertMode mode,
                          const std::vector<QString> *conflictKey)
{
    Statement statement;
    statement.sql =
        QLatin1String(insertVerb(mode)) + QStringLiteral(" INTO ") + quoteIdentifier(table);
    if (columns.empty()) {
        statement.sql += QStringLiteral(" DEFAULT VALUES");
        return statement;
    }
    QStringList names;
    QStringList marks;
    for (const auto &[name, value] : columns) {
        names << quoteIdentifier(name);
        marks << QStringLiteral("?");
        statement.args.push_back(value);
    }
    statement.sql += QStringLiteral(" (") + names.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
    if (conflictKey) {
        QStringList key;
        for (const QString &name : *conflictKey)
            key << quoteIdentifier(name);
        statement.sql += QStringLiteral(" ON CONFLICT (") + key.join(QStringLiteral(", "))
                         + QStringLiteral(") DO UPDATE SET ") + assignments(columns);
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
