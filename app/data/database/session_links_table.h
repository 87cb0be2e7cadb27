#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/stored_enums.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct SessionLinks;

/// Joins a planned session to the training session that carried it out. Both ids are plain
/// text: deleting either session leaves the link behind.
struct SessionLinkEntity
{
    using Definition = SessionLinks;

    QString id;
    QString plannedSessionId;
    QString trainingSessionId;
    SessionLinkType linkType{};
    common::DateTime createdDate;
    std::optional<QString> notes;
};

/// The `session_links` table. Links are inserted once (plain insert) and deleted by id; the
/// table allows several links per session.
struct SessionLinks
{
    using Row = SessionLinkEntity;
    static constexpr const char *tableName = "session_links";
    static constexpr const char *rowClassName = "SessionLinkEntity";
    static constexpr const char *companionClassName = "SessionLinksCompanion";

    static constexpr auto columns = std::tuple{
        column(&SessionLinkEntity::id, "id", "id"),
        column(&SessionLinkEntity::plannedSessionId, "planned_session_id", "plannedSessionId"),
        column(&SessionLinkEntity::trainingSessionId, "training_session_id", "trainingSessionId"),
        column(&SessionLinkEntity::linkType, "link_type", "linkType"),
        column(&SessionLinkEntity::createdDate, "created_date", "createdDate"),
        column(&SessionLinkEntity::notes, "notes", "notes"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using SessionLinksTable = Table<SessionLinks>;
/// Companion::insert(row) is the insert form: every column but `notes` present.
using SessionLinksCompanion = Companion<SessionLinks>;

} // namespace tavrolo::database
