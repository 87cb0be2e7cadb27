/*
 * Reads the table's columns from SQLite, adds a filler for each required one the caller left out,
 * and inserts the row with bound values.
 */
#pragma once

#include "data/database/sql_value.h"
#include "data/database/tavrolo_database.h"
#include "support/await_task.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tavrolo::testing {

/// Inserts a row of the values into the table, its other required columns (not null, without a
/// default) 0 or '' by their type: a test names only the columns it is about.
inline void insertWithRequiredColumns(database::TavroloDatabase &database,
                                      const QString &table,
                                      std::map<QString, database::SqlValue> values)
{
    using database::SqlValue;
    const auto columns =
        awaitTask(database.customSelect(QStringLiteral("PRAGMA table_info(") + table + u')'));
    for (const auto &column : columns) {
        const auto name = std::get<QString>(column.value(QStringLiteral("name")));
        const bool required = std::get<std::int64_t>(column.value(QStringLiteral("notnull"))) != 0
                              && database::isNull(column.value(QStringLiteral("dflt_value")));
        // A column the caller named keeps its value, even a null one. An INTEGER PRIMARY KEY
        // declared without NOT NULL is not reported as required, so it is left out and SQLite
        // assigns the id.
        if (!required || values.contains(name))
            continue;
        const bool text = std::get<QString>(column.value(QStringLiteral("type")))
                              .contains(QStringLiteral("TEXT"), Qt::CaseInsensitive);
        values[name] = text ? SqlValue(QString()) : SqlValue(std::int64_t{0});
    }
    QStringList names;
    QStringList marks;
    std::vector<SqlValue> args;
    // One pass fills all three lists, so the nth name, mark and argument belong together; the
    // map's sorted order decides the sequence, not the table's.
    for (auto &[name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        args.push_back(value);
    }
    // Table and column names go into the statement unquoted, so they must be plain identifiers;
    // only the values are bound.
    awaitTask(database.customStatement(QStringLiteral("INSERT INTO ") + table + u'('
                                           + names.join(u", ") + QStringLiteral(") VALUES (")
                                           + marks.join(u", ") + u')',
                                       std::move(args)));
}

} // namespace tavrolo::testing
