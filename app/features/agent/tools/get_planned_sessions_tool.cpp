/*
 * Lists planned sessions, all of them or those in a date range, each with the title and tags of
 * its template. Sessions store only a template id and templates only tag ids, so the code loads
 * all three sets and joins them through two hash tables. A reference that leads nowhere does not
 * drop the session from the list. The exported function wraps this in answerOrFailure, which turns
 * a failure into an answer.
 */
#include "features/agent/tools/planned_session_tools.h"
#include "features/agent/tools/tag_tool_frame.h"
#include "features/agent/tools/tool_frame.h"
#include "features/planning/planning_enums.h"
#include "features/planning/planning_repositories.h"
#include "features/tags/data/tag_repository.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QHash>

namespace tavrolo::agent_tools {

namespace {

// The empty fields use the same keys and kinds as the successful answer: a list of sessions and a
// number.
const ToolFrameTexts plannedSessionsFrame{
    .calling = QStringLiteral("Getting planned sessions"),
    .doing = QStringLiteral("getting planned sessions"),
    .action = QStringLiteral("get planned sessions"),
    .emptyFields = {{"sessions", ToolMap::array()}, {"count", 0}}};

QCoro::Task<ToolMap> getPlannedSessions(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    const PlannedRangeArguments given = readPlannedRange(arguments);
    // One bound alone is that calendar day.
    const std::optional<common::DateTime> start = given.start ? given.start : given.end;
    // After these two lines either both bounds hold a value or neither does, so testing start
    // alone is enough before both are dereferenced below.
    const std::optional<common::DateTime> end = given.end ? given.end : given.start;
    // All three repositories are looked up before the first wait, and the registry is not used
    // after it.
    const auto sessions = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    const auto tagRepository = registry.find<tags::AbstractTagRepository>();
    std::vector<planning::PlannedTrainingSession> planned;
    if (start)
        planned = co_await sessions->getPlannedSessionsForDateRange(*start, *end);
    else
        planned = co_await sessions->getPlannedSessions();
    std::vector<planning::TrainingSessionTemplate> storedTemplates =
        co_await templates->getTemplates();
    const std::vector<database::AbstractTag> catalogue = co_await tagRepository->getAbstractTags();
    // Keyed by id so that each session finds its template without a search through the whole list.
    QHash<QString, planning::TrainingSessionTemplate> templateById;
    for (planning::TrainingSessionTemplate &stored : storedTemplates)
        templateById.insert(stored.id, std::move(stored));
    QHash<QString, QString> tagNameById;
    for (const database::AbstractTag &tag : catalogue)
        tagNameById.insert(tag.id, displayNameOf(tag));
    // Created as an array so that a range without sessions answers with an empty list, not null.
    ToolMap listed = ToolMap::array();
    for (const planning::PlannedTrainingSession &session : planned) {
        const auto found = templateById.constFind(session.templateId);
        // A session whose template no longer exists is still listed, as "Unknown Template" with
        // empty tag lists.
        const bool known = found != templateById.cend();
        ToolMap tagNames = ToolMap::array();
        ToolMap tagIds = ToolMap::array();
        if (known) {
            for (const QString &id : found->tagIds) {
                tagIds.push_back(id.toStdString());
                // An id missing from the catalogue stays in tagIds but adds no name. With ids a
                // and b and only a known, tagIds has two entries and tags one, so the lists cannot
                // be paired by position.
                if (const auto name = tagNameById.constFind(id); name != tagNameById.cend())
                    tagNames.push_back(name->toStdString());
            }
        }
        listed.push_back(
            {{"id", session.id.toStdString()},
             {"templateId", session.templateId.toStdString()},
             {"name", known ? found->title.toStdString() : std::string("Unknown Template")},
             {"tags", std::move(tagNames)},
             {"tagIds", std::move(tagIds)},
             {"scheduledDate", session.scheduledDate.toIso8601String().toStdString()},
             {"status", planning::plannedSessionStatusNames.nameOf(session.status).toStdString()}});
    }
    // Counted before listed is moved into the answer, after which its size would no longer be the
    // number of sessions.
    const auto count = listed.size();
    // The range is the one actually used: a single given bound appears as both startDate and
    // endDate.
    co_return ToolMap{
        {"success", true},
        {"sessions", std::move(listed)},
        {"count", count},
        {"dateRange", {{"startDate", isoOrNull(start)}, {"endDate", isoOrNull(end)}}}};
}

} // namespace

QCoro::Task<ToolMap> getPlannedSessionsTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    return answerOrFailure(
        plannedSessionsFrame, getPlannedSessions, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
