#pragma once

#include "common/date_time.h"

#include <QString>

#include <array>
#include <optional>

namespace tavrolo::race {

struct StandardRaceDistance
{
    const char16_t *label;
    double meters;

    [[nodiscard]] QString labelText() const { return QString::fromUtf16(label); }

    bool operator==(const StandardRaceDistance &) const = default;
};

/// The distances a session is recognised as, in matching order.
inline constexpr std::array<StandardRaceDistance, 5> detectionRaceDistances{{
    {u"5K", 5000.0},
    {u"10K", 10000.0},
    {u"10 mi", 16093.44},
    {u"Half", 21097.5},
    {u"Marathon", 42195.0},
}};

/// The distances race times are predicted for, in display order.
inline constexpr std::array<StandardRaceDistance, 6> predictionRaceDistances{{
    {u"1 mi", 1609.344},
    {u"5K", 5000.0},
    {u"10K", 10000.0},
    {u"10 mi", 16093.44},
    {u"Half", 21097.5},
    {u"Marathon", 42195.0},
}};

struct RaceDetectionResult
{
    StandardRaceDistance distance;

    bool operator==(const RaceDetectionResult &) const = default;
};

/// A session that looks like a race: its distance within 3 % of a standard race distance and,
/// when both heart rates are known, an average of at least 90 % of the maximum.
[[nodiscard]] std::optional<RaceDetectionResult>
detectRaceFromSession(std::optional<double> averageHeartRate,
                      common::Microseconds duration,
                      double maxHeartRate,
                      double distanceMeters);

} // namespace tavrolo::race
