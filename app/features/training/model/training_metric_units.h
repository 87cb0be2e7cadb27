#pragma once

namespace tavrolo::training {

class TrainingSession;

/// The session in metres, m/s and s/km: a session read for an athlete using miles (distance
/// units "mi") has its distances, speeds and paces, totals and samples, converted back and its
/// units set to "km"; any other session comes back as it is.
[[nodiscard]] TrainingSession toMetricUnits(const TrainingSession &session);

} // namespace tavrolo::training
