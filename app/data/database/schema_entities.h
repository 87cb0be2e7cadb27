#pragma once

#include "data/database/table_definition.h"

#include <QString>

#include <vector>

namespace tavrolo::database {

/// A table or index of the current schema and the statement that creates it. A table also
/// lists its declared columns and primary key (an index leaves both empty).
struct SchemaEntity
{
    QString name;
    QString createStatement;
    std::vector<ColumnInfo> columns = {};
    std::vector<QString> primaryKey = {};
};

/// The current schema: the tables in registration order, then the declared indexes. A new
/// file is created from exactly this list, in this order.
[[nodiscard]] std::vector<SchemaEntity> currentSchemaEntities();

} // namespace tavrolo::database
