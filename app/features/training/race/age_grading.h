#pragma once

#include "common/date_time.h"

#include <optional>

namespace tavrolo::race {

struct AgeGradingResult
{
    /// Age grade, percent of an approximate world-class time.
    double percent = 0.0;
    /// The time adjusted for age.
    common::Microseconds ageGradedTime{};

    bool operator==(const AgeGradingResult &) const = default;
};

/// 1.0 up to 35 years, then 0.7 % less a year, never below 0.5.
[[nodiscard]] double approximateAgeFactor(int age);

/// None for a distance, time or age that is not above zero.
[[nodiscard]] std::optional<AgeGradingResult>
approximateAgeGrading(int age, bool isFemale, common::Microseconds time, double distanceMeters);

} // namespace tavrolo::race
