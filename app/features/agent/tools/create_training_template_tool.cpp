/*
 * Turns a model's loosely typed arguments into a training template and either saves it or shows it
 * in the open editor. The exported function runs the work inside answerOrFailure, so the work
 * itself has two ways to fail: a refusal map with a readable reason, or a throw for an argument of
 * the wrong kind. Checks come first and in a fixed order, so the first problem found is the one
 * reported. The template is filled only from values that passed them, and the editor_mode flag
 * then picks between publishing and saving.
 */
#include "common/json_member.h"
#include "common/json_text.h"
#include "features/agent/tools/template_fields.h"
#include "features/agent/tools/template_structure.h"
#include "features/agent/tools/tool_arguments.h"
#include "features/agent/tools/tool_frame.h"
#include "features/agent/tools/training_template_tools.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/template_editor_updates.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QUuid>

#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

const ToolFrameTexts createTemplateFrame{.doing = QStringLiteral("creating training template"),
                                         .action = QStringLiteral("create training template")};

// Gives failedToolResult the same sentence for both of its texts, since these refusals hold no
// internal detail to keep apart from the answer.
ToolMap createRefused(const QString &text)
{
    return failedToolResult(text, text);
}

// An absent flag means a real save. A value of another kind, such as the text "true", throws
// instead of being taken as false, because a wrong guess would store a template that was meant as
// a preview.
bool editorModeOf(const ToolMap &arguments)
{
    const auto *found = common::presentJsonMember(arguments, "editor_mode");
    if (!found)
        return false;
    if (!found->is_boolean())
        throw std::invalid_argument("editor_mode must be a boolean");
    return found->get<bool>();
}

// Models write the planned duration in hours or, above a day's worth, in seconds; a value of
// any other kind is no planned time.
std::optional<double> plannedHoursOf(const ToolMap &arguments)
{
    const auto *found = common::jsonMember(arguments, "totalTimePlanned");
    if (!found || !found->is_number())
        return std::nullopt;
    // The limit itself still counts as hours: 24 stays 24, while 5400 is read as seconds and
    // becomes 1.5.
    const double value = found->get<double>();
    return value > 24 ? value / 3600 : value;
}

QCoro::Task<ToolMap> createTrainingTemplate(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    requireArgumentMap(arguments);
    // Runs before anything reads the structure, so the debug line and the checks below see the
    // prepared arguments, not the ones first sent.
    prepareCreatedStructure(arguments);
    logging::getLogger().debug(QStringLiteral("Creating training template with args: ")
                               + common::jsonValueText(arguments));
    const bool editorMode = editorModeOf(arguments);
    const QString title = textOfKind(arguments, "title").value_or(QString()).trimmed();
    if (title.isEmpty())
        co_return createRefused(QStringLiteral("Title is required and cannot be empty"));
    const QString typeText = textOfKind(arguments, "workoutType").value_or(QString());
    if (typeText.trimmed().isEmpty())
        co_return createRefused(QStringLiteral("WorkoutType is required"));
    // An unknown type is refused with the text as it was given, so the model can see what it
    // wrote.
    const std::optional<planning::WorkoutType> type = workoutTypeFromLooseName(typeText);
    if (!type)
        co_return createRefused(invalidWorkoutTypeText(typeText));
    // Absent, null and empty lists are refused with one message; any other kind that is not a list
    // goes on to the throw below.
    const auto structure = arguments.find("structure");
    if (structure == arguments.end() || structure->is_null()
        || (structure->is_array() && structure->empty()))
        co_return createRefused(QStringLiteral("Structure is required and cannot be empty"));
    if (!structure->is_array())
        throw std::invalid_argument("structure must be a list of steps");
    // Holds either the steps or the reason they could not be read, and that reason becomes the
    // refusal unchanged.
    auto steps = readTemplateSteps(*structure);
    if (!steps)
        co_return createRefused(steps.error());

    planning::TrainingSessionTemplate made;
    made.totalTimePlanned = plannedHoursOf(arguments);
    // Each table entry pairs an argument key with a pointer to a template member, so a further
    // planned number needs only a new entry there and no code here.
    for (const PlannedNumberField &field : plannedNumberFields)
        made.*field.member = numberOfKind(arguments, field.key);
    // A missing unit falls back to meter, but a given one must be known; it is never replaced
    // silently.
    const QString displayUnit =
        textOfKind(arguments, "structureDisplayUnit").value_or(QStringLiteral("meter"));
    if (!isStructureDisplayUnit(displayUnit))
        co_return createRefused(invalidDisplayUnitText(displayUnit));
    if (const auto description = textOfKind(arguments, "description"))
        made.description = description->trimmed();
    // The id is made here and not taken from the arguments, so a call cannot overwrite an existing
    // template by naming its id.
    made.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    made.title = title;
    made.workoutType = *type;
    made.structure = std::move(*steps);
    made.structureDisplayUnit = displayUnit;
    made.tagIds = textListOfKind(arguments, "tagIds").value_or(std::vector<QString>{});
    made.createdDate = common::DateTime::now();

    const std::string typeName = planning::workoutTypeName(made.workoutType).toStdString();
    // Nothing is stored in this branch. The answer therefore says "previewed" and carries no
    // templateId, which would name a template that cannot be loaded.
    if (editorMode) {
        registry.find<planning::TemplateEditorUpdateController>()->publish(made);
        logging::getLogger().info(QStringLiteral("Template updated in editor mode: ") + title);
        co_return ToolMap{{"success", true},
                          {"editor_mode", true},
                          {"template_title", title.toStdString()},
                          {"action", "previewed"}};
    }
    const auto save = registry.find<planning::SaveTrainingSessionTemplateUseCase>();
    // The step count, id and date are copied out now because made is moved into the parameters
    // below and must not be read after that.
    const std::size_t stepCount = made.structure.size();
    const QString id = made.id;
    const QString createdAt = made.createdDate.toIso8601String();
    planning::SaveTrainingSessionTemplateParams params{std::move(made)};
    // A failed save comes back as a value, not a throw, and is worded by the same frame texts that
    // the wrapper uses.
    const auto saved = co_await save->call(std::move(params));
    if (!saved)
        co_return actionFailure(createTemplateFrame, saved.error().message);
    logging::getLogger().info(QStringLiteral("Successfully created training template: ") + id);
    co_return ToolMap{{"success", true},
                      {"templateId", id.toStdString()},
                      {"title", title.toStdString()},
                      {"workoutType", typeName},
                      {"structureSteps", stepCount},
                      {"createdAt", createdAt.toStdString()},
                      {"action", "created"}};
}

} // namespace

QCoro::Task<ToolMap> createTrainingTemplateTool(runtime::ServiceRegistry &registry,
                                                ToolMap arguments)
{
    // Hands on the wrapper's task without waiting itself. The registry is passed by reference and
    // has to outlive that task.
    return answerOrFailure(
        createTemplateFrame, createTrainingTemplate, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
