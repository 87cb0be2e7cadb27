#include "features/training/util/parsing_helpers.h"

namespace tavrolo::training {

double findHighestFromLaps(std::span<const Lap> laps, const LapNumberSelector &selector)
{
    return findHighest(laps, selector);
}

double calcAverageFromLaps(std::span<const Lap> laps, const LapNumberSelector &selector)
{
    return calcAverage(laps, selector);
}

} // namespace tavrolo::training
