#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"
#include "data/database/tag_link_columns.h"

#include <QString>

namespace tavrolo::database {

struct PlannedSessionTags;

/// Gives a planned training session one catalogue tag. The session id is not checked by the
/// database; the tag id is.
struct PlannedSessionTag
{
    using Definition = PlannedSessionTags;

    /// tagLinkId(plannedSessionId, abstractTagId).
    QString id;
    QString plannedSessionId;
    QString abstractTagId;
    common::DateTime createdDate;
};

/// The `planned_session_tags` table: at most one link per planned session and tag.
struct PlannedSessionTags
{
    using Row = PlannedSessionTag;
    static constexpr const char *tableName = "planned_session_tags";
    static constexpr const char *rowClassName = "PlannedSessionTag";
    static constexpr const char *companionClassName = "PlannedSessionTagsCompanion";

    static constexpr auto columns = tagLinkColumns(
        &PlannedSessionTag::plannedSessionId, "planned_session_id", "plannedSessionId");
    static constexpr Key primaryKey{{"id"}};
    static constexpr std::array uniqueKeys{Key{{"planned_session_id", "abstract_tag_id"}}};
};

using PlannedSessionTagsTable = Table<PlannedSessionTags>;
using PlannedSessionTagsCompanion = Companion<PlannedSessionTags>;

} // namespace tavrolo::database
