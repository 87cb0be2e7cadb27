#pragma once

#include "features/training/climbs/climb_detection.h"

#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::climbs {

/// The climbs of a session's elevation profile: every sample time that has both an altitude
/// and a distance in the same lap, in time order (a later lap wins an equal time).
[[nodiscard]] std::vector<DetectedClimb>
detectSessionClimbs(const training::TrainingSession &session);

} // namespace tavrolo::climbs
