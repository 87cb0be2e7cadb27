/*
 * Decides whether a session looks like a race by matching its distance to a standard one first and
 * then letting the heart rate veto the match.
 */
#include "features/training/race/race_auto_detect.h"

#include <cmath>

namespace tavrolo::race {

namespace {

constexpr double distanceTolerance = 0.03;
constexpr double minimumHeartRateRatio = 0.9;

} // namespace

std::optional<RaceDetectionResult> detectRaceFromSession(std::optional<double> averageHeartRate,
                                                         common::Microseconds duration,
                                                         double maxHeartRate,
                                                         double distanceMeters)
{
    // Written as "not above" so that a distance that is not a number is refused too.
    if (!(distanceMeters > 0) || duration <= common::Microseconds::zero()) {
        return std::nullopt;
    }
    const StandardRaceDistance *match = nullptr;
    for (const auto &candidate : detectionRaceDistances) {
        // The tolerance is relative to the standard distance: 5K accepts 4850 to 5150 m. The
        // windows of the listed distances do not overlap, so stopping at the first match loses
        // nothing.
        if (std::abs(distanceMeters - candidate.meters) / candidate.meters <= distanceTolerance) {
            match = &candidate;
            break;
        }
    }
    if (match == nullptr) {
        return std::nullopt;
    }
    // Without an average or a positive maximum the distance alone decides. With 170 of 190 the
    // ratio is 0.895 and the session is refused.
    if (averageHeartRate && maxHeartRate > 0
        && *averageHeartRate / maxHeartRate < minimumHeartRateRatio) {
        return std::nullopt;
    }
    return RaceDetectionResult{*match};
}

} // namespace tavrolo::race
