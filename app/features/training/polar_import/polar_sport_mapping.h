#pragma once

#include <QString>

#include <optional>

namespace tavrolo::polar_import {

/// The Polar sport name of an exercise code of the Polar data export ("road_biking" →
/// "road cycling"); the code is lower-cased first, nothing else is changed.
[[nodiscard]] std::optional<QString> mapPolarExerciseToSport(const QString &exerciseName);

/// The FIT sport name of a Polar sport name ("road cycling" → "cycling"), lower-cased first.
[[nodiscard]] std::optional<QString> mapPolarFlowSportToFitType(const QString &sportName);

/// The sub-session type of an exported exercise: its FIT sport, "generic" when either step
/// finds nothing.
[[nodiscard]] QString fitSportForPolarExercise(const QString &exerciseName);

} // namespace tavrolo::polar_import
