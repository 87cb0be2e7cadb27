/*
 * Fills a new race result by plain copies, taking only the distance from the detection and the
 * rest from the arguments.
 */
#include "screens/training/race/ui/detected_race_prefill.h"

namespace tavrolo::race {

RaceResult detectedRacePrefill(const RaceDetectionResult &detection,
                               const QString &sessionId,
                               common::Microseconds sessionDuration,
                               const common::DateTime &sessionStart,
                               const common::DateTime &now)
{
    RaceResult prefill;
    prefill.distanceMeters = detection.distance.meters;
    // This is the duration of the whole session, not a time measured over the detected distance.
    prefill.time = sessionDuration;
    prefill.date = sessionStart;
    prefill.linkedSessionId = sessionId;
    prefill.source = RaceResultSource::AutoDetected;
    prefill.createdAt = now;
    return prefill;
}

} // namespace tavrolo::race
