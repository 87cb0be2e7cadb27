/*
 * Links planned sessions to training sessions by hand and answers questions about existing links.
 * Creating a link is the one flow with several steps: a guarded insert decides whether the link
 * may exist, and after it the template's tags are copied to the training session, its start time
 * is looked up and the plan is marked completed. The insert alone decides the answer; the later
 * steps log their errors and leave the link in place. The work is done by free coroutines that
 * share the service's `State` through a shared pointer, so it can outlive the service object.
 */
#include "features/planning/data/session_links/session_linking_service.h"

#include "common/uuid.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/session_links_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/planning/data/session_links/session_link_repository.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/tags/session_tag_service.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/session_model_mapper.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QSet>

namespace tavrolo::planning {

using database::SessionLinkEntity;
using database::SessionLinks;
using database::TrainingSessionEntity;

// Both values go into one `arg` call, which replaces them in a single pass, so a "%1" inside an id
// is not replaced again. A link to T7 reads "SessionLinkStatus(isLinked: true,
// linkedTrainingSessionId: T7)".
QString SessionLinkStatus::toString() const
{
    return QStringLiteral("SessionLinkStatus(isLinked: %1, linkedTrainingSessionId: %2)")
        .arg(isLinked ? QStringLiteral("true") : QStringLiteral("false"),
             linkedTrainingSessionId.value_or(QStringLiteral("null")));
}

// Held by the service and by each of its running coroutines, so the repositories and the database
// stay alive until the last of them is done.
struct SessionLinkingService::State
{
    std::shared_ptr<AbstractSessionLinkRepository> links;
    std::shared_ptr<AbstractPlannedTrainingSessionRepository> plans;
    std::shared_ptr<database::TavroloDatabase> database;
    // Not owned, unlike the three pointers above: the registry has to outlive the service and
    // whatever it still has running. The constructor sets it from a reference, so it is not null
    // in use.
    runtime::ServiceRegistry *registry = nullptr;
};

SessionLinkingService::SessionLinkingService(
    std::shared_ptr<AbstractSessionLinkRepository> links,
    std::shared_ptr<AbstractPlannedTrainingSessionRepository> plans,
    std::shared_ptr<database::TavroloDatabase> database,
    runtime::ServiceRegistry &registry)
    : m_state(std::make_shared<State>(
        State{std::move(links), std::move(plans), std::move(database), &registry}))
{}

namespace {

using LinkingStatePtr = std::shared_ptr<SessionLinkingService::State>;

auto &log()
{
    return logging::getLogger();
}

// Returns a copy, and callers depend on that: they pass in the list straight from a `co_await`, a
// temporary that is gone at the end of the statement, where a pointer into it would dangle.
std::optional<PlannedTrainingSession> findPlan(const std::vector<PlannedTrainingSession> &plans,
                                               const QString &id)
{
    for (const PlannedTrainingSession &plan : plans) {
        if (plan.id == id)
            return plan;
    }
    return std::nullopt;
}

std::optional<TrainingSessionEntity> trainingRow(database::Session &session, const QString &id)
{
    return session.selectFirst<database::TrainingSessions>(
        database::Query{.where = database::equals(&TrainingSessionEntity::id, id)});
}

// The links of the given sessions of one side, by that side's id: the first row read wins.
QHash<QString, SessionLinkEntity> linksBy(database::Session &session,
                                          QString SessionLinkEntity::*column,
                                          const std::vector<QString> &ids)
{
    QHash<QString, SessionLinkEntity> found;
    // With no ids there is nothing to match, so the query is skipped and `isIn` is not given an
    // empty list.
    if (ids.empty())
        return found;
    for (SessionLinkEntity &row :
         session.selectRows<SessionLinks>(database::Query{.where = database::isIn(column, ids)})) {
        // The key is copied out first, because the row is moved into the map in the same call that
        // uses the key.
        const QString key = row.*column;
        if (!found.contains(key))
            found.insert(key, std::move(row));
    }
    return found;
}

// Fetches the links of the whole list in one read and then gives every plan an entry, linked or
// not. With plans P1 and P2 and a link P1–T7, P1 maps to linked with T7 and P2 to a default
// status. A plan missing from the map therefore means that the lookup failed, not that the plan is
// unlinked.
QCoro::Task<QHash<QString, SessionLinkStatus>>
linkingStatus(LinkingStatePtr state, std::vector<PlannedTrainingSession> plans)
{
    QHash<QString, SessionLinkStatus> statuses;
    try {
        std::vector<QString> ids;
        ids.reserve(plans.size());
        for (const PlannedTrainingSession &plan : plans)
            ids.push_back(plan.id);
        // The ids are copied into the lambda, not moved, because the loop after the read still
        // needs them.
        auto task = state->database->read([ids](database::Session &session) {
            return linksBy(session, &SessionLinkEntity::plannedSessionId, ids);
        });
        const QHash<QString, SessionLinkEntity> links = co_await std::move(task);
        statuses.reserve(static_cast<qsizetype>(ids.size()));
        for (const QString &id : ids) {
            const auto link = links.constFind(id);
            statuses.insert(id,
                            link == links.constEnd()
                                ? SessionLinkStatus{}
                                : SessionLinkStatus{true, link->trainingSessionId});
        }
    } catch (...) {
        log().error(QStringLiteral("Failed to get session linking status"),
                    runtime::errorMessage());
        // Drops what was filled in before the error, so the answer is either complete or empty.
        statuses.clear();
    }
    co_return statuses;
}

// Runs after the link is stored, so it reports problems in the log and lets no exception from its
// steps reach the caller. It needs both the plan, for its template id, and the training row, for
// its times; if either is missing it stops before the first tag.
QCoro::Task<void> copyTemplateTags(LinkingStatePtr state, QString plannedId, QString trainingId)
{
    const QString failure = QStringLiteral("Failed to copy tags from planned session %1 to "
                                           "training session %2")
                                .arg(plannedId, trainingId);
    try {
        auto plansTask = state->plans->getPlannedSessions();
        const std::optional<PlannedTrainingSession> plan =
            findPlan(co_await std::move(plansTask), plannedId);
        if (!plan) {
            log().warning(QStringLiteral("Planned session %1 not found").arg(plannedId));
            co_return;
        }
        auto tagsTask = getTemplateTagsWithColors(state->database, plan->templateId);
        const std::vector<TemplateTagWithAbstractTag> templateTags = co_await std::move(tagsTask);
        auto rowTask = state->database->read(
            [trainingId](database::Session &session) { return trainingRow(session, trainingId); });
        const std::optional<TrainingSessionEntity> row = co_await std::move(rowTask);
        if (!row) {
            log().warning(QStringLiteral("Training session %1 not found").arg(trainingId));
            co_return;
        }
        // Without the tag service no tag is copied; the link stands all the same.
        const auto tagService = state->registry->tryFind<tags::SessionTagService>();
        // The tags are assigned one after another. An exception from one ends the loop through the
        // outer handler: the remaining tags are skipped, and those assigned before are not taken
        // back here.
        for (const TemplateTagWithAbstractTag &templateTag : templateTags) {
            if (!tagService)
                break;
            database::Tag tag;
            // Derived from the pair and not random: training session T7 and tag A3 give "T7_A3",
            // and copying the same tag to the same session again builds the same id.
            tag.id = trainingId + QLatin1Char('_') + templateTag.tag.id;
            tag.abstractTagId = templateTag.tag.id;
            // Without a start time the tag starts now, and without an end time it ends where it
            // starts, so it then has no length.
            tag.startTime = row->startTime.value_or(common::DateTime::now());
            tag.endTime = row->endTime.value_or(tag.startTime);
            // Converted to local time before the day is taken, because the calendar day can
            // differ: 23:30 UTC on 4 May is 01:30 on 5 May at UTC+2, and the tag then belongs to 5
            // May.
            tag.startDay = tag.startTime.toLocal().startOfDay();
            tag.endDay = tag.endTime.toLocal().startOfDay();
            tag.sessionId = trainingId;
            tag.comment = QStringLiteral("Copied from planned session template");
            tag.integration = QStringLiteral("tavrolo");
            auto assign = tagService->assignTagToSession(std::move(tag));
            (void)co_await std::move(assign);
        }
        log().debug(QStringLiteral("Copied %1 tags from planned session %2 to training session %3")
                        .arg(templateTags.size())
                        .arg(plannedId, trainingId));
    } catch (...) {
        log().error(failure, runtime::errorMessage());
    }
}

// Null when no summary is found or the fetch fails. A failure is logged as a warning and not as an
// error, since `markCompleted` can go on without the time.
QCoro::Task<std::optional<common::DateTime>> trainingStart(LinkingStatePtr state,
                                                           QString trainingId)
{
    try {
        auto task = training::fetchTrainingSessionSummary(*state->registry, trainingId);
        const std::optional<training::TrainingSessionSummary> summary = co_await std::move(task);
        if (summary)
            co_return summary->startTime;
    } catch (...) {
        log().warning(QStringLiteral("Failed to get start time for training session ") + trainingId,
                      runtime::errorMessage());
    }
    co_return std::nullopt;
}

// Reads the plan afresh and writes back a full copy in which just status and completion date
// differ, so its other fields keep the values read here.
QCoro::Task<void>
markCompleted(LinkingStatePtr state, QString plannedId, std::optional<common::DateTime> completedAt)
{
    try {
        auto plansTask = state->plans->getPlannedSessions();
        const std::optional<PlannedTrainingSession> plan =
            findPlan(co_await std::move(plansTask), plannedId);
        if (!plan) {
            log().warning(
                QStringLiteral("Planned session %1 not found for status update").arg(plannedId));
            co_return;
        }
        // A plan that is already completed keeps its earlier completion date; nothing is written.
        if (plan->status == PlannedSessionStatus::completed)
            co_return;
        PlannedTrainingSession completed = *plan;
        completed.status = PlannedSessionStatus::completed;
        // The training's start counts, not the moment of linking: a session begun on Monday and
        // linked on Wednesday completes the plan as of Monday. The current time is used when no
        // start is known.
        completed.completedDate = completedAt.value_or(common::DateTime::now());
        auto update = state->plans->updatePlannedSession(std::move(completed));
        co_await std::move(update);
        log().debug(QStringLiteral("Marked planned session %1 as completed").arg(plannedId));
    } catch (...) {
        log().error(QStringLiteral("Failed to mark planned session %1 as completed").arg(plannedId),
                    runtime::errorMessage());
    }
}

// Answers true as soon as the link is stored, whatever becomes of the steps after it. False covers
// three cases, told apart in the log: a failed insert, a planned session that is already linked,
// and a training session that is already linked.
QCoro::Task<bool> manualLink(LinkingStatePtr state,
                             QString plannedId,
                             QString trainingId,
                             std::optional<QString> notes)
{
    // Declared outside the `try` because it is read after it. The initial value is not acted on,
    // since the handler returns.
    LinkInsertOutcome outcome{};
    // Id and date are set here and not in the repository, because the insert below does not go
    // through `createSessionLink`. The default note replaces missing notes; notes given as an
    // empty string are kept.
    SessionLink link{
        .id = common::generateUuidV4(),
        .plannedSessionId = plannedId,
        .trainingSessionId = trainingId,
        .linkType = SessionLinkType::Manual,
        .createdDate = common::DateTime::now(),
        .notes = notes.value_or(QStringLiteral("Manually linked by user")),
    };
    try {
        // The body checks both sides and inserts within one transaction. Asking the link
        // repository first and inserting afterwards would leave a gap in which a second call could
        // link the same session.
        const InsertSessionLinkIfUnlinked body{sessionLinkToEntity(link)};
        auto task = state->database->transaction(body);
        outcome = co_await std::move(task);
    } catch (...) {
        log().error(QStringLiteral("Failed to create manual link"), runtime::errorMessage());
        co_return false;
    }
    if (outcome == LinkInsertOutcome::PlannedSessionLinked) {
        log().warning(QStringLiteral("Planned session %1 is already linked").arg(plannedId));
        co_return false;
    }
    if (outcome == LinkInsertOutcome::TrainingSessionLinked) {
        log().warning(QStringLiteral("Training session %1 is already linked").arg(trainingId));
        co_return false;
    }
    log().debug(QStringLiteral("Created session link: ") + link.id);
    // From here on the link is committed. The three steps run in turn, and the start time has to
    // be known before the plan is marked, because it becomes the completion date.
    auto copy = copyTemplateTags(state, plannedId, trainingId);
    co_await std::move(copy);
    auto start = trainingStart(state, trainingId);
    const std::optional<common::DateTime> startTime = co_await std::move(start);
    auto mark = markCompleted(state, plannedId, startTime);
    co_await std::move(mark);
    log().debug(QStringLiteral("Manually linked planned session %1 to training session %2")
                    .arg(plannedId, trainingId));
    co_return true;
}

// Removes the link alone: the tags copied when it was made and the plan's completed status are not
// touched here. False means that the repository removed nothing or that the call failed.
QCoro::Task<bool> removeOne(LinkingStatePtr state, QString linkId)
{
    try {
        auto task = state->links->deleteSessionLink(linkId);
        const bool removed = co_await std::move(task);
        if (removed)
            log().debug(QStringLiteral("Removed session link: ") + linkId);
        co_return removed;
    } catch (...) {
        log().error(QStringLiteral("Failed to remove link: ") + linkId, runtime::errorMessage());
    }
    co_return false;
}

// Offers the training sessions of the plan's day that have no link yet, in the order the range
// query gave them. A session already linked to this same plan is left out as well. A failure gives
// an empty list, the same answer as a day without free sessions.
QCoro::Task<std::vector<training::TrainingSession>> possibleMatches(LinkingStatePtr state,
                                                                    PlannedTrainingSession plan)
{
    try {
        const QDate day = plan.scheduledDate.date();
        // The time of day is dropped: a plan for 4 May at 18:00 searches from local midnight of 4
        // May.
        const common::DateTime midnight =
            common::DateTime::local(day.year(), day.month(), day.day());
        // The range query reaches a day past its end: one midnight as both bounds is one day.
        auto task = training::getTrainingSessionsForRange(
            training::SessionReadContext{*state->database, *state->registry}, midnight, midnight);
        std::vector<training::TrainingSession> candidates = co_await std::move(task);
        std::vector<QString> ids;
        ids.reserve(candidates.size());
        // Collected first, so one read can look up the links of all candidates at once.
        for (const training::TrainingSession &candidate : candidates)
            ids.push_back(candidate.id());
        auto linkedTask = state->database->read([ids](database::Session &session) {
            return linksBy(session, &SessionLinkEntity::trainingSessionId, ids);
        });
        const QHash<QString, SessionLinkEntity> linked = co_await std::move(linkedTask);
        std::vector<training::TrainingSession> kept;
        for (training::TrainingSession &candidate : candidates) {
            // With candidates A, B and C and a link on B, A and C are kept. The id is checked
            // before the candidate is moved away.
            if (!linked.contains(candidate.id()))
                kept.push_back(std::move(candidate));
        }
        co_return kept;
    } catch (...) {
        log().error(QStringLiteral("Failed to get possible matches for planned session"),
                    runtime::errorMessage());
    }
    co_return std::vector<training::TrainingSession>{};
}

// Null stands for three cases: no link, a link whose training session is no longer stored, which
// is logged as a warning, and a failure, which is logged as an error.
QCoro::Task<std::optional<ExistingLinkDetails>> existingLink(LinkingStatePtr state,
                                                             QString plannedId)
{
    try {
        auto linksTask = state->links->getLinksForPlannedSession(plannedId);
        const std::vector<SessionLink> links = co_await std::move(linksTask);
        if (links.empty())
            co_return std::nullopt;
        // If the plan has several links, the first one returned is the one described.
        const SessionLink link = links.front();
        const QString trainingId = link.trainingSessionId;
        auto rowTask = state->database->read(
            [trainingId](database::Session &session) { return trainingRow(session, trainingId); });
        const std::optional<TrainingSessionEntity> row = co_await std::move(rowTask);
        if (!row) {
            log().warning(QStringLiteral("Training session %1 not found for link %2")
                              .arg(trainingId, link.id));
            co_return std::nullopt;
        }
        co_return ExistingLinkDetails{link, training::fromEntitySession(*row)};
    } catch (...) {
        log().error(QStringLiteral("Failed to get existing link details for planned session: ")
                        + plannedId,
                    runtime::errorMessage());
    }
    co_return std::nullopt;
}

} // namespace

// Like the methods below, a plain function that passes its arguments and a copy of `m_state` to a
// coroutine, so the returned task needs nothing from `this`.
QCoro::Task<QHash<QString, SessionLinkStatus>>
SessionLinkingService::getSessionLinkingStatus(std::vector<PlannedTrainingSession> plannedSessions)
{
    return linkingStatus(m_state, std::move(plannedSessions));
}

QCoro::Task<bool> SessionLinkingService::createManualLink(QString plannedSessionId,
                                                          QString trainingSessionId,
                                                          std::optional<QString> notes)
{
    return manualLink(
        m_state, std::move(plannedSessionId), std::move(trainingSessionId), std::move(notes));
}

QCoro::Task<bool> SessionLinkingService::removeLink(QString linkId)
{
    return removeOne(m_state, std::move(linkId));
}

QCoro::Task<std::vector<training::TrainingSession>>
SessionLinkingService::getPossibleMatchesForPlannedSession(PlannedTrainingSession plannedSession)
{
    return possibleMatches(m_state, std::move(plannedSession));
}

QCoro::Task<std::optional<ExistingLinkDetails>>
SessionLinkingService::getExistingLinkDetails(QString plannedSessionId)
{
    return existingLink(m_state, std::move(plannedSessionId));
}

} // namespace tavrolo::planning
