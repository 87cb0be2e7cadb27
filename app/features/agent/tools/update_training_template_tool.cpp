/*
 * Changes the given fields of one stored training template on behalf of a tool call. The work
 * looks the template up by id, reads the arguments into a set of changes, and merges these into a
 * copy that goes to the update use case. Reading the changes either fills the whole set or stops
 * at the first refusal, so nothing is stored from a partly valid call. The entry function at the
 * end runs all this inside the shared frame, which logs and answers whatever is thrown.
 */
#include "common/date_time.h"
#include "features/agent/tools/template_fields.h"
#include "features/agent/tools/template_structure.h"
#include "features/agent/tools/tool_arguments.h"
#include "features/agent/tools/tool_frame.h"
#include "features/agent/tools/training_template_tools.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <algorithm>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

const ToolFrameTexts updateTemplateFrame{.calling = QStringLiteral("Updating training template"),
                                         .doing = QStringLiteral("updating training template"),
                                         .action = QStringLiteral("update training template")};

// For refusals whose short error and full message are the same text.
ToolMap templateUpdateRefused(const QString &text)
{
    return failedToolResult(text, text);
}

/// The checked values of an update, or the text it is refused with.
struct TemplateChangesRead
{
    planning::TrainingSessionTemplateChanges changes;
    // When this is set, the changes may be half filled and must not be applied; the caller checks
    // it first.
    std::optional<QString> refusal;
};

// Fields are checked in a fixed order and the first bad one ends the reading, so a call with both
// a wrong workout type and an empty structure hears only of the workout type. The arguments are
// taken by non-const reference because the step lengths are converted inside them.
TemplateChangesRead changesOf(ToolMap &arguments)
{
    TemplateChangesRead read;
    planning::TrainingSessionTemplateChanges &changes = read.changes;
    if (const auto type = textOfKind(arguments, "workoutType")) {
        changes.workoutType = workoutTypeNamed(*type);
        if (!changes.workoutType) {
            read.refusal = invalidWorkoutTypeText(*type);
            return read;
        }
    }
    const auto structure = arguments.find("structure");
    // A null structure counts as not given, whereas an empty list is refused below: it would
    // otherwise ask for a template without steps.
    if (structure != arguments.end() && !structure->is_null()) {
        // A wrong kind throws instead of setting the refusal, so it is answered by the frame as
        // "Failed to update training template: structure must be a list of steps".
        if (!structure->is_array())
            throw std::invalid_argument("structure must be a list of steps");
        if (structure->empty()) {
            read.refusal = QStringLiteral("Structure cannot be empty when provided");
            return read;
        }
        // Must run before the steps are read, since it rewrites the lengths in place and the
        // reader takes them from the same list.
        convertTimeLengthsToSeconds(*structure, false);
        auto steps = readTemplateSteps(*structure);
        if (!steps) {
            read.refusal = steps.error();
            return read;
        }
        changes.structure = std::move(*steps);
    }
    if (const auto unit = textOfKind(arguments, "structureDisplayUnit")) {
        if (!isStructureDisplayUnit(*unit)) {
            read.refusal = invalidDisplayUnitText(*unit);
            return read;
        }
        changes.structureDisplayUnit = *unit;
    }
    // Title and description are taken in their text form whatever their kind, and an empty
    // title is stored as given.
    if (const auto title = textOrValueText(arguments, "title"))
        changes.title = title->trimmed();
    if (const auto description = textOrValueText(arguments, "description"))
        changes.description = description->trimmed();
    changes.totalTimePlanned = numberOfKind(arguments, "totalTimePlanned");
    // Each table entry pairs an argument key with a pointer to the member of the changes it fills,
    // so a planned number added to that table is read here without further code.
    for (const PlannedNumberField &field : plannedNumberFields)
        changes.*field.change = numberOfKind(arguments, field.key);
    changes.tagIds = textListOfKind(arguments, "tagIds");
    // Set on each accepted read, so an update that names no other field still moves the modified
    // date.
    changes.modifiedDate = common::DateTime::now();
    return read;
}

// The template is looked up before the changes are read, so an unknown id is reported even when
// other arguments are wrong too. The registry is held by reference across the awaits and must
// outlive the task.
QCoro::Task<ToolMap> updateTrainingTemplate(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    requireArgumentMap(arguments);
    const QString templateId = textOfKind(arguments, "templateId").value_or(QString());
    if (templateId.trimmed().isEmpty())
        co_return failedToolResult(
            QStringLiteral("templateId is required"),
            QStringLiteral("templateId is required to update a training template"));
    const auto repository = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    const auto update = registry.find<planning::UpdateTrainingSessionTemplateUseCase>();
    const std::vector<planning::TrainingSessionTemplate> stored =
        co_await repository->getTemplates();
    // Trimmed for the search only: " t1 " finds "t1", and the answer gives back " t1 " as sent,
    // while the log line uses the stored id.
    const auto found =
        std::ranges::find(stored, templateId.trimmed(), &planning::TrainingSessionTemplate::id);
    if (found == stored.end())
        co_return failedToolResult(QStringLiteral("Template not found: ") + templateId,
                                   QStringLiteral("No training template found with ID: ")
                                       + templateId);
    const TemplateChangesRead read = changesOf(arguments);
    if (read.refusal)
        co_return templateUpdateRefused(*read.refusal);
    // The merge yields a new template and leaves the one in the list as it was.
    planning::TrainingSessionTemplate changed = found->copyWith(read.changes);
    // The title, type, step count and id are taken out now because the template is moved into the
    // parameters below and must not be read after that.
    const QString title = changed.title;
    const std::string typeName = planning::workoutTypeName(changed.workoutType).toStdString();
    const std::size_t stepCount = changed.structure.size();
    const QString id = changed.id;
    planning::UpdateTrainingSessionTemplateParams params{std::move(changed)};
    const auto result = co_await update->call(std::move(params));
    // An error returned by the use case does not throw, so the frame would not shape it; this
    // gives it the same form.
    if (!result)
        co_return actionFailure(updateTemplateFrame, result.error().message);
    logging::getLogger().info(QStringLiteral("Successfully updated training template: ") + id
                              + QStringLiteral(" (") + title + QLatin1Char(')'));
    co_return ToolMap{{"success", true},
                      {"templateId", templateId.toStdString()},
                      {"title", title.toStdString()},
                      {"workoutType", typeName},
                      {"structureSteps", stepCount},
                      {"action", "updated"},
                      {"message",
                       QString(QStringLiteral("Training template \"") + title
                               + QStringLiteral("\" updated successfully"))
                           .toStdString()}};
}

} // namespace

// Hands on the frame's task without awaiting it, so the registry has to live until the caller has
// finished that task.
QCoro::Task<ToolMap> updateTrainingTemplateTool(runtime::ServiceRegistry &registry,
                                                ToolMap arguments)
{
    return answerOrFailure(
        updateTemplateFrame, updateTrainingTemplate, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
