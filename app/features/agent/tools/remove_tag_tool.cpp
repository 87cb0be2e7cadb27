/*
 * Takes one tag off a list of targets that share a kind: dates, sessions, templates or planned
 * sessions. removeTagTool wraps removeTag in the common tool frame; removeTag builds one
 * RemoveContext and hands runTagTargets a step that sends a value through removeTarget to the path
 * for its kind. Dates and sessions become filters over the same table and share removeAssignments,
 * while templates and planned sessions have paths of their own. A path ends in done or skipped,
 * and input it cannot use is raised as an exception.
 */
#include "data/database/query.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/template_tags_table.h"
#include "features/agent/tools/tag_target_runs.h"
#include "features/agent/tools/tag_tool_frame.h"
#include "features/agent/tools/tag_tools.h"
#include "features/agent/tools/tool_frame.h"
#include "features/planning/planning_repositories.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

const ToolFrameTexts removeFrame{.calling = QStringLiteral("Untagging"),
                                 .doing = QStringLiteral("removing tag"),
                                 .action = QStringLiteral("remove tag")};

const TagRunTexts removal{
    .doing = "removing", .noun = "removal", .verb = "removed", .skipped = "not found"};

// Held by shared_ptr so that the coroutines working on it keep it alive while they are suspended.
// It is filled once per call, before the first target. `plannedSessions` and `planned` are filled
// only for the plannedSession kind and stay empty for the others.
struct RemoveContext
{
    TagCallArguments call;
    std::shared_ptr<database::TavroloDatabase> database;
    std::shared_ptr<tags::RemoveTagFromSessionUseCase> removeFromSession;
    std::shared_ptr<tags::RemoveTagFromTemplateUseCase> removeFromTemplate;
    std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
    std::vector<planning::PlannedTrainingSession> planned;
};

/// Deletes the rows one by one; the first failure stops the rest.
QCoro::Task<TargetOutcome> removeAssignments(std::shared_ptr<RemoveContext> context,
                                             database::Where where)
{
    // The rows are read first because the use case removes by row id, not by filter. One target
    // can match several rows, for example two assignments of the tag on one day, and still gives a
    // single outcome.
    database::Query query{.where = std::move(where)};
    const std::vector<database::Tag> rows =
        co_await context->database->select(database::TagsTable{}, std::move(query));
    if (rows.empty())
        co_return TargetOutcome::skipped;
    for (const database::Tag &row : rows) {
        tags::RemoveTagFromSessionParams params{row.id};
        requireSuccess(co_await context->removeFromSession->call(std::move(params)),
                       "Failed to remove tag");
    }
    co_return TargetOutcome::done;
}

QCoro::Task<TargetOutcome> removeFromDate(std::shared_ptr<RemoveContext> context, QString value)
{
    const auto span = daySpanOf(value);
    // A text that is no date is an error, whereas a valid date without the tag ends as skipped in
    // removeAssignments.
    if (!span)
        throw std::invalid_argument("not an ISO 8601 date");
    // Both ends of the span count, so a row whose startDay equals span->start or span->end is
    // matched too.
    database::Where onThatDay =
        database::allOf({database::equals(&database::Tag::abstractTagId, context->call.tagId),
                         database::greaterOrEqual(&database::Tag::startDay, span->start),
                         database::lessOrEqual(&database::Tag::startDay, span->end)});
    co_return co_await removeAssignments(context, std::move(onThatDay));
}

QCoro::Task<TargetOutcome> removeFromSession(std::shared_ptr<RemoveContext> context, QString id)
{
    database::Where ofThatSession =
        database::allOf({database::equals(&database::Tag::abstractTagId, context->call.tagId),
                         database::equals(&database::Tag::sessionId, id)});
    co_return co_await removeAssignments(context, std::move(ofThatSession));
}

QCoro::Task<TargetOutcome> removeFromTemplate(std::shared_ptr<RemoveContext> context, QString id)
{
    // The link's key is put together from both ids: template "t1" and tag "g7" give "t1_g7". The
    // row is looked up only to learn whether the link exists, so that a template without the tag
    // is skipped and the use case is not called.
    database::Query linkById{.where =
                                 database::equals(&database::TemplateTag::id,
                                                  id + QLatin1Char('_') + context->call.tagId)};
    const auto link =
        co_await context->database->selectFirst(database::TemplateTagsTable{}, std::move(linkById));
    if (!link)
        co_return TargetOutcome::skipped;
    tags::RemoveTagFromTemplateParams params{id, context->call.trimmedTagId};
    requireSuccess(co_await context->removeFromTemplate->call(std::move(params)),
                   "Failed to remove tag from template");
    co_return TargetOutcome::done;
}

QCoro::Task<TargetOutcome> removeFromPlannedSession(std::shared_ptr<RemoveContext> context,
                                                    QString id)
{
    // The iterator points into the list loaded once for the whole call, so the erase below changes
    // that shared list. If the same id comes up again after a removal, its session no longer holds
    // the tag and the target is skipped.
    auto session = std::ranges::find(context->planned, id, &planning::PlannedTrainingSession::id);
    if (session == context->planned.end())
        throw std::invalid_argument("no planned session has this id");
    // A session without the tag has nothing removed, and says so.
    if (std::erase(session->tagIds, context->call.trimmedTagId) == 0)
        co_return TargetOutcome::skipped;
    // Until here the tag is gone only from the list in memory; this hands the changed session to
    // the repository.
    co_await context->plannedSessions->updatePlannedSession(*session);
    co_return TargetOutcome::done;
}

QCoro::Task<TargetOutcome> removeTarget(std::shared_ptr<RemoveContext> context, QString value)
{
    // A date is passed on as given, while ids lose their surrounding blanks first. The last kind
    // leaves the switch by break, so the coroutine ends in a co_return on every path, and without
    // a default label compilers can warn when a new kind is not handled.
    switch (context->call.kind) {
    case TagTargetKind::date:
        co_return co_await removeFromDate(context, value);
    case TagTargetKind::session:
        co_return co_await removeFromSession(context, value.trimmed());
    case TagTargetKind::templateLink:
        co_return co_await removeFromTemplate(context, value.trimmed());
    case TagTargetKind::plannedSession:
        break;
    }
    co_return co_await removeFromPlannedSession(context, value.trimmed());
}

// The registry is used again after the first co_await, so it must outlive this task. Planned
// sessions are loaded under the same kind that removeTarget sends to removeFromPlannedSession; if
// the two disagreed, the list would be empty and every id would be refused as unknown.
QCoro::Task<std::shared_ptr<RemoveContext>> removeContextFor(runtime::ServiceRegistry &registry,
                                                             TagCallArguments call)
{
    auto context = std::make_shared<RemoveContext>();
    context->call = std::move(call);
    context->database = registry.find<database::TavroloDatabase>();
    context->removeFromSession = registry.find<tags::RemoveTagFromSessionUseCase>();
    context->removeFromTemplate = registry.find<tags::RemoveTagFromTemplateUseCase>();
    const auto repository = registry.find<tags::AbstractTagRepository>();
    const std::vector<database::AbstractTag> catalogue = co_await repository->getAbstractTags();
    // Only to refuse an unknown tag before anything is touched.
    static_cast<void>(catalogueTagWithId(catalogue, context->call.tagId));
    if (context->call.kind == TagTargetKind::plannedSession) {
        context->plannedSessions =
            registry.find<planning::AbstractPlannedTrainingSessionRepository>();
        context->planned = co_await context->plannedSessions->getPlannedSessions();
    }
    co_return context;
}

QCoro::Task<ToolMap> removeTag(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    auto context = co_await removeContextFor(registry, readTagCallArguments(arguments));
    // The lambda is no coroutine itself: it passes a copy of the shared_ptr to removeTarget, whose
    // frame then owns it, so the task does not depend on the lambda's captures.
    const TagTargetStep step = [context](QString value) {
        return removeTarget(context, std::move(value));
    };
    co_return co_await runTagTargets(context->call.values, step, removal);
}

} // namespace

QCoro::Task<ToolMap> removeTagTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    return answerOrFailure(removeFrame, removeTag, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
