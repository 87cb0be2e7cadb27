#pragma once

#include "features/training/data/athlete_settings.h"

#include <optional>
#include <vector>

namespace tavrolo::training {

/// The estimates of one session; each may be absent.
struct CapacityEstimationResult
{
    /// Seconds per kilometre.
    std::optional<std::int64_t> ftpa;
    /// Beats per minute.
    std::optional<std::int64_t> lthr;
    /// ml/kg/min.
    std::optional<double> vo2max;

    bool operator==(const CapacityEstimationResult &) const = default;
};

/// One threshold whose estimate moved at least 5 % away from the athlete's setting.
struct ThresholdChange
{
    bool operator==(const ThresholdChange &) const = default;
};

/// Compares FTPa, LTHR and VO2max estimates with the settings, in that order.
class ThresholdChangeDetector final
{
public:
    [[nodiscard]] static std::vector<ThresholdChange>
    detect(const AthleteSettings &settings, const CapacityEstimationResult &result);
};

} // namespace tavrolo::training
