#include "common/json_text.h"
#include "features/agent/tools/id_deletion.h"
#include "features/agent/tools/planned_session_tools.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

const IdDeletionTexts sessionDeletion{.idKey = "sessionId",
                                      .idsKey = "sessionIds",
                                      .noun = "session",
                                      .pluralName = "planned training sessions",
                                      .failureLog = "Failed to delete planned session: "};

QCoro::Task<DeletedId>
deleteOneSession(std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> repository,
                 const std::vector<planning::PlannedTrainingSession> &stored,
                 QString id)
{
    const auto session = std::ranges::find(stored, id, &planning::PlannedTrainingSession::id);
    if (session == stored.end())
        throw std::runtime_error("Exception: Session not found");
    const common::DateTime scheduled = session->scheduledDate;
    const QString templateId = session->templateId;
    co_await repository->deletePlannedSession(id);
    const QString iso = scheduled.toIso8601String();
    logging::getLogger().info(QStringLiteral("Successfully deleted planned training session: ") + id
                              + QStringLiteral(" (scheduled for ") + iso + QLatin1Char(')'));
    co_return DeletedId{.entry = {{"sessionId", id.toStdString()},
                                  {"scheduledDate", iso.toStdString()},
                                  {"templateId", templateId.toStdString()}},
                        .singleMessage = QStringLiteral("Planned training session for ")
                                         + scheduled.toLocal().toQDateTime().toString(
                                             QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                         + QStringLiteral(" deleted successfully")};
}

} // namespace

QCoro::Task<ToolMap> deletePlannedSessionTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    logging::getLogger().debug(QStringLiteral("Deleting planned training session(s) with args: ")
                               + common::jsonValueText(arguments));
    QString error;
    try {
        const QStringList ids = readIdsToDelete(arguments, sessionDeletion);
        const auto repository = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
        // Loaded once, so each id is looked up in the list as it was before the call.
        const std::vector<planning::PlannedTrainingSession> stored =
            co_await repository->getPlannedSessions();
        const DeleteOneId deleteOne = [repository, &stored](QString id) {
            return deleteOneSession(repository, stored, std::move(id));
        };
        co_return co_await deleteEachId(ids, sessionDeletion, deleteOne);
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error deleting planned training session(s)"),
                                   error);
    }
    co_return failedDeletion(error,
                             QStringLiteral("Failed to delete planned training session(s): "));
}

} // namespace tavrolo::agent_tools
