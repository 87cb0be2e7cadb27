#pragma once

#include "features/training/data/athlete_settings.h"
#include "features/training/optimal_zone/efficiency_zone_analyzer.h"

#include <optional>

namespace tavrolo::training_charts {

/// What the session charts read of the session details controller: the athlete's settings
/// (their zones) and the optimal heart-rate zone, each absent until loaded.
class SessionDetailsSource
{
public:
    virtual ~SessionDetailsSource() = default;

    [[nodiscard]] virtual std::optional<training::AthleteSettings> athleteSettings() const = 0;
    [[nodiscard]] virtual std::optional<optimal_zone::OptimalZoneResult>
    optimalZoneResult() const = 0;
};

} // namespace tavrolo::training_charts
