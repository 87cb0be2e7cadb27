/*
 * Turns a cycle value into the opacity, shifts and tilt of one frame; the functions keep no state,
 * so a given cycle value gives the same frame.
 */
#include "ui_kit/kit/loading/bike_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrolo::kit {

namespace {
struct SpeedLineMotion
{
    double phaseOffset, travel, startOffset;
};

constexpr std::array<SpeedLineMotion, 4> kSpeedLineMotions{{
    {0.0, 0.055, 0.014},
    {0.28, 0.07, 0.018},
    {0.56, 0.052, 0.012},
    {0.8, 0.042, 0.01},
}};
} // namespace

SpeedLineFrame speedLineFrame(std::size_t index, double cycle)
{
    const SpeedLineMotion &motion = kSpeedLineMotions.at(index);
    // The offsets stagger the lines and fmod wraps them: the last line at cycle 0.5 has 1.3, so t
    // = 0.3.
    const double t = std::fmod(cycle + motion.phaseOffset, 1.0);
    // A negative base would make pow return NaN with the exponent 0.55.
    const double wave = std::clamp(std::sin(std::numbers::pi * t), 0.0, 1.0);
    return {std::pow(wave, 0.55), motion.startOffset - motion.travel * t};
}

BikePose bikePose(double cycle)
{
    constexpr double pi = std::numbers::pi;
    // Each sine runs a whole number of periods per cycle, so the pose at 1 meets the pose at 0
    // without a jump.
    return {std::sin(4 * pi * cycle - 0.6) * 0.016,
            std::sin(2 * pi * cycle) * 0.008,
            std::sin(4 * pi * cycle) * 0.012};
}

} // namespace tavrolo::kit
