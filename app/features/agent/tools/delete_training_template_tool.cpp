#include "common/json_text.h"
#include "features/agent/tools/id_deletion.h"
#include "features/agent/tools/training_template_tools.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

const IdDeletionTexts templateDeletion{.idKey = "templateId",
                                       .idsKey = "templateIds",
                                       .noun = "template",
                                       .pluralName = "training templates",
                                       .failureLog = "Failed to delete training template: "};

QCoro::Task<DeletedId>
deleteOneTemplate(std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> repository,
                  const std::vector<planning::TrainingSessionTemplate> &stored,
                  QString id)
{
    const auto found = std::ranges::find(stored, id, &planning::TrainingSessionTemplate::id);
    if (found == stored.end())
        throw std::runtime_error("Exception: Template not found");
    const QString title = found->title;
    co_await repository->deleteTemplate(id);
    logging::getLogger().info(QStringLiteral("Successfully deleted training template: ") + id
                              + QStringLiteral(" (") + title + QLatin1Char(')'));
    co_return DeletedId{
        .entry = {{"templateId", id.toStdString()}, {"templateTitle", title.toStdString()}},
        .singleMessage = QStringLiteral("Training template \"") + title
                         + QStringLiteral("\" deleted successfully")};
}

} // namespace

QCoro::Task<ToolMap> deleteTrainingTemplateTool(runtime::ServiceRegistry &registry,
                                                ToolMap arguments)
{
    logging::getLogger().debug(QStringLiteral("Deleting training template(s) with args: ")
                               + common::jsonValueText(arguments));
    QString error;
    try {
        const QStringList ids = readIdsToDelete(arguments, templateDeletion);
        const auto repository =
            registry.find<planning::AbstractTrainingSessionTemplateRepository>();
        // Loaded once: an id given twice is found both times and deleted twice.
        const std::vector<planning::TrainingSessionTemplate> stored =
            co_await repository->getTemplates();
        const DeleteOneId deleteOne = [repository, &stored](QString id) {
            return deleteOneTemplate(repository, stored, std::move(id));
        };
        co_return co_await deleteEachId(ids, templateDeletion, deleteOne);
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error deleting training template(s)"), error);
    }
    co_return failedDeletion(error, QStringLiteral("Failed to delete training template(s): "));
}

} // namespace tavrolo::agent_tools
