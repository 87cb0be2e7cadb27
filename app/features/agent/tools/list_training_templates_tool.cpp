/*
 * Lists the stored training templates as JSON, newest first. The tool function passes its frame
 * and the listing coroutine to answerOrFailure; the coroutine reads the templates, sorts them and
 * converts each one through listedTemplate. The arguments travel along, but the listing ignores
 * them.
 */
#include "common/json_array_of.h"
#include "features/agent/tools/tool_frame.h"
#include "features/agent/tools/training_template_tools.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <algorithm>

namespace tavrolo::agent_tools {

namespace {

const ToolFrameTexts templateListFrame{
    .doing = QStringLiteral("listing training templates"),
    .action = QStringLiteral("list training templates"),
    .emptyFields = {{"templates", ToolMap::array()}, {"count", 0}}};

// Both branches are wrapped in ToolMap because the conditional operator needs one common type;
// write runs only when there is a value.
template<typename T, typename Write>
ToolMap valueOrNull(const std::optional<T> &value, Write write)
{
    return value ? ToolMap(write(*value)) : ToolMap(nullptr);
}

// Optional fields that are unset appear as null, so the keys are the same for each template. The
// structure itself is left out: a template with four entries in it reports "structureSteps": 4.
ToolMap listedTemplate(const planning::TrainingSessionTemplate &stored)
{
    const auto plain = [](const auto &value) { return value; };
    const auto text = [](const QString &value) { return value.toStdString(); };
    const auto iso = [](const common::DateTime &value) {
        return value.toIso8601String().toStdString();
    };
    return ToolMap{{"id", stored.id.toStdString()},
                   {"title", stored.title.toStdString()},
                   {"description", valueOrNull(stored.description, text)},
                   {"type", planning::workoutTypeName(stored.workoutType).toStdString()},
                   {"time", valueOrNull(stored.totalTimePlanned, plain)},
                   {"distance", valueOrNull(stored.distancePlanned, plain)},
                   {"createdDate", iso(stored.createdDate)},
                   {"modifiedDate", valueOrNull(stored.modifiedDate, iso)},
                   {"structureSteps", stored.structure.size()},
                   {"tagIds", common::jsonArrayOf<ToolMap>(stored.tagIds, &QString::toStdString)}};
}

QCoro::Task<ToolMap> listTrainingTemplates(runtime::ServiceRegistry &registry,
                                           ToolMap /*arguments*/)
{
    const auto repository = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    std::vector<planning::TrainingSessionTemplate> stored = co_await repository->getTemplates();
    logging::getLogger().info(QStringLiteral("Found %1 training templates").arg(stored.size()));
    // Using isAfter as the "less than" gives descending order: a template created on 3 March
    // precedes one of 1 March, and equal dates keep the repository's order.
    std::ranges::stable_sort(stored, [](const auto &left, const auto &right) {
        return left.createdDate.isAfter(right.createdDate);
    });
    ToolMap templates = common::jsonArrayOf<ToolMap>(stored, listedTemplate);
    // The count has to be taken before the array is moved into the answer, since a moved-from
    // array no longer has its elements.
    const std::size_t count = templates.size();
    co_return ToolMap{{"success", true}, {"templates", std::move(templates)}, {"count", count}};
}

} // namespace

QCoro::Task<ToolMap> listTrainingTemplatesTool(runtime::ServiceRegistry &registry,
                                               ToolMap arguments)
{
    logging::getLogger().debug(QStringLiteral("Listing training templates"));
    return answerOrFailure(
        templateListFrame, listTrainingTemplates, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
