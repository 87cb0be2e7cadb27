#pragma once

#include "ui_kit/content_widgets/workout_step_data.h"

#include <QRectF>
#include <QStringView>

#include <vector>

namespace tavrolo::content_widgets {

/// The steps as they run: a repeat block contributes its flattened body `repeatCount` times
/// (once without a count, never for 0), to any depth.
[[nodiscard]] std::vector<WorkoutStepData>
flattenWorkoutSteps(const std::vector<WorkoutStepData> &steps);

/// A bar's height as a share of the strip: "active" 1.0, warm-up and cool-down 0.5, rest and
/// recovery 0.3, any other class 0.6 (compared in lower case).
[[nodiscard]] double intensityHeightFactor(QStringView intensityClass);

/// The opacity of a bar of that height factor: 1.0 from 1, 0.45 from 0.5, else 0.3.
[[nodiscard]] double intensityOpacity(double heightFactor);

struct WorkoutStripBar
{
    QRectF rect;
    double opacity = 1.0;
};

/// The bars of the strip in a box at (0, 0): one per executed step of positive length, widths
/// by their share of the summed lengths (at least 1), 1.5 apart, on a common bottom line.
/// No such step gives no bars.
[[nodiscard]] std::vector<WorkoutStripBar>
workoutStripBars(const std::vector<WorkoutStepData> &steps, QSizeF box);

} // namespace tavrolo::content_widgets
