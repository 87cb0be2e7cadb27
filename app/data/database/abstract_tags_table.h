#pragma once

#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct AbstractTags;

/// One tag definition of the catalogue. Neither names nor type codes are unique.
struct AbstractTag
{
    using Definition = AbstractTags;

    QString id;
    QString tagTypeCode;
    /// The display name; null means the type code is the name.
    std::optional<QString> customName;
    QString integration;
    /// A colour in one of its writers' text forms; not checked here.
    QString color;
};

/// The `abstract_tags` table. Template and planned-session links refer to it by foreign key.
struct AbstractTags
{
    using Row = AbstractTag;
    static constexpr const char *tableName = "abstract_tags";
    static constexpr const char *rowClassName = "AbstractTag";
    static constexpr const char *companionClassName = "AbstractTagsCompanion";

    static constexpr auto columns = std::tuple{
        column(&AbstractTag::id, "id", "id"),
        column(&AbstractTag::tagTypeCode, "tag_type_code", "tagTypeCode"),
        column(&AbstractTag::customName, "custom_name", "customName"),
        column(&AbstractTag::integration, "integration", "integration"),
        column(&AbstractTag::color, "color", "color"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using AbstractTagsTable = Table<AbstractTags>;
using AbstractTagsCompanion = Companion<AbstractTags>;

} // namespace tavrolo::database
