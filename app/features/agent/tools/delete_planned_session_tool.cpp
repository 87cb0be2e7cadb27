/*
 * Deletes one or more planned sessions by id and describes each one removed. The shared
 * runIdDeletion reads the arguments and drives the work; this code supplies its wording and a
 * factory. The factory loads the sessions once and returns a callable that deletes a single id, so
 * all ids in a call are checked against the same list.
 */
#include "features/agent/tools/id_deletion.h"
#include "features/agent/tools/planned_session_tools.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

// The id key here is also the one deleteOneSession writes into its entry, so the two have to
// change together.
const IdDeletionTexts sessionDeletion{.idKey = "sessionId",
                                      .idsKey = "sessionIds",
                                      .noun = "session",
                                      .pluralName = "planned training sessions",
                                      .failureLog = "Failed to delete planned session: ",
                                      .subject = "planned training session(s)"};

// Takes the list by reference, so whoever holds it must keep it alive until this task has
// finished. An id not in the list throws before the repository is asked to delete anything.
QCoro::Task<DeletedId>
deleteOneSession(std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> repository,
                 const std::vector<planning::PlannedTrainingSession> &stored,
                 QString id)
{
    const auto session = std::ranges::find(stored, id, &planning::PlannedTrainingSession::id);
    if (session == stored.end())
        throw std::runtime_error("Exception: Session not found");
    // The date and template id come from the loaded list, since the repository no longer has the
    // session when the answer is built.
    const common::DateTime scheduled = session->scheduledDate;
    const QString templateId = session->templateId;
    co_await repository->deletePlannedSession(id);
    const QString iso = scheduled.toIso8601String();
    logging::getLogger().info(QStringLiteral("Successfully deleted planned training session: ") + id
                              + QStringLiteral(" (scheduled for ") + iso + QLatin1Char(')'));
    // The entry carries the ISO date for the model, the message the local time for people: 06:00
    // UTC reads 08:00:00 in a zone two hours ahead.
    co_return DeletedId{.entry = {{"sessionId", id.toStdString()},
                                  {"scheduledDate", iso.toStdString()},
                                  {"templateId", templateId.toStdString()}},
                        .singleMessage = QStringLiteral("Planned training session for ")
                                         + scheduled.toLocal().toQDateTime().toString(
                                             QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                         + QStringLiteral(" deleted successfully")};
}

using Repository = planning::AbstractPlannedTrainingSessionRepository;

QCoro::Task<DeleteOneId> sessionDeletionIn(std::shared_ptr<Repository> repository)
{
    // Loaded once, so each id is looked up in the list as it was before the call.
    std::vector<planning::PlannedTrainingSession> sessions =
        co_await repository->getPlannedSessions();
    auto stored =
        std::make_shared<const std::vector<planning::PlannedTrainingSession>>(std::move(sessions));
    // The callable owns both the repository and the list through shared pointers, so its copies
    // use one list. It must outlive the tasks it returns, which only refer to that list.
    co_return [repository, stored](QString id) {
        return deleteOneSession(repository, *stored, std::move(id));
    };
}

} // namespace

QCoro::Task<ToolMap> deletePlannedSessionTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    // The repository is looked up when runIdDeletion calls the lambda, not here. The registry is
    // captured by reference and must still exist then.
    return runIdDeletion(std::move(arguments), sessionDeletion, [&registry] {
        return sessionDeletionIn(registry.find<Repository>());
    });
}

} // namespace tavrolo::agent_tools
