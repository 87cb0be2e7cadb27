#pragma once

#include "features/training/model/time_series.h"

#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::routes {

using training::Coordinate;

/// The geodesic distance in whole metres; 0 where it is not a number.
[[nodiscard]] double pointDistanceMeters(const Coordinate &from, const Coordinate &to);

/// The summed point distances of consecutive positions; 0 below two positions.
[[nodiscard]] double routeLengthMeters(const std::vector<Coordinate> &positions);

/// Every position sample of the session: sub-sessions, laps and samples in their order.
[[nodiscard]] std::vector<Coordinate> sessionPositions(const training::TrainingSession &session);

/// Whether one lap of the session has a position sample.
[[nodiscard]] bool sessionHasGpsData(const training::TrainingSession &session);

} // namespace tavrolo::routes
