/*
 * Converts a workout step to JSON with its keys in a fixed order, calling itself for nested steps
 * so that the output follows the tree to any depth.
 */
#include "ui_kit/content_widgets/workout_step_data.h"

namespace tavrolo::content_widgets {

nlohmann::ordered_json WorkoutStepData::toMap() const
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["name"] = name.toStdString();
    map["intensityClass"] = intensityClass.toStdString();
    map["lengthValue"] = lengthValue;
    map["lengthUnit"] = lengthUnit.toStdString();
    map["intensityTarget"] =
        intensityTarget ? nlohmann::ordered_json(intensityTarget->toStdString()) : nullptr;
    // Absent and empty sub-steps stay distinct: a step without the list gets null, while one with
    // an empty list gets an empty array.
    if (subSteps) {
        auto list = nlohmann::ordered_json::array();
        for (const WorkoutStepData &step : *subSteps)
            list.push_back(step.toMap());
        map["subSteps"] = std::move(list);
    } else {
        map["subSteps"] = nullptr;
    }
    map["repeatCount"] = repeatCount ? nlohmann::ordered_json(*repeatCount) : nullptr;
    return map;
}

} // namespace tavrolo::content_widgets
