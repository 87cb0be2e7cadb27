#pragma once

#include <QList>
#include <QString>

namespace tavrolo::database {

enum class UpdateKind { Insert, Update, Delete };

/// One table that a committed write changed, and how.
struct TableUpdate
{
    QString table;
    UpdateKind kind = UpdateKind::Update;

    bool operator==(const TableUpdate &) const = default;
};

using TableUpdates = QList<TableUpdate>;

/// Adds `update` once, together with the changes that foreign-key actions make on other
/// tables (a deleted training session deletes its session devices and power best efforts and
/// clears the session of its capacity estimates).
void addTableUpdate(TableUpdates &updates, const TableUpdate &update);

/// Whether any of `updates` concerns `table`.
[[nodiscard]] bool touchesTable(const TableUpdates &updates, const QString &table);

} // namespace tavrolo::database
