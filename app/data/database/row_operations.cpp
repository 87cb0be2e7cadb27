/*
 * Reports a result without a value for a non-nullable column by throwing, so mapRow stops there
 * and returns no partly filled row.
 */
#include "data/database/row_operations.h"

#include "data/database/database_errors.h"

namespace tavrolo::database::detail {

void failNullRead(const char *table, const char *column)
{
    throw DatabaseException(QStringLiteral("Null check failed: column \"%1\" of \"%2\" is not "
                                           "nullable, but the result holds no value for it")
                                .arg(QString::fromLatin1(column), QString::fromLatin1(table)));
}

} // namespace tavrolo::database::detail
