#pragma once

#include "features/training/data/athlete_settings.h"
#include "features/training/model/time_series.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tavrolo::training {

class Lap;
class TrainingSession;

/// The coefficients (k, y) of the exponential heart-rate training impulse.
struct TrimpCoefficients
{
    double k = 0.0;
    double y = 0.0;

    [[nodiscard]] static TrimpCoefficients forGender(AthleteGender gender);
};

/// Effort scores of laps: TSS from power for cycling, RSS from pace for running, TRIMP from
/// heart rate otherwise and as the fallback. An effort series maps each sample time but the
/// last to the score accumulated from the lap's start; a lap without a usable score gets an
/// empty series. Pure functions.
class TrainingLoadCalculator final
{
public:
    /// A copy of the session with every lap's effort series recomputed; the session unchanged
    /// (and the failure logged) when scoring throws.
    [[nodiscard]] static TrainingSession calculateEffortForSession(const TrainingSession &session,
                                                                   const AthleteSettings &settings);
    [[nodiscard]] static RealSeries calculateEffortForLap(const Lap &lap,
                                                          const AthleteSettings &settings);

    [[nodiscard]] static RealSeries
    calculateTSS(const RealSeries &powerSamples, std::int64_t ftp, common::Microseconds duration);
    /// `thresholdPace` in seconds per kilometre; pace samples of 0 or less count as standing.
    [[nodiscard]] static RealSeries calculateRSS(const RealSeries &paceSamples,
                                                 std::optional<std::int64_t> thresholdPace,
                                                 common::Microseconds duration);
    [[nodiscard]] static RealSeries calculateTRIMP(const IntSeries &heartRateSamples,
                                                   std::int64_t maxHeartRate,
                                                   std::int64_t restingHeartRate,
                                                   TrimpCoefficients coefficients);

    /// Mean of the fourth powers of the 30 s rolling means of the 1 Hz resampled values, to the
    /// power 1/4; none under 1200 s of span. `sortedTimes` ascending microseconds.
    [[nodiscard]] static std::optional<double>
    calculateNormalizedPowerPublic(std::span<const std::int64_t> sortedTimes,
                                   std::span<const double> values);
    [[nodiscard]] static std::optional<double>
    calculateNormalizedPowerPublic(const RealSeries &samples);

    /// The sum of the last value of every lap's non-empty effort series.
    [[nodiscard]] static double getTotalEffortForSession(const TrainingSession &session);
};

} // namespace tavrolo::training
