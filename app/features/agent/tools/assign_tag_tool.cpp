/*
 * Puts one catalogue tag on a list of dates, training sessions, templates or planned sessions. The
 * arguments are read first, then a context shared by all targets is loaded once, with the tag
 * looked up before anything is written. runTagTargets then gets a step that handles one value
 * according to the call's kind. A target ends as done or skipped, or throws when its value fits
 * nothing. Session, template and planned-session targets note their new tag in the context, so an
 * id repeated within the call is skipped.
 */
#include "data/database/query.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/agent/tools/tag_target_runs.h"
#include "features/agent/tools/tag_tool_frame.h"
#include "features/agent/tools/tag_tools.h"
#include "features/agent/tools/tool_frame.h"
#include "features/planning/planning_repositories.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QSet>
#include <QUuid>

#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

const ToolFrameTexts assignFrame{.calling = QStringLiteral("Assigning tag"),
                                 .doing = QStringLiteral("assigning tag"),
                                 .action = QStringLiteral("assign tag")};

const TagRunTexts assignment{
    .doing = "assigning", .noun = "assignment", .verb = "assigned", .skipped = "skipped"};

using common::DateTime;

// Held by shared pointer, and each target coroutine takes its own copy of that pointer, so the
// data outlives every suspension. What one target adds is seen by the next.
struct AssignContext
{
    TagCallArguments call;
    database::AbstractTag tag;
    std::shared_ptr<database::TavroloDatabase> database;
    std::shared_ptr<tags::AssignTagToSessionUseCase> assignToSession;
    std::shared_ptr<tags::AssignTagToTemplateUseCase> assignToTemplate;
    // Set only for planned-session calls and null for the other kinds.
    std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
    // Session ids in a session call, template ids in a template call, empty for the other two
    // kinds.
    QSet<QString> alreadyTagged;
    std::vector<planning::PlannedTrainingSession> planned;
};

// Builds a row with a fresh id on each call. The integration comes from the catalogue tag and the
// comment from the call; without a session id the row stands for a date.
database::Tag assignmentRow(const AssignContext &context,
                            DateTime start,
                            DateTime end,
                            DateTime startDay,
                            DateTime endDay,
                            std::optional<QString> sessionId)
{
    return database::Tag{.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                         .abstractTagId = context.call.trimmedTagId,
                         .startTime = start,
                         .endTime = end,
                         .startDay = startDay,
                         .endDay = endDay,
                         .sessionId = std::move(sessionId),
                         .comment = context.call.comment,
                         .integration = context.tag.integration};
}

QCoro::Task<TargetOutcome> assignToDate(std::shared_ptr<AssignContext> context, QString value)
{
    const auto span = daySpanOf(value);
    if (!span)
        throw std::invalid_argument("not an ISO 8601 date");
    // The span's two ends serve both as times and as days, and the empty last argument leaves the
    // row without a session.
    tags::AssignTagToSessionParams params{
        assignmentRow(*context, span->start, span->end, span->start, span->end, {})};
    requireSuccess(co_await context->assignToSession->call(std::move(params)),
                   "Failed to assign tag");
    co_return TargetOutcome::done;
}

QCoro::Task<TargetOutcome> assignToSession(std::shared_ptr<AssignContext> context, QString id)
{
    // Checked before the query, so a session that already has the tag costs no database read.
    if (context->alreadyTagged.contains(id))
        co_return TargetOutcome::skipped;
    database::Query byId{.where = database::equals(&database::TrainingSessionEntity::id, id)};
    const auto session =
        co_await context->database->selectFirst(database::TrainingSessionsTable{}, std::move(byId));
    if (!session || !session->startTime)
        throw std::invalid_argument("no training session with a start time has this id");
    const DateTime start = *session->startTime;
    // A session without an end is taken to last one hour: a start at 18:00 gives an end at 19:00.
    // Both day fields get the start, so a session that runs past midnight stays with the day it
    // began.
    const DateTime end = session->endTime.value_or(start.add(std::chrono::hours(1)));
    tags::AssignTagToSessionParams params{assignmentRow(*context, start, end, start, start, id)};
    requireSuccess(co_await context->assignToSession->call(std::move(params)),
                   "Failed to assign tag");
    // Noted only after the write has been checked, so an id whose write failed is not taken for a
    // tagged one.
    context->alreadyTagged.insert(id);
    co_return TargetOutcome::done;
}

// Links the tag to the template by the two ids alone; no tag row is built, so the call's comment
// is not used here.
QCoro::Task<TargetOutcome> assignToTemplate(std::shared_ptr<AssignContext> context, QString id)
{
    if (context->alreadyTagged.contains(id))
        co_return TargetOutcome::skipped;
    tags::AssignTagToTemplateParams params{id, context->call.trimmedTagId};
    requireSuccess(co_await context->assignToTemplate->call(std::move(params)),
                   "Failed to assign tag to template");
    context->alreadyTagged.insert(id);
    co_return TargetOutcome::done;
}

QCoro::Task<TargetOutcome> assignToPlannedSession(std::shared_ptr<AssignContext> context,
                                                  QString id)
{
    // The iterator points into the shared context and stays valid across the co_await below,
    // because the list is not resized once it is loaded.
    auto session = std::ranges::find(context->planned, id, &planning::PlannedTrainingSession::id);
    if (session == context->planned.end())
        throw std::invalid_argument("no planned session has this id");
    if (std::ranges::find(session->tagIds, context->call.trimmedTagId) != session->tagIds.end())
        co_return TargetOutcome::skipped;
    session->tagIds.push_back(context->call.trimmedTagId);
    // The loaded copy carries the tag from now on, so a repeat of the id is a skip.
    co_await context->plannedSessions->updatePlannedSession(*session);
    co_return TargetOutcome::done;
}

// The query must take the tag id as its one parameter and return a text in its first column;
// std::get throws on a null or any other type.
QCoro::Task<QSet<QString>>
idsAlreadyTagged(std::shared_ptr<database::TavroloDatabase> database, QString sql, QString tagId)
{
    QSet<QString> ids;
    std::vector<database::SqlValue> args;
    args.emplace_back(std::move(tagId));
    const database::ResultRows rows = co_await database->customSelect(sql, std::move(args));
    for (const database::ResultRow &row : rows)
        ids.insert(std::get<QString>(row.values().front()));
    co_return ids;
}

// All registry lookups come before the first co_await, so the registry reference is not used after
// a suspension.
QCoro::Task<std::shared_ptr<AssignContext>> assignContextFor(runtime::ServiceRegistry &registry,
                                                             TagCallArguments call)
{
    auto context = std::make_shared<AssignContext>();
    context->call = std::move(call);
    context->database = registry.find<database::TavroloDatabase>();
    context->assignToSession = registry.find<tags::AssignTagToSessionUseCase>();
    context->assignToTemplate = registry.find<tags::AssignTagToTemplateUseCase>();
    const auto repository = registry.find<tags::AbstractTagRepository>();
    if (context->call.kind == TagTargetKind::plannedSession)
        context->plannedSessions =
            registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    context->tag = catalogueTagWithId(co_await repository->getAbstractTags(), context->call.tagId);
    switch (context->call.kind) {
    case TagTargetKind::session:
        // Rows made for dates have no session id. Without the IS NOT NULL condition they would
        // reach std::get as nulls and break the whole call.
        context->alreadyTagged = co_await idsAlreadyTagged(
            context->database,
            QStringLiteral("SELECT session_id FROM tags WHERE abstract_tag_id = ? AND session_id "
                           "IS NOT NULL"),
            context->call.tagId);
        break;
    case TagTargetKind::templateLink:
        context->alreadyTagged = co_await idsAlreadyTagged(
            context->database,
            QStringLiteral("SELECT template_id FROM template_tags WHERE abstract_tag_id = ?"),
            context->call.tagId);
        break;
    case TagTargetKind::plannedSession:
        // Loaded in one go, so each target searches this list instead of querying for its own
        // session.
        context->planned = co_await context->plannedSessions->getPlannedSessions();
        break;
    case TagTargetKind::date:
        break;
    }
    co_return context;
}

// Ids are trimmed, so " 42 " finds "42", while a date goes on as given. The planned-session case
// leaves the switch so that the function ends in a return on every path.
QCoro::Task<TargetOutcome> assignTarget(std::shared_ptr<AssignContext> context, QString value)
{
    switch (context->call.kind) {
    case TagTargetKind::date:
        co_return co_await assignToDate(context, value);
    case TagTargetKind::session:
        co_return co_await assignToSession(context, value.trimmed());
    case TagTargetKind::templateLink:
        co_return co_await assignToTemplate(context, value.trimmed());
    case TagTargetKind::plannedSession:
        break;
    }
    co_return co_await assignToPlannedSession(context, value.trimmed());
}

QCoro::Task<ToolMap> assignTag(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    auto context = co_await assignContextFor(registry, readTagCallArguments(arguments));
    // A plain lambda, not a coroutine: assignTarget's frame gets its own copy of the context and
    // does not depend on the lambda's captures.
    const TagTargetStep step = [context](QString value) {
        return assignTarget(context, std::move(value));
    };
    // Awaited here rather than handed back, which keeps step and context alive until the last
    // target is finished.
    co_return co_await runTagTargets(context->call.values, step, assignment);
}

} // namespace

QCoro::Task<ToolMap> assignTagTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    return answerOrFailure(assignFrame, assignTag, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
