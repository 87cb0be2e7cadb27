#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"
#include "data/database/tag_link_columns.h"

#include <QString>

namespace tavrolo::database {

struct TemplateTags;

/// Gives a training session template one catalogue tag. The template id is not checked by
/// the database; the tag id is.
struct TemplateTag
{
    using Definition = TemplateTags;

    /// tagLinkId(templateId, abstractTagId).
    QString id;
    QString templateId;
    QString abstractTagId;
    common::DateTime createdDate;
};

/// The `template_tags` table: at most one link per template and tag.
struct TemplateTags
{
    using Row = TemplateTag;
    static constexpr const char *tableName = "template_tags";
    static constexpr const char *rowClassName = "TemplateTag";
    static constexpr const char *companionClassName = "TemplateTagsCompanion";

    static constexpr auto columns =
        tagLinkColumns(&TemplateTag::templateId, "template_id", "templateId");
    static constexpr Key primaryKey{{"id"}};
    static constexpr std::array uniqueKeys{Key{{"template_id", "abstract_tag_id"}}};
};

using TemplateTagsTable = Table<TemplateTags>;
using TemplateTagsCompanion = Companion<TemplateTags>;

} // namespace tavrolo::database
