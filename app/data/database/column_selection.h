#pragma once

#include "common/result.h"
#include "data/database/schema_sql.h"
#include "data/database/table_definition.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace tavrolo::database {

/// The select list `"a", "b"` of a hand-written query over the columns a caller asks for by
/// SQL name. Each name is looked up among the columns `D` declares and the declared name is
/// written, never the caller's text; a name the table lacks, or an empty request, is refused.
template<TableDefinition D>
common::Result<QString, QString> declaredColumnList(const std::vector<QString> &requested)
{
    if (requested.empty())
        return common::Failure{QStringLiteral("no column requested from ")
                               + QString::fromLatin1(D::tableName)};
    const std::vector<QString> &declared = columnSqlNames<D>();
    QStringList parts;
    for (const QString &name : requested) {
        const auto found = std::find(declared.begin(), declared.end(), name);
        if (found == declared.end())
            return common::Failure{QString::fromLatin1(D::tableName)
                                   + QStringLiteral(" has no column ") + quoteIdentifier(name)};
        parts << quoteIdentifier(*found);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace tavrolo::database
