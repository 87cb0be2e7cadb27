#pragma once

#include "common/date_time.h"

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::climbs {

/// One point of an elevation profile.
struct ClimbPoint
{
    /// From the start, metres.
    double distance = 0.0;
    /// Metres.
    double elevation = 0.0;
    common::DateTime time;

    bool operator==(const ClimbPoint &) const = default;
};

/// Difficulty class, hardest first.
enum class ClimbCategory { Hc, Cat1, Cat2, Cat3, Cat4 };

struct DetectedClimb
{
    /// Horizontal length, metres (peak distance − start distance).
    double distance = 0.0;
    /// Peak altitude − start altitude, metres.
    double elevationGain = 0.0;
    /// Percent.
    double averageGrade = 0.0;
    ClimbCategory category = ClimbCategory::Cat4;
    /// Metres per hour; none when the climb took no time.
    std::optional<double> ascentRate;
    common::Microseconds duration{};

    bool operator==(const DetectedClimb &) const = default;
};

/// The sustained climbs of a profile, in the order they occur; they never overlap. A climb
/// runs from a start point to the highest point met before the profile falls more than 10 m
/// below it, and counts from 300 m of gain at 3 % or more. Points whose distance or elevation
/// is not a finite number are left out; points out of time order are put in order first.
[[nodiscard]] std::vector<DetectedClimb> detectClimbs(std::span<const ClimbPoint> points);

} // namespace tavrolo::climbs
