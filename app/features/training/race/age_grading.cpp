/*
 * Grades a finishing time by first shortening it with an age factor and then dividing a reference
 * time by it. The reference is a 10 km time for the athlete's sex, scaled to the raced distance
 * with the exponent that riegelPredict also uses.
 */
#include "features/training/race/age_grading.h"

#include "features/training/race/riegel_predictor.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tavrolo::race {

namespace {

constexpr int ageOfNoSlowing = 35;
constexpr double slowingPerYear = 0.007;
/// Approximate world-standard 10 km times, seconds.
constexpr double womenTenKilometreSeconds = 1773.0;
constexpr double menTenKilometreSeconds = 1571.0;

} // namespace

double approximateAgeFactor(int age)
{
    if (age <= ageOfNoSlowing) {
        return 1.0;
    }
    // Age 60 gives 1 - 25 * 0.007 = 0.825; the floor of 0.5 takes effect from age 107.
    return std::clamp(1.0 - (age - ageOfNoSlowing) * slowingPerYear, 0.5, 1.0);
}

std::optional<AgeGradingResult>
approximateAgeGrading(int age, bool isFemale, common::Microseconds time, double distanceMeters)
{
    if (!(distanceMeters > 0) || time <= common::Microseconds::zero() || age <= 0) {
        return std::nullopt;
    }
    const double seconds =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(time).count())
        / 1000.0;
    const double adjusted = seconds * approximateAgeFactor(age);
    const double scale = std::pow(distanceMeters / 10000.0, riegelExponent);
    // A time under one millisecond has become zero seconds by now, and refusing it keeps the
    // division below from having a zero divisor.
    if (!(adjusted > 0) || !std::isfinite(scale)) {
        return std::nullopt;
    }
    // A man of 60 running 10 km in 2400 s has an adjusted time of 1980 s and a grade of 1571 /
    // 1980, about 79.3 %.
    const double reference = (isFemale ? womenTenKilometreSeconds : menTenKilometreSeconds) * scale;
    return AgeGradingResult{
        reference / adjusted * 100.0,
        std::chrono::milliseconds(static_cast<std::int64_t>(std::round(adjusted * 1000.0)))};
}

} // namespace tavrolo::race
