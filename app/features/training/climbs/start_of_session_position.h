#pragma once

#include "features/training/model/time_series.h"

#include <optional>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::climbs {

/// The first position sample of the first lap of the first sub-session; none when that lap
/// has none (later laps are not searched). The caller supplies its own default.
[[nodiscard]] std::optional<training::Coordinate>
startOfSessionOrDefault(const training::TrainingSession &session);

} // namespace tavrolo::climbs
