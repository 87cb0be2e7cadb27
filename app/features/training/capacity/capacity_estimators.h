#pragma once

#include "features/training/model/time_series.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tavrolo::training {

/// Threshold pace from the fastest 20 minutes of a run.
class FtpaEstimator final
{
public:
    /// 1.05 x the lowest mean pace (seconds per kilometre) over a covered 1200 s window
    /// without pauses, rounded half away from zero; none without such a window.
    [[nodiscard]] static std::optional<std::int64_t> estimate(const RealSeries &paceSamples);
};

/// Lactate threshold heart rate.
class LthrEstimator final
{
public:
    /// The fewest heart-rate samples a session needs for an estimate.
    static constexpr std::size_t minimumSamples = 200;

    /// Mean heart rate of the second half of a session of at least 1800 s and 200 samples.
    [[nodiscard]] static std::optional<std::int64_t>
    estimateFromSession(const IntSeries &heartRateSamples, common::Microseconds duration);
    /// 87.5 % of the maximum heart rate.
    [[nodiscard]] static std::int64_t estimateFromMaxHr(std::int64_t maxHeartRate);
};

/// VO2max in ml/kg/min.
class Vo2MaxEstimator final
{
public:
    /// The oxygen cost of running at threshold pace (Daniels and Gilbert); none below 1 s/km.
    [[nodiscard]] static std::optional<double> estimateFromFtpa(std::int64_t ftpa);
    /// Median of the last 10 values (oldest first); none for an empty list.
    [[nodiscard]] static std::optional<double>
    estimateFromRecentSessions(std::span<const double> values);
};

} // namespace tavrolo::training
