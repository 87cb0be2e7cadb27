#pragma once

#include "common/date_time.h"

#include <QString>

#include <vector>

namespace tavrolo::race {

struct RacePrediction
{
    QString label;
    common::Microseconds time{};

    bool operator==(const RacePrediction &) const = default;
};

/// The exponent of Riegel's formula.
inline constexpr double riegelExponent = 1.06;

/// Riegel's formula: time × (toMeters / fromMeters)^1.06, to the millisecond. A distance or
/// time that is not above zero, or a prediction beyond any real race, gives zero.
[[nodiscard]] common::Microseconds
riegelPredict(common::Microseconds time, double fromMeters, double toMeters);

/// A prediction for every standard distance, in table order; empty for a distance or time
/// that is not above zero.
[[nodiscard]] std::vector<RacePrediction> predictStandardRaces(common::Microseconds time,
                                                               double distanceMeters);

} // namespace tavrolo::race
