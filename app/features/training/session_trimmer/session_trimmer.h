#pragma once

#include "common/date_time.h"

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::session_trimmer {

/// A copy of `session` cut to the time range [start, end] (both ends included), with the
/// summary values that depend on samples rebuilt from the kept samples: a lap from its cut
/// samples, a sub-session from its laps, the session from its sub-sessions. Heart rate,
/// power, distance, speed, altitude, cadence and position samples are cut; every other sample
/// map and value is kept. Distances are the distance covered inside the range. A range given
/// end first is taken from the earlier to the later time.
[[nodiscard]] training::TrainingSession trimTrainingSession(
    const training::TrainingSession &session, common::DateTime start, common::DateTime end);

} // namespace tavrolo::session_trimmer
