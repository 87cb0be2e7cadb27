#pragma once

#include "data/database/query.h"
#include "data/database/sql_value.h"

#include <QString>

#include <vector>

namespace tavrolo::database {

/// The verb of an insert.
enum class InsertMode {
    Insert,
    InsertOrReplace,
    InsertOrIgnore,
    Replace,
    InsertOrRollback,
    InsertOrAbort,
    InsertOrFail
};

/// SQL text and its parameters, in order.
struct Statement
{
    QString sql;
    std::vector<SqlValue> args;
};

/// INSERT of the given columns ("DEFAULT VALUES" when there are none). With a conflict key
/// it becomes an insert-or-update that sets every written column to its inserted value.
[[nodiscard]] Statement insertStatement(const QString &table,
                                        const ColumnMap &columns,
                                        InsertMode mode,
                                        const std::vector<QString> *conflictKey = nullptr);
[[nodiscard]] Statement
updateStatement(const QString &table, const ColumnMap &columns, const Where &where);
[[nodiscard]] Statement deleteStatement(const QString &table, const Where &where);
[[nodiscard]] Statement selectStatement(const QString &table, const Query &query);

} // namespace tavrolo::database
