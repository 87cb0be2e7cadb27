#pragma once

#include "features/planning/training_session_template.h"
#include "features/planning/workout_step.h"
#include "ui_kit/content_widgets/training_session_template_data.h"

#include <optional>
#include <vector>

namespace tavrolo::planning_template_widget {

/// The display form of a template with its tags, for the template card and the planning
/// page's template lists (the planned energy is not carried).
[[nodiscard]] content_widgets::TrainingSessionTemplateData
toTrainingSessionTemplateData(const planning::TrainingSessionTemplate &source,
                              std::vector<content_widgets::TemplateTagData> tags = {});

/// A step with its sub-steps in order; a step without a sub-step list gets none.
[[nodiscard]] content_widgets::WorkoutStepData toWorkoutStepData(const planning::WorkoutStep &step);

/// "140-155 heartRate" for a range, else the value and the unit ("150 heartRate"); values are
/// rounded half away from zero.
[[nodiscard]] std::optional<QString>
formatIntensityTarget(const std::optional<planning::IntensityTarget> &target);

} // namespace tavrolo::planning_template_widget
