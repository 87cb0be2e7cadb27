#pragma once

#include "features/training/model/time_series.h"

namespace tavrolo::similar_sessions {

class DistanceCalculator
{
public:
    virtual ~DistanceCalculator() = default;
    /// Metres between two positions.
    [[nodiscard]] virtual double calculate(const training::Coordinate &a,
                                           const training::Coordinate &b) const = 0;
};

/// Great-circle distance on a sphere of the Earth's mean radius.
class HaversineDistanceCalculator final : public DistanceCalculator
{
public:
    static constexpr double earthRadiusMeters = 6'371'000.0;

    [[nodiscard]] double calculate(const training::Coordinate &a,
                                   const training::Coordinate &b) const override;
};

} // namespace tavrolo::similar_sessions
