/*
 * Pairs each estimate with the athlete's matching setting and adds one entry for each pair that
 * lies far enough apart, in either direction. A pair with either side absent adds nothing.
 */
#include "features/training/capacity/threshold_change_detector.h"

#include <array>
#include <cmath>
#include <utility>

namespace tavrolo::training {

namespace {

constexpr double minimumChangePercent = 5.0;

bool movedEnough(std::optional<double> estimate, std::optional<double> setting)
{
    if (!estimate || !setting) {
        return false;
    }
    double percent = 0.0;
    // A zero setting can't be divided by, so a nonzero estimate against it counts as a full 100 %
    // change.
    if (*setting == 0.0) {
        percent = *estimate != 0.0 ? 100.0 : 0.0;
    } else {
        percent = (*estimate - *setting) / *setting * 100.0;
    }
    // The limit itself counts: against a setting of 300, an estimate of 285 is -5 % and passes,
    // while 286 is about -4.7 % and doesn't.
    return percent != 0.0 && std::abs(percent) >= minimumChangePercent;
}

std::optional<double> asReal(std::optional<std::int64_t> value)
{
    return value ? std::optional(static_cast<double>(*value)) : std::nullopt;
}

} // namespace

std::vector<ThresholdChange> ThresholdChangeDetector::detect(const AthleteSettings &settings,
                                                             const CapacityEstimationResult &result)
{
    const std::array<std::pair<std::optional<double>, std::optional<double>>, 3> pairs{{
        {asReal(result.ftpa), asReal(settings.ftpa)},
        {asReal(result.lthr), asReal(settings.lthr)},
        {result.vo2max, settings.vo2max},
    }};
    std::vector<ThresholdChange> changes;
    for (const auto &[estimate, setting] : pairs) {
        if (movedEnough(estimate, setting)) {
            changes.push_back(ThresholdChange{});
        }
    }
    return changes;
}

} // namespace tavrolo::training
