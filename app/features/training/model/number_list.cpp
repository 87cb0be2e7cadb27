/*
 * Turns speeds into paces and picks the best pace, with 0 standing for no usable value.
 */
#include "features/training/model/number_list.h"

#include <cmath>

namespace tavrolo::training {

double calculatePaceFromSpeed(double speed)
{
    return speed > 0.0 ? 1000.0 / speed : 0.0;
}

double bestPaceOf(std::span<const double> paces)
{
    double best = 0.0;
    for (const double pace : paces) {
        if (pace > 0.0 && std::isfinite(pace) && (best == 0.0 || pace < best)) {
            best = pace;
        }
    }
    return best;
}

double bestPace(double topSpeed, std::span<const double> paces)
{
    // An infinite top speed would yield pace 0, so it falls back to the paces; 4 m/s gives 250.
    return topSpeed > 0.0 && std::isfinite(topSpeed) ? calculatePaceFromSpeed(topSpeed)
                                                     : bestPaceOf(paces);
}

} // namespace tavrolo::training
