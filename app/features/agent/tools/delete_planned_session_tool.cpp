#include "common/json_text.h"
#include "features/agent/tools/planned_session_tools.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

QStringList idsToDelete(const ToolMap &arguments)
{
    if (!arguments.is_object())
        throw std::invalid_argument("the arguments must be a map");
    const auto single = arguments.find("sessionId");
    const bool hasSingle = single != arguments.end() && !single->is_null();
    const auto many = arguments.find("sessionIds");
    const bool hasMany = many != arguments.end() && many->is_array() && !many->empty();
    if (many != arguments.end() && !many->is_null() && !many->is_array())
        throw std::invalid_argument("sessionIds must be a list");
    if (!hasSingle && !hasMany)
        throw InvalidToolArgument(
            QStringLiteral("Either sessionId or sessionIds must be provided"));
    if (hasSingle && hasMany)
        throw InvalidToolArgument(
            QStringLiteral("Provide either sessionId or sessionIds, not both"));
    QStringList ids;
    if (hasSingle) {
        if (!single->is_string())
            throw std::invalid_argument("sessionId must be a text");
        ids << QString::fromStdString(single->get<std::string>()).trimmed();
    } else {
        for (const ToolMap &element : *many) {
            if (!element.is_string())
                continue;
            const QString id = QString::fromStdString(element.get<std::string>()).trimmed();
            if (!id.isEmpty())
                ids << id;
        }
    }
    if (ids.isEmpty())
        throw InvalidToolArgument(QStringLiteral("No valid session IDs provided"));
    return ids;
}

QString deletedMessage(const std::vector<common::DateTime> &deletedDates, int failed)
{
    const auto deleted = static_cast<int>(deletedDates.size());
    if (failed == 0 && deleted == 1)
        return QStringLiteral("Planned training session for ")
               + deletedDates.front().toLocal().toQDateTime().toString(
                   QStringLiteral("yyyy-MM-dd HH:mm:ss"))
               + QStringLiteral(" deleted successfully");
    if (failed == 0)
        return QStringLiteral("Successfully deleted %1 planned training sessions").arg(deleted);
    if (deleted > 0)
        return QStringLiteral("Deleted %1 session(s), %2 failed").arg(deleted).arg(failed);
    return QStringLiteral("Failed to delete %1 session(s). Check errors for details.").arg(failed);
}

} // namespace

QCoro::Task<ToolMap> deletePlannedSessionTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    logging::getLogger().debug(QStringLiteral("Deleting planned training session(s) with args: ")
                               + common::jsonValueText(arguments));
    QString error;
    try {
        const QStringList ids = idsToDelete(arguments);
        const auto repository = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
        const std::vector<planning::PlannedTrainingSession> stored =
            co_await repository->getPlannedSessions();
        ToolMap deleted = ToolMap::array();
        ToolMap failed = ToolMap::array();
        std::vector<common::DateTime> deletedDates;
        for (const QString &id : ids) {
            QString failure;
            try {
                const auto session =
                    std::ranges::find(stored, id, &planning::PlannedTrainingSession::id);
                if (session == stored.end())
                    throw std::runtime_error("Exception: Session not found");
                co_await repository->deletePlannedSession(id);
                const QString iso = session->scheduledDate.toIso8601String();
                deleted.push_back({{"sessionId", id.toStdString()},
                                   {"scheduledDate", iso.toStdString()},
                                   {"templateId", session->templateId.toStdString()}});
                deletedDates.push_back(session->scheduledDate);
                logging::getLogger().info(
                    QStringLiteral("Successfully deleted planned training session: ") + id
                    + QStringLiteral(" (scheduled for ") + iso + QLatin1Char(')'));
                continue;
            } catch (...) {
                failure = runtime::errorMessage();
            }
            failed.push_back({{"sessionId", id.toStdString()}, {"error", failure.toStdString()}});
            logging::getLogger().warning(QStringLiteral("Failed to delete planned session: ") + id
                                         + QStringLiteral(" - ") + failure);
        }
        const auto failedCount = static_cast<int>(failed.size());
        const QString message = deletedMessage(deletedDates, failedCount);
        co_return ToolMap{{"success", failedCount == 0},
                          {"deletedCount", deletedDates.size()},
                          {"failedCount", failedCount},
                          {"deleted", std::move(deleted)},
                          {"failed", std::move(failed)},
                          {"message", message.toStdString()}};
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error deleting planned training session(s)"),
                                   error);
    }
    co_return ToolMap{
        {"success", false},
        {"error", error.toStdString()},
        {"message",
         QString(QStringLiteral("Failed to delete planned training session(s): ") + error)
             .toStdString()},
        {"deletedCount", 0},
        {"failedCount", 0},
        {"deleted", ToolMap::array()},
        {"failed", ToolMap::array()}};
}

} // namespace tavrolo::agent_tools
