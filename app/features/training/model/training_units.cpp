/*
 * Each conversion is one multiplication by a header factor; metersToMiles scales to kilometres
 * first, so 5000 m becomes 5 km and then 3.106855 miles.
 */
#include "features/training/model/training_units.h"

namespace tavrolo::training {

double speedMetersPerSecondToMilesPerHour(double speed)
{
    return speed * metersPerSecondToMilesPerHourFactor;
}

double convertValueToMiles(double value)
{
    return value * kilometersToMilesFactor;
}

double metersToMiles(double meters)
{
    return convertValueToMiles(meters / 1000.0);
}

double paceToPerMile(double pace)
{
    return pace > 0 ? pace * secondsPerKilometerToSecondsPerMileFactor : pace;
}

} // namespace tavrolo::training
