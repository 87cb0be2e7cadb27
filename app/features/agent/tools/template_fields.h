#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "features/planning/training_session_template.h"
#include "features/planning/workout_type.h"

#include <QString>

#include <array>
#include <optional>

// The template tools' readings of single fields: the workout type, the structure display unit
// and the planned numbers.
namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// Create's reading: the text trimmed, lower-cased and without runs of blanks, "_" and "-"
/// looked up among the common names of each sport ("Outdoor Cycling" is bike), else a type
/// name ignoring case (after trimming only, so "xc ski" names none).
[[nodiscard]] std::optional<planning::WorkoutType> workoutTypeFromLooseName(const QString &text);

/// Update's reading: a type name ignoring letter case, the text as it is.
[[nodiscard]] std::optional<planning::WorkoutType> workoutTypeNamed(const QString &text);

/// "Invalid workoutType: X. Valid types: swim, bike, …".
[[nodiscard]] QString invalidWorkoutTypeText(const QString &value);

/// "meter", "mile", "kilometer" or "yard", exactly.
[[nodiscard]] bool isStructureDisplayUnit(const QString &unit);

/// "Invalid structureDisplayUnit: X. Valid units: meter, mile, kilometer, yard".
[[nodiscard]] QString invalidDisplayUnitText(const QString &value);

/// A planned value that both tools take as a plain floating number.
struct PlannedNumberField
{
    const char *key;
    std::optional<double> planning::TrainingSessionTemplate::*member;
    std::optional<double> planning::TrainingSessionTemplateChanges::*change;
};

/// Every planned value but "totalTimePlanned", whose reading differs between the tools.
extern const std::array<PlannedNumberField, 6> plannedNumberFields;

} // namespace tavrolo::agent_tools
