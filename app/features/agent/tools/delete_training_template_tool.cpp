#include "common/json_text.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/training_template_tools.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

QStringList templateIdsToDelete(const ToolMap &arguments)
{
    if (!arguments.is_object())
        throw std::invalid_argument("the arguments must be a map");
    const auto single = arguments.find("templateId");
    const bool hasSingle = single != arguments.end() && !single->is_null();
    const auto many = arguments.find("templateIds");
    if (many != arguments.end() && !many->is_null() && !many->is_array())
        throw std::invalid_argument("templateIds must be a list");
    const bool hasMany = many != arguments.end() && many->is_array() && !many->empty();
    if (!hasSingle && !hasMany)
        throw InvalidToolArgument(
            QStringLiteral("Either templateId or templateIds must be provided"));
    if (hasSingle && hasMany)
        throw InvalidToolArgument(
            QStringLiteral("Provide either templateId or templateIds, not both"));
    QStringList ids;
    if (hasSingle) {
        if (!single->is_string())
            throw std::invalid_argument("templateId must be a text");
        // Kept even when blank: it then fails as not found.
        ids << QString::fromStdString(single->get<std::string>()).trimmed();
        return ids;
    }
    for (const ToolMap &element : *many) {
        if (!element.is_string())
            continue;
        const QString id = QString::fromStdString(element.get<std::string>()).trimmed();
        if (!id.isEmpty())
            ids << id;
    }
    if (ids.isEmpty())
        throw InvalidToolArgument(QStringLiteral("No valid template IDs provided"));
    return ids;
}

QString deletedTemplatesMessage(const QStringList &deletedTitles, int failed)
{
    const auto deleted = static_cast<int>(deletedTitles.size());
    if (failed == 0 && deleted == 1)
        return QStringLiteral("Training template \"") + deletedTitles.front()
               + QStringLiteral("\" deleted successfully");
    if (failed == 0)
        return QStringLiteral("Successfully deleted %1 training templates").arg(deleted);
    if (deleted > 0)
        return QStringLiteral("Deleted %1 template(s), %2 failed").arg(deleted).arg(failed);
    return QStringLiteral("Failed to delete %1 template(s). Check errors for details.").arg(failed);
}

} // namespace

QCoro::Task<ToolMap> deleteTrainingTemplateTool(runtime::ServiceRegistry &registry,
                                                ToolMap arguments)
{
    logging::getLogger().debug(QStringLiteral("Deleting training template(s) with args: ")
                               + common::jsonValueText(arguments));
    QString error;
    try {
        const QStringList ids = templateIdsToDelete(arguments);
        const auto repository =
            registry.find<planning::AbstractTrainingSessionTemplateRepository>();
        // Loaded once: an id given twice is found both times and deleted twice.
        const std::vector<planning::TrainingSessionTemplate> stored =
            co_await repository->getTemplates();
        ToolMap deleted = ToolMap::array();
        ToolMap failed = ToolMap::array();
        QStringList deletedTitles;
        for (const QString &id : ids) {
            QString failure;
            try {
                const auto found =
                    std::ranges::find(stored, id, &planning::TrainingSessionTemplate::id);
                if (found == stored.end())
                    throw std::runtime_error("Exception: Template not found");
                const QString title = found->title;
                co_await repository->deleteTemplate(id);
                deleted.push_back(
                    {{"templateId", id.toStdString()}, {"templateTitle", title.toStdString()}});
                deletedTitles << title;
                logging::getLogger().info(QStringLiteral("Successfully deleted training template: ")
                                          + id + QStringLiteral(" (") + title + QLatin1Char(')'));
                continue;
            } catch (...) {
                failure = runtime::errorMessage();
            }
            failed.push_back({{"templateId", id.toStdString()}, {"error", failure.toStdString()}});
            logging::getLogger().warning(QStringLiteral("Failed to delete training template: ") + id
                                         + QStringLiteral(" - ") + failure);
        }
        const auto failedCount = static_cast<int>(failed.size());
        const QString message = deletedTemplatesMessage(deletedTitles, failedCount);
        co_return ToolMap{{"success", failedCount == 0},
                          {"deletedCount", deletedTitles.size()},
                          {"failedCount", failedCount},
                          {"deleted", std::move(deleted)},
                          {"failed", std::move(failed)},
                          {"message", message.toStdString()}};
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error deleting training template(s)"), error);
    }
    co_return ToolMap{
        {"success", false},
        {"error", error.toStdString()},
        {"message",
         QString(QStringLiteral("Failed to delete training template(s): ") + error).toStdString()},
        {"deletedCount", 0},
        {"failedCount", 0},
        {"deleted", ToolMap::array()},
        {"failed", ToolMap::array()}};
}

} // namespace tavrolo::agent_tools
