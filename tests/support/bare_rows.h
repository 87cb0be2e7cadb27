#pragma once

// For tests that link the database.

#include "data/database/tavrolo_database.h"
#include "support/await_task.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace tavrolo::testing {

/// Stores a bare row: the given columns, every other required column filled with 0, with the
/// foreign keys off so that no owner row is needed.
inline void storeBareRow(database::TavroloDatabase &database,
                         const QString &table,
                         const std::vector<std::pair<QString, database::SqlValue>> &given)
{
    const auto columns =
        awaitTask(database.customSelect(QStringLiteral("PRAGMA table_info(") + table + u')'));
    QStringList names;
    QStringList values;
    std::vector<database::SqlValue> bound;
    for (const auto &[name, value] : given) {
        names << name;
        values << QStringLiteral("?");
        bound.push_back(value);
    }
    for (const auto &column : columns) {
        const auto name = std::get<QString>(column.value(QStringLiteral("name")));
        if (!names.contains(name)
            && std::get<std::int64_t>(column.value(QStringLiteral("notnull"))) != 0) {
            names << name;
            values << QStringLiteral("0");
        }
    }
    awaitTask(database.customStatement(QStringLiteral("PRAGMA foreign_keys = OFF")));
    awaitTask(database.customStatement(QStringLiteral("INSERT INTO ") + table + u" ("
                                           + names.join(u", ") + u") VALUES (" + values.join(u", ")
                                           + u")",
                                       std::move(bound)));
}

/// Stores a bare training session of an integration and a sport type.
inline void storeBareSession(database::TavroloDatabase &database,
                             const char *id,
                             const char *integration,
                             const char *type)
{
    storeBareRow(database,
                 QStringLiteral("training_sessions"),
                 {{QStringLiteral("id"), QString::fromUtf8(id)},
                  {QStringLiteral("integration"), QString::fromUtf8(integration)},
                  {QStringLiteral("type"), QString::fromUtf8(type)}});
}

} // namespace tavrolo::testing
