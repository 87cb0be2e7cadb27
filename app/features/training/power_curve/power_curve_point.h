#pragma once

#include "common/date_time.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tavrolo::training {

/// Window lengths of a power curve, in seconds, in curve order.
inline constexpr std::array<std::int64_t, 10> powerCurveDurations{
    5, 15, 30, 60, 120, 300, 600, 1200, 1800, 3600};

/// The highest average power held over one window length, and where it began.
struct PowerCurvePoint
{
    std::int64_t durationSeconds = 0;
    double watts = 0.0;
    /// "cycling", "running", "rowing" or "other".
    QString sportType;
    /// Time of the first sample of the best window.
    common::DateTime effortStartAt;
    QString sessionId;
    common::DateTime sessionStartAt;

    bool operator==(const PowerCurvePoint &) const = default;
};

/// Two-parameter critical-power model: power = cp + wPrime / duration.
struct PowerCurveCpModel
{
    /// Watts.
    double cp = 0.0;
    /// Joules.
    double wPrime = 0.0;

    bool operator==(const PowerCurveCpModel &) const = default;
};

} // namespace tavrolo::training
