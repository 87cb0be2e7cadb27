#pragma once

#include "data/database/column.h"

#include <QString>

#include <tuple>

namespace tavrolo::database {

/// The id every writer gives a tag link: the owner's id, "_" and the catalogue tag's id.
[[nodiscard]] inline QString tagLinkId(const QString &ownerId, const QString &abstractTagId)
{
    return ownerId + u'_' + abstractTagId;
}

/// The columns of a tag link table, which differ only in the owner column: `id`, the owner,
/// `abstract_tag_id` (a foreign key into the catalogue) and `created_date`.
template<typename Row>
constexpr auto
tagLinkColumns(QString Row::*owner, const char *ownerSqlName, const char *ownerFieldName)
{
    return std::tuple{
        column(&Row::id, "id", "id"),
        column(owner, ownerSqlName, ownerFieldName),
        column(&Row::abstractTagId,
               "abstract_tag_id",
               "abstractTagId",
               {.constraints = "REFERENCES abstract_tags (id)"}),
        column(&Row::createdDate, "created_date", "createdDate"),
    };
}

} // namespace tavrolo::database
