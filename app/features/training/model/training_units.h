#pragma once

namespace tavrolo::training {

inline constexpr double metersPerSecondToMilesPerHourFactor = 2.23694;
inline constexpr double kilometersToMilesFactor = 0.621371;
inline constexpr double secondsPerKilometerToSecondsPerMileFactor = 1.60934;
/// The international mile.
inline constexpr double metresPerMile = 1609.344;
inline constexpr double kilometresPerMile = 1.609344;

/// Metres per second to miles per hour.
[[nodiscard]] double speedMetersPerSecondToMilesPerHour(double speed);
/// Kilometres to miles. Distances stored in metres go through metersToMiles instead. (Pace
/// from speed, calculatePaceFromSpeed, is in number_list.h.)
[[nodiscard]] double convertValueToMiles(double value);
/// Metres to miles: the one conversion of stored distances to imperial totals.
[[nodiscard]] double metersToMiles(double meters);
/// Seconds per kilometre to seconds per mile; a pace of 0 (or below) stays as it is.
[[nodiscard]] double paceToPerMile(double pace);

} // namespace tavrolo::training
