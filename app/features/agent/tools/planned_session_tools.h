#pragma once

#include "common/date_time.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The planned sessions of a calendar-day range ("startDate", "endDate"; one alone is that
/// day, none is every session) with their template's name and tags. Never throws.
QCoro::Task<ToolMap> getPlannedSessionsTool(runtime::ServiceRegistry &registry, ToolMap arguments);

/// The planned sessions (of a range only when both bounds are given), filtered by
/// "statusFilter" and sorted by "sortBy" and "sortOrder", with counts per status. Never throws.
QCoro::Task<ToolMap> listScheduledSessionsTool(runtime::ServiceRegistry &registry,
                                               ToolMap arguments);

/// Deletes the planned sessions "sessionId" or "sessionIds" (one of the two), each on its own.
/// Never throws.
QCoro::Task<ToolMap> deletePlannedSessionTool(runtime::ServiceRegistry &registry,
                                              ToolMap arguments);

/// Schedules the template "templateId" on "scheduledDate" or each of "scheduledDates" (one of
/// the two; every date is checked before anything is stored). Never throws.
QCoro::Task<ToolMap> scheduleTrainingSessionTool(runtime::ServiceRegistry &registry,
                                                 ToolMap arguments);

/// Changes "scheduledDate", "status", "templateId" and "notes" of the planned session
/// "sessionId" (a missing or null key keeps the stored value). Never throws.
QCoro::Task<ToolMap> updatePlannedSessionTool(runtime::ServiceRegistry &registry,
                                              ToolMap arguments);

/// The read tools' two bounds, parsed; refuses a text that is no ISO 8601 date and a start
/// after the end.
struct PlannedRangeArguments
{
    std::optional<common::DateTime> start;
    std::optional<common::DateTime> end;
};

[[nodiscard]] PlannedRangeArguments readPlannedRange(const ToolMap &arguments);

/// The ISO text of a bound, or null.
[[nodiscard]] ToolMap isoOrNull(const std::optional<common::DateTime> &value);

} // namespace tavrolo::agent_tools
