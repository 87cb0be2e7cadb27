/*
 * Builds SQLite schema text from column and table declarations, without running it or keeping
 * state. createTableStatement collects one definition per column, then adds the table-level keys;
 * each definition comes from columnDefinition, which takes names from quoteIdentifier and default
 * values from defaultLiteral. Names are quoted on the way, while a column's own constraint text is
 * appended as it stands.
 */
#include "data/database/schema_sql.h"

#include "data/database/field_traits.h"

#include <QStringList>

namespace tavrolo::database {

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    // A name like a"b becomes "a""b", so the inner quote cannot end the identifier early.
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString defaultLiteral(const ColumnDefault &value)
{
    switch (value.kind) {
    case ColumnDefault::Kind::Integer:
        return QString::number(value.integer);
    case ColumnDefault::Kind::Real:
        return realText(value.real);
    case ColumnDefault::Kind::Text: {
        QString text = QString::fromUtf8(value.text);
        text.replace(u'\'', QStringLiteral("''"));
        return u'\'' + text + u'\'';
    }
    case ColumnDefault::Kind::CurrentTime:
        // SQLite takes an expression as a default only inside the outer parentheses; it yields
        // whole seconds since 1970 at each insert.
        return QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))");
    case ColumnDefault::Kind::None:
        break;
    }
    return {};
}

QString columnDefinition(const ColumnInfo &column)
{
    QStringList parts{quoteIdentifier(column.sqlName),
                      QString::fromLatin1(sqlTypeName(column.kind)),
                      column.nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL")};
    if (column.defaultValue.isSet())
        parts << QStringLiteral("DEFAULT") << defaultLiteral(column.defaultValue);
    // A CHECK passes when its expression is NULL, so a nullable boolean can still hold NULL.
    if (column.kind == ValueKind::Boolean)
        parts << QStringLiteral("CHECK (%1 IN (0, 1))").arg(quoteIdentifier(column.sqlName));
    if (column.autoIncrement)
        parts << QStringLiteral("PRIMARY KEY AUTOINCREMENT");
    if (!column.constraints.isEmpty())
        parts << column.constraints;
    return parts.join(u' ');
}

namespace {
QString quotedList(const std::vector<QString> &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << quoteIdentifier(name);
    return quoted.join(QStringLiteral(", "));
}
} // namespace

QString createTableStatement(const QString &tableName,
                             const std::vector<ColumnInfo> &columns,
                             const std::vector<QString> &primaryKey,
                             const std::vector<std::vector<QString>> &uniqueKeys)
{
    QStringList definitions;
    bool hasAutoIncrement = false;
    for (const ColumnInfo &column : columns) {
        definitions << columnDefinition(column);
        hasAutoIncrement = hasAutoIncrement || column.autoIncrement;
    }
    // SQLite allows AUTOINCREMENT only on a column's own PRIMARY KEY and one primary key per
    // table, so this clause would make the statement fail beside such a column.
    if (!hasAutoIncrement && !primaryKey.empty())
        definitions << QStringLiteral("PRIMARY KEY (") + quotedList(primaryKey) + u')';
    for (const auto &key : uniqueKeys)
        definitions << QStringLiteral("UNIQUE (") + quotedList(key) + u')';
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoteIdentifier(tableName)
           + QStringLiteral(" (") + definitions.join(QStringLiteral(", ")) + QStringLiteral(");");
}

} // namespace tavrolo::database
