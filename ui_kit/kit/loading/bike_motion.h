#pragma once

#include <QRectF>

#include <array>
#include <chrono>

namespace tavrolo::kit {

inline constexpr std::chrono::milliseconds kBikeCycle{1600};
inline constexpr double kBikeViewBox = 1024;

/// The bike's extent in its 1024-square view box.
inline constexpr QRectF kBikeExtent{253, 346, 815 - 253, 689 - 346};

/// The four speed lines left of the bike, bars with rounded ends 22 thick, in view-box units.
inline constexpr std::array<QRectF, 4> kSpeedLineExtents{{
    {194, 367, 356 - 194, 22},
    {157, 415, 394 - 157, 22},
    {125, 466, 276 - 125, 21},
    {155, 518, 241 - 155, 22},
}};

/// A speed line at one moment: its opacity and its horizontal shift as a fraction of the box.
struct SpeedLineFrame
{
    double opacity = 1;
    double shift = 0;
};

/// The bike at one moment: its tilt about its centre and its shifts as fractions of the box.
struct BikePose
{
    double rotation = 0; ///< radians
    double shiftX = 0;
    double shiftY = 0;
};

/// Line `index` (0 to 3) at cycle value c in [0, 1]: it fades in, drifts left and fades out.
[[nodiscard]] SpeedLineFrame speedLineFrame(std::size_t index, double cycle);

/// The bike's sway, bob and tilt at cycle value c.
[[nodiscard]] BikePose bikePose(double cycle);

} // namespace tavrolo::kit
