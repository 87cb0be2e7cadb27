#pragma once

#include "common/date_time.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::polar_export {

/// A training-session file of the Polar data export as one session: a sub-session per
/// exercise, Polar's automatic laps (with a remainder lap) or one lap per exercise, the samples
/// and the route of each lap's span. Nothing when the session starts before `start` or stops
/// after `end`. Throws JsonShapeError or nlohmann's parse error when the file breaks its shape.
[[nodiscard]] std::optional<training::TrainingSession>
parseSessionFromJsonFileString(const QString &text,
                               const QString &path,
                               const std::optional<common::DateTime> &start,
                               const std::optional<common::DateTime> &end);

[[nodiscard]] std::optional<training::TrainingSession>
parseTrainingSessionFile(const nlohmann::ordered_json &session,
                         const QString &path,
                         const std::optional<common::DateTime> &start,
                         const std::optional<common::DateTime> &end);

/// At or after the lap's start and strictly before its end.
[[nodiscard]] bool isSampleDuringLap(const common::DateTime &time, const training::Lap &lap);

} // namespace tavrolo::polar_export
