/*
 * Deletes one or more training templates by id and reports the title of each. The argument
 * handling and the overall answer come from runIdDeletion, which receives the texts and a factory
 * from here. The factory loads all templates once and returns a callable for a single id that
 * works on that loaded list.
 */
#include "features/agent/tools/id_deletion.h"
#include "features/agent/tools/training_template_tools.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

// The id key is repeated in the entry built by deleteOneTemplate, so a rename has to cover both.
const IdDeletionTexts templateDeletion{.idKey = "templateId",
                                       .idsKey = "templateIds",
                                       .noun = "template",
                                       .pluralName = "training templates",
                                       .failureLog = "Failed to delete training template: ",
                                       .subject = "training template(s)"};

// Refers to the list without owning it, so the list must stay alive until the task ends. An
// unknown id throws before any deletion is requested.
QCoro::Task<DeletedId>
deleteOneTemplate(std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> repository,
                  const std::vector<planning::TrainingSessionTemplate> &stored,
                  QString id)
{
    const auto found = std::ranges::find(stored, id, &planning::TrainingSessionTemplate::id);
    if (found == stored.end())
        throw std::runtime_error("Exception: Template not found");
    // Copied from the loaded list because the log line and the answer are written after the
    // template is gone from the repository.
    const QString title = found->title;
    co_await repository->deleteTemplate(id);
    logging::getLogger().info(QStringLiteral("Successfully deleted training template: ") + id
                              + QStringLiteral(" (") + title + QLatin1Char(')'));
    co_return DeletedId{
        .entry = {{"templateId", id.toStdString()}, {"templateTitle", title.toStdString()}},
        .singleMessage = QStringLiteral("Training template \"") + title
                         + QStringLiteral("\" deleted successfully")};
}

using Repository = planning::AbstractTrainingSessionTemplateRepository;

QCoro::Task<DeleteOneId> templateDeletionIn(std::shared_ptr<Repository> repository)
{
    // Loaded once: an id given twice is found both times and deleted twice.
    std::vector<planning::TrainingSessionTemplate> templates = co_await repository->getTemplates();
    // Shared and const: every copy of the callable sees the same list, and deleting a template
    // does not shorten it.
    auto stored = std::make_shared<const std::vector<planning::TrainingSessionTemplate>>(
        std::move(templates));
    // The captured pointers keep the repository and the list alive, so the callable has to be kept
    // until its tasks are done.
    co_return [repository, stored](QString id) {
        return deleteOneTemplate(repository, *stored, std::move(id));
    };
}

} // namespace

QCoro::Task<ToolMap> deleteTrainingTemplateTool(runtime::ServiceRegistry &registry,
                                                ToolMap arguments)
{
    // The lambda runs later, inside runIdDeletion, and holds the registry only by reference; the
    // registry must last that long.
    return runIdDeletion(std::move(arguments), templateDeletion, [&registry] {
        return templateDeletionIn(registry.find<Repository>());
    });
}

} // namespace tavrolo::agent_tools
