/*
 * Changes fields of one stored planned session on behalf of a tool call. The call enters through
 * the tool function at the end, which wraps the work in the shared frame. The work finds the
 * session by id, applies the given fields to a copy, and hands that copy to the update use case.
 * Refused input is answered as a failed result before anything is written, while a throw is left
 * to the frame to log and answer.
 */
#include "features/agent/tools/planned_session_tools.h"
#include "features/agent/tools/tool_arguments.h"
#include "features/agent/tools/tool_frame.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/planning_enums.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <algorithm>

namespace tavrolo::agent_tools {

namespace {

// No empty fields are set, so a failure answers with its error and message alone.
const ToolFrameTexts updateSessionFrame{.calling = QStringLiteral("Updating planned session"),
                                        .doing = QStringLiteral("updating planned session"),
                                        .action = QStringLiteral("update planned session")};

// Only the caller's text is lowered and the table entry is compared as it stands, so an entry can
// be found only if its name is in lower case. An unknown name gives none, which the caller turns
// into a refusal listing the valid names.
std::optional<planning::PlannedSessionStatus> statusNamed(const QString &name)
{
    for (const auto &entry : planning::plannedSessionStatusNames.values) {
        if (QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())) == name.toLower())
            return entry.value;
    }
    return std::nullopt;
}

// Each check returns before the use case is called, so a call with one bad field changes nothing,
// even if earlier fields were fine. The registry is held by reference across the awaits and must
// outlive the task.
QCoro::Task<ToolMap> updatePlannedSession(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    requireArgumentMap(arguments);
    const std::optional<QString> sessionId = textOfKind(arguments, "sessionId");
    if (!sessionId || sessionId->trimmed().isEmpty())
        co_return failedToolResult(
            QStringLiteral("sessionId is required"),
            QStringLiteral("sessionId is required to update a planned session"));
    const auto repository = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    const auto update = registry.find<planning::UpdatePlannedTrainingSessionUseCase>();
    const std::vector<planning::PlannedTrainingSession> stored =
        co_await repository->getPlannedSessions();
    // The id is trimmed for the search only: " s1 " finds "s1", while the messages, the log and
    // the answer repeat " s1 " as it was sent.
    const auto found =
        std::ranges::find(stored, sessionId->trimmed(), &planning::PlannedTrainingSession::id);
    if (found == stored.end())
        co_return failedToolResult(QStringLiteral("Planned session not found: ") + *sessionId,
                                   QStringLiteral("No planned session found with ID: ")
                                       + *sessionId);
    // The fields are changed on a copy, since the list is const and a later refusal has to leave
    // no trace.
    planning::PlannedTrainingSession session = *found;
    if (const auto date = textOfKind(arguments, "scheduledDate")) {
        const auto parsed = common::DateTime::tryParse(date->trimmed());
        if (!parsed)
            co_return failedToolResult(
                QStringLiteral("Invalid scheduledDate format: ") + *date
                    + QStringLiteral(". Use ISO8601 format."),
                QStringLiteral(
                    "Invalid date format. Use ISO8601 (e.g., \"2025-01-15T00:00:00Z\")."));
        session.scheduledDate = *parsed;
    }
    if (const auto status = textOfKind(arguments, "status")) {
        const auto named = statusNamed(*status);
        if (!named) {
            QStringList names;
            for (const auto &entry : planning::plannedSessionStatusNames.values)
                names << QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
            const QString text = QStringLiteral("Invalid status: ") + *status
                                 + QStringLiteral(". Valid statuses: ")
                                 + names.join(QStringLiteral(", "));
            co_return failedToolResult(text, text);
        }
        session.status = *named;
    }
    // Surrounding spaces are cut here, whereas the notes below keep theirs.
    if (const auto templateId = textOrValueText(arguments, "templateId"))
        session.templateId = templateId->trimmed();
    // Null keeps the notes; an empty text stores an empty text.
    if (const auto notes = textOrValueText(arguments, "notes"))
        session.notes = *notes;
    // Set once every field has been accepted, so even a call that names no field to change moves
    // the modified date.
    session.modifiedDate = common::DateTime::now();
    // The session is copied into the parameters, not moved, because the log line and the answer
    // below still read it.
    planning::UpdatePlannedTrainingSessionParams params{session};
    const auto result = co_await update->call(std::move(params));
    // A failure the use case returns does not throw, so it is shaped here in the form the frame
    // gives to thrown errors.
    if (!result)
        co_return actionFailure(updateSessionFrame, result.error().message);
    const QString iso = session.scheduledDate.toIso8601String();
    logging::getLogger().info(QStringLiteral("Successfully updated planned session: ") + *sessionId
                              + QStringLiteral(" (scheduled for ") + iso + QLatin1Char(')'));
    co_return ToolMap{
        {"success", true},
        {"sessionId", sessionId->toStdString()},
        {"templateId", session.templateId.toStdString()},
        {"scheduledDate", iso.toStdString()},
        {"status", planning::plannedSessionStatusNames.nameOf(session.status).toStdString()},
        {"action", "updated"},
        {"message", "Planned session updated successfully"}};
}

} // namespace

// Not a coroutine itself: it passes on the frame's task, and the arguments move into it.
QCoro::Task<ToolMap> updatePlannedSessionTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    return answerOrFailure(
        updateSessionFrame, updatePlannedSession, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
