/*
 * Scales a known time to another distance by the distance ratio raised to a fixed exponent, and
 * applies this to the list of standard races. Zero serves as the "no prediction" value throughout,
 * so callers have to test for it before using a time.
 */
#include "features/training/race/riegel_predictor.h"

#include "features/training/race/race_auto_detect.h"

#include <chrono>
#include <cmath>

namespace tavrolo::race {

namespace {

/// Far beyond any race (about 31 years); keeps the rounding inside the integer range.
constexpr double largestMilliseconds = 1e12;

} // namespace

common::Microseconds riegelPredict(common::Microseconds time, double fromMeters, double toMeters)
{
    if (!(fromMeters > 0) || !(toMeters > 0) || time <= common::Microseconds::zero()) {
        return common::Microseconds::zero();
    }
    // Fractions of a millisecond are dropped, so a time below one millisecond predicts zero.
    const double seconds =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(time).count())
        / 1000.0;
    const double ratio = toMeters / fromMeters;
    const double factor = ratio == 1.0 ? 1.0 : std::pow(ratio, riegelExponent);
    const double milliseconds = std::round(seconds * factor * 1000.0);
    // Extreme ratios can overflow to infinity; this has to be caught before the cast, which is
    // undefined for values outside the integer range.
    if (!std::isfinite(milliseconds) || milliseconds > largestMilliseconds) {
        return common::Microseconds::zero();
    }
    return std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
}

std::vector<RacePrediction> predictStandardRaces(common::Microseconds time, double distanceMeters)
{
    std::vector<RacePrediction> predictions;
    if (!(distanceMeters > 0) || time <= common::Microseconds::zero()) {
        return predictions;
    }
    // The list has an entry for each standard distance in display order, including the raced one,
    // and a refused prediction stays in it as zero.
    for (const auto &target : predictionRaceDistances) {
        predictions.push_back(
            {target.labelText(), riegelPredict(time, distanceMeters, target.meters)});
    }
    return predictions;
}

} // namespace tavrolo::race
