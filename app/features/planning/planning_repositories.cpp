/*
 * Gives session links their map form, with the link type as text and the creation date as epoch
 * milliseconds.
 */
#include "features/planning/planning_repositories.h"

namespace tavrolo::planning {

QString sessionLinkTypeName(SessionLinkType type)
{
    // Every value but Automatic comes out as "manual", so a third link type would need its own
    // branch.
    return type == SessionLinkType::Automatic ? QStringLiteral("automatic")
                                              : QStringLiteral("manual");
}

nlohmann::ordered_json SessionLink::toMap() const
{
    // Absent notes keep their key, with null as the value.
    return {
        {"id", id.toStdString()},
        {"plannedSessionId", plannedSessionId.toStdString()},
        {"trainingSessionId", trainingSessionId.toStdString()},
        {"linkType", sessionLinkTypeName(linkType).toStdString()},
        {"createdDate", createdDate.millisecondsSinceEpoch()},
        {"notes", notes ? nlohmann::ordered_json(notes->toStdString()) : nullptr},
    };
}

} // namespace tavrolo::planning
