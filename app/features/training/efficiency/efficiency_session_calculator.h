#pragma once

#include <optional>

namespace tavrolo::training {

class TrainingSession;

/// The efficiency values stored with a session; each may be absent.
struct EfficiencyMetrics
{
    std::optional<double> hrPaceFactor;
    std::optional<double> hrPowerFactor;
    std::optional<double> decoupling;
    /// Equal to hrPaceFactor.
    std::optional<double> runningEconomy;

    bool operator==(const EfficiencyMetrics &) const = default;
};

/// The session's efficiency values from the samples of all its laps, by its sport: pace for
/// running (from speed when there is no pace), power for cycling, power else pace otherwise.
/// None without heart rate or when no value comes out.
[[nodiscard]] std::optional<EfficiencyMetrics>
computeEfficiencyMetricsForSession(const TrainingSession &session);

} // namespace tavrolo::training
