#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct Tags;

/// One tag assignment: a catalogue tag (`abstract_tags`) put on a span of time and, when
/// `sessionId` is set, on one training session. Neither id is checked by the database.
struct Tag
{
    using Definition = Tags;

    QString id;
    QString abstractTagId;
    common::DateTime startTime;
    common::DateTime endTime;
    /// Range queries filter on the first day.
    common::DateTime startDay;
    common::DateTime endDay;
    std::optional<QString> sessionId;
    std::optional<QString> comment;
    /// "tavrolo" or "oura".
    QString integration;
};

/// The `tags` table. Written by insert-or-update on `id` with every column given.
struct Tags
{
    using Row = Tag;
    static constexpr const char *tableName = "tags";
    static constexpr const char *rowClassName = "Tag";
    static constexpr const char *companionClassName = "TagsCompanion";

    static constexpr auto columns = std::tuple{
        column(&Tag::id, "id", "id"),
        column(&Tag::abstractTagId, "abstract_tag_id", "abstractTagId"),
        column(&Tag::startTime, "start_time", "startTime"),
        column(&Tag::endTime, "end_time", "endTime"),
        column(&Tag::startDay, "start_day", "startDay"),
        column(&Tag::endDay, "end_day", "endDay"),
        column(&Tag::sessionId, "session_id", "sessionId"),
        column(&Tag::comment, "comment", "comment"),
        column(&Tag::integration, "integration", "integration"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using TagsTable = Table<Tags>;
using TagsCompanion = Companion<Tags>;

} // namespace tavrolo::database
