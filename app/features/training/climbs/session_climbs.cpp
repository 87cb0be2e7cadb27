/*
 * Merges the altitude and distance samples of all laps into one elevation profile and hands it to
 * detectClimbs.
 */
#include "features/training/climbs/session_climbs.h"

#include "features/training/model/training_session.h"

#include <map>

namespace tavrolo::climbs {

std::vector<DetectedClimb> detectSessionClimbs(const training::TrainingSession &session)
{
    // Keyed by instant, so the profile comes out in time order whatever the laps' order.
    std::map<std::int64_t, ClimbPoint> profile;
    for (const auto &subSession : session.sessions()) {
        for (const auto &lap : subSession.laps()) {
            const auto &altitudes = lap.altitudeSamples();
            const auto &distances = lap.distanceSamples();
            // Both series must come from the same lap, so a lap lacking either adds nothing.
            if (altitudes.isEmpty() || distances.isEmpty()) {
                continue;
            }
            for (std::size_t i = 0; i < altitudes.size(); ++i) {
                const common::DateTime time = altitudes.timeAt(i);
                // Altitude times drive the loop; one for which the lap yields no distance is
                // dropped.
                const auto distance = distances.value(time);
                if (!distance) {
                    continue;
                }
                // Overwrites an existing entry, where a plain insert would keep the earlier lap's
                // point.
                profile.insert_or_assign(time.microsecondsSinceEpoch(),
                                         ClimbPoint{*distance, altitudes.valueAt(i), time});
            }
        }
    }
    // A climb needs a start and a peak, so fewer than two points can be answered without copying.
    if (profile.size() < 2) {
        return {};
    }
    std::vector<ClimbPoint> points;
    points.reserve(profile.size());
    for (const auto &[instant, point] : profile) {
        points.push_back(point);
    }
    return detectClimbs(points);
}

} // namespace tavrolo::climbs
