#pragma once

#include "data/database/table_definition.h"

#include <QString>

#include <vector>

namespace tavrolo::database {

/// "name" with inner double quotes doubled. Identifiers come from declarations only.
[[nodiscard]] QString quoteIdentifier(const QString &name);

/// The literal of a default: 0/1, a number, a quoted text or the current-time expression.
[[nodiscard]] QString defaultLiteral(const ColumnDefault &value);

/// `"is_default" INTEGER NOT NULL DEFAULT 0 CHECK ("is_default" IN (0, 1))`
[[nodiscard]] QString columnDefinition(const ColumnInfo &column);

/// CREATE TABLE IF NOT EXISTS with the columns in order, then the primary key (unless a
/// column is AUTOINCREMENT) and one UNIQUE clause per unique key.
[[nodiscard]] QString createTableStatement(const QString &tableName,
                                           const std::vector<ColumnInfo> &columns,
                                           const std::vector<QString> &primaryKey,
                                           const std::vector<std::vector<QString>> &uniqueKeys);

template<TableDefinition D>
QString createTableSql()
{
    std::vector<std::vector<QString>> unique;
    for (const Key &key : uniqueKeysOf<D>())
        unique.push_back(keyColumnNames<D>(key));
    return createTableStatement(QString::fromLatin1(D::tableName),
                                columnInfos<D>(),
                                keyColumnNames<D>(D::primaryKey),
                                unique);
}

} // namespace tavrolo::database
