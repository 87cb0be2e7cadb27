#pragma once

#include <QString>

#include <vector>

namespace tavrolo::database {

/// A table or index of the current schema and the statement that creates it.
struct SchemaEntity
{
    QString name;
    QString createStatement;
};

/// The current schema: the tables in registration order, then the declared indexes. A new
/// file is created from exactly this list, in this order.
[[nodiscard]] std::vector<SchemaEntity> currentSchemaEntities();

} // namespace tavrolo::database
