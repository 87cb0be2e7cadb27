/*
 * Turns stored templates and their workout steps into the plain display data of the content
 * widgets. toTrainingSessionTemplateData() copies the planned totals and converts each top-level
 * step, and toWorkoutStepData() calls itself for nested steps. Enum values become text through the
 * planning name tables. Nothing here keeps state, so the functions can be called in any order.
 */
#include "screens/planning/template_widget/template_data_conversion.h"

#include <cmath>

namespace tavrolo::planning_template_widget {
namespace {

QString wholeNumber(double value)
{
    return QString::number(static_cast<long long>(std::round(value)));
}

// Only a repetition that ends after a number of steps has a count; a condition value of 2.6 gives
// 3.
std::optional<int> repeatCountOf(const planning::WorkoutStep &step)
{
    if (step.type != planning::StepType::repetition || !step.repeatCondition
        || step.repeatCondition->type != planning::RepeatConditionType::stepCount)
        return std::nullopt;
    return static_cast<int>(std::round(step.repeatCondition->value));
}

} // namespace

std::optional<QString> formatIntensityTarget(const std::optional<planning::IntensityTarget> &target)
{
    if (!target)
        return std::nullopt;
    const QString unit = planning::intensityUnitNames.nameOf(target->unit);
    if (target->minValue || target->maxValue) {
        const QString low = target->minValue ? wholeNumber(*target->minValue) : QString();
        const QString high = target->maxValue ? wholeNumber(*target->maxValue) : QString();
        // A range needs both bounds. With a minimum of 140, no maximum and a value of 150, the
        // text falls through to the single value, "150" and the unit.
        if (!low.isEmpty() && !high.isEmpty())
            return low + u'-' + high + u' ' + unit;
    }
    return wholeNumber(target->value) + u' ' + unit;
}

content_widgets::WorkoutStepData toWorkoutStepData(const planning::WorkoutStep &step)
{
    content_widgets::WorkoutStepData data;
    data.name = step.name;
    data.intensityClass = planning::intensityClassNames.nameOf(step.intensityClass);
    data.lengthValue = step.length.value;
    data.lengthUnit = planning::lengthUnitNames.nameOf(step.length.unit);
    data.intensityTarget = formatIntensityTarget(step.intensityTarget);
    // An empty list is still assigned as an empty list, which differs from having no list. Null
    // entries are skipped, so the result can be shorter than the source.
    if (step.steps) {
        std::vector<content_widgets::WorkoutStepData> subSteps;
        subSteps.reserve(step.steps->size());
        for (const auto &subStep : *step.steps) {
            if (subStep)
                subSteps.push_back(toWorkoutStepData(*subStep));
        }
        data.subSteps = std::move(subSteps);
    }
    data.repeatCount = repeatCountOf(step);
    return data;
}

content_widgets::TrainingSessionTemplateData
toTrainingSessionTemplateData(const planning::TrainingSessionTemplate &source,
                              std::vector<content_widgets::TemplateTagData> tags)
{
    content_widgets::TrainingSessionTemplateData data;
    data.id = source.id;
    data.title = source.title;
    data.description = source.description;
    data.workoutType = planning::workoutTypeNames.nameOf(source.workoutType);
    data.totalTimePlanned = source.totalTimePlanned;
    data.distancePlanned = source.distancePlanned;
    data.tssPlanned = source.tssPlanned;
    data.ifPlanned = source.ifPlanned;
    data.caloriesPlanned = source.caloriesPlanned;
    data.elevationGainPlanned = source.elevationGainPlanned;
    for (const auto &step : source.structure) {
        if (step)
            data.structure.push_back(toWorkoutStepData(*step));
    }
    data.structureDisplayUnit = source.structureDisplayUnit;
    data.tags = std::move(tags);
    data.createdDate = source.createdDate;
    data.modifiedDate = source.modifiedDate;
    return data;
}

} // namespace tavrolo::planning_template_widget
