/*
 * Turns an intensity class and an opacity into one packed ARGB value, with the alpha in the top
 * eight bits.
 */
#include "features/planning/phase_intensity_color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavrolo::planning {

widget_spec::ArgbColor getPhaseIntensityClassColor(IntensityClass intensityClass, double opacity)
{
    // Indexed by IntensityClass.
    static constexpr std::array<std::uint32_t, 4> rgb{0x4CAF50U, 0x2196F3U, 0x9E9E9EU, 0x9C27B0U};
    // NaN is caught first because std::clamp would let it through to lround, whose result for it
    // is unspecified.
    const double clamped = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    const auto alpha = static_cast<std::uint32_t>(std::lround(clamped * 255.0));
    // The default 0.2 gives alpha 51 (0x33), so warmUp becomes 0x334CAF50.
    return {alpha << 24 | rgb[static_cast<std::size_t>(intensityClass)]};
}

} // namespace tavrolo::planning
