/*
 * Lists planned sessions for the assistant, narrowed by a date range and a status and sorted by
 * one of three keys. All arguments are checked before the repository is asked, so a refused call
 * reads nothing. The sessions are then filtered, sorted and turned into JSON in that order, which
 * makes the counts describe the filtered list. The public function only hands this work to
 * answerOrFailure, together with the texts and empty fields for a failure.
 */
#include "features/agent/tools/planned_session_tools.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/tool_arguments.h"
#include "features/agent/tools/tool_frame.h"
#include "features/planning/planning_enums.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <algorithm>

namespace tavrolo::agent_tools {

namespace {

// The empty fields use the keys "sessions" and "count" of a normal answer, so the two have to be
// changed together.
const ToolFrameTexts scheduledSessionsFrame{
    .calling = QStringLiteral("Listing scheduled sessions"),
    .doing = QStringLiteral("listing scheduled sessions"),
    .action = QStringLiteral("list scheduled sessions"),
    .emptyFields = {{"sessions", ToolMap::array()}, {"count", 0}}};

QString statusNameOf(const planning::PlannedTrainingSession &session)
{
    return planning::plannedSessionStatusNames.nameOf(session.status);
}

// The accepted filter values, taken from the enum's name table so that a new status is accepted
// and named in the error text without a change here.
QStringList statusNames()
{
    QStringList names;
    // The length is passed along because the name is a view, which need not end in a null
    // character.
    for (const auto &entry : planning::plannedSessionStatusNames.values)
        names << QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
    return names;
}

QCoro::Task<ToolMap> listScheduledSessions(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    const PlannedRangeArguments range = readPlannedRange(arguments);
    const QString sortBy =
        textOfKind(arguments, "sortBy").value_or(QStringLiteral("scheduledDate"));
    const QString sortOrder = textOfKind(arguments, "sortOrder").value_or(QStringLiteral("asc"));
    const std::optional<QString> statusFilter = textOfKind(arguments, "statusFilter");
    // Both sort arguments are compared exactly, so "DESC" is refused, while the status filter
    // ignores case.
    if (sortBy != QStringLiteral("scheduledDate") && sortBy != QStringLiteral("createdDate")
        && sortBy != QStringLiteral("status"))
        throw InvalidToolArgument(QStringLiteral(
            "Invalid sortBy value. Valid options: scheduledDate, createdDate, status"));
    if (sortOrder != QStringLiteral("asc") && sortOrder != QStringLiteral("desc"))
        throw InvalidToolArgument(
            QStringLiteral("Invalid sortOrder value. Valid options: asc, desc"));
    // Only the filter is lowered, so this works as long as the names in the table are lower case.
    if (statusFilter && !statusNames().contains(statusFilter->toLower()))
        throw InvalidToolArgument(QStringLiteral("Invalid statusFilter. Valid options: ")
                                  + statusNames().join(QStringLiteral(", ")));
    const auto repository = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    std::vector<planning::PlannedTrainingSession> sessions;
    // The range query needs both ends; otherwise all planned sessions are read.
    if (range.start && range.end) {
        sessions = co_await repository->getPlannedSessionsForDateRange(*range.start, *range.end);
        logging::getLogger().info(
            QStringLiteral("Found %1 sessions in date range").arg(sessions.size()));
    } else {
        sessions = co_await repository->getPlannedSessions();
        logging::getLogger().info(QStringLiteral("Found %1 total sessions").arg(sessions.size()));
    }
    // Filtering first means that with a filter "statusCounts" holds one key at most, and none when
    // nothing matches.
    if (statusFilter) {
        std::erase_if(sessions, [&](const planning::PlannedTrainingSession &session) {
            // The filter still has the caller's spelling, hence the comparison without case.
            return statusNameOf(session).compare(*statusFilter, Qt::CaseInsensitive) != 0;
        });
        logging::getLogger().info(QStringLiteral("Filtered to %1 sessions with status: %2")
                                      .arg(sessions.size())
                                      .arg(*statusFilter));
    }
    const bool descending = sortOrder == QStringLiteral("desc");
    // The sort is stable and descending swaps the operands instead of reversing the list, so ties
    // keep the repository's order both ways. With A and B on day 1 and C on day 2, ascending gives
    // A, B, C and descending C, A, B.
    std::ranges::stable_sort(sessions, [&](const auto &left, const auto &right) {
        const auto before = [&](const auto &a, const auto &b) {
            // Orders by the status text, not by the enum's numeric value.
            if (sortBy == QStringLiteral("status"))
                return statusNameOf(a) < statusNameOf(b);
            if (sortBy == QStringLiteral("createdDate"))
                return a.createdDate.isBefore(b.createdDate);
            return a.scheduledDate.isBefore(b.scheduledDate);
        };
        return descending ? before(right, left) : before(left, right);
    });
    ToolMap listed = ToolMap::array();
    ToolMap statusCounts = ToolMap::object();
    for (const planning::PlannedTrainingSession &session : sessions) {
        const std::string status = statusNameOf(session).toStdString();
        // The default of 0 starts the count for a status seen for the first time.
        statusCounts[status] = statusCounts.value(status, 0) + 1;
        listed.push_back(
            {{"id", session.id.toStdString()},
             {"templateId", session.templateId.toStdString()},
             {"scheduledDate", session.scheduledDate.toIso8601String().toStdString()},
             {"status", status},
             {"notes", session.notes ? ToolMap(session.notes->toStdString()) : ToolMap(nullptr)},
             {"createdDate", session.createdDate.toIso8601String().toStdString()},
             {"modifiedDate", isoOrNull(session.modifiedDate)}});
    }
    // Read before the array is moved into the result, as it is needed twice below.
    const auto count = listed.size();
    ToolMap result{
        {"success", true},
        {"sessions", std::move(listed)},
        {"count", count},
        {"dateRange", {{"startDate", isoOrNull(range.start)}, {"endDate", isoOrNull(range.end)}}},
        {"statusCounts", std::move(statusCounts)},
        {"sortBy", sortBy.toStdString()},
        {"sortOrder", sortOrder.toStdString()},
        {"message",
         QStringLiteral("Successfully retrieved %1 scheduled sessions").arg(count).toStdString()}};
    // Echoes the argument in the caller's own spelling; without a filter the key is absent.
    if (statusFilter)
        result["statusFilter"] = arguments["statusFilter"];
    co_return result;
}

} // namespace

// Not a coroutine itself: it returns the task of answerOrFailure. The registry is passed on to a
// function that takes it by reference, so it must outlive that task.
QCoro::Task<ToolMap> listScheduledSessionsTool(runtime::ServiceRegistry &registry,
                                               ToolMap arguments)
{
    return answerOrFailure(
        scheduledSessionsFrame, listScheduledSessions, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
