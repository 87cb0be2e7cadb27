/*
 * Supplies chart colours as opaque ARGB values, from fixed tables or the shared kit mappings. Zone
 * numbers count from 1 and fall back to grey outside the palette, whereas lap indexes count from 0
 * and wrap around their list. Translucent shades are derived from these colours by replacing the
 * top byte.
 */
#include "screens/training/charts/session_chart_palettes.h"

#include "features/training/hr_zone_accumulation/hr_zone_accumulation_factory.h"
#include "ui_kit/kit_core/variable_color_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavrolo::training_charts {

namespace {

// Sizes the pace table and bounds the zone check, so the two cannot drift apart.
constexpr int paletteZoneCount = 5;
constexpr ArgbColor zoneOverflowGrey{0xFF9E9E9EU};

constexpr std::array<ArgbColor, paletteZoneCount> paceZoneColors{{
    {0xFF9DB4C0U},
    {0xFF5C89A8U},
    {0xFF7B6B8CU},
    {0xFF503D6EU},
    {0xFF2A4B6DU},
}};

constexpr std::array<ArgbColor, 18> materialPrimaries{{
    {0xFFF44336U},
    {0xFFE91E63U},
    {0xFF9C27B0U},
    {0xFF673AB7U},
    {0xFF3F51B5U},
    {0xFF2196F3U},
    {0xFF03A9F4U},
    {0xFF00BCD4U},
    {0xFF009688U},
    {0xFF4CAF50U},
    {0xFF8BC34AU},
    {0xFFCDDC39U},
    {0xFFFFEB3BU},
    {0xFFFFC107U},
    {0xFFFF9800U},
    {0xFFFF5722U},
    {0xFF795548U},
    {0xFF607D8BU},
}};

// Guards the table lookup below. Zone 0 and negative numbers fail as well as zone 6, and they get
// the same grey.
bool inPalette(int zoneNumber)
{
    return zoneNumber >= 1 && zoneNumber <= paletteZoneCount;
}

} // namespace

ArgbColor variableColor(QStringView key)
{
    return kit_core::getTrainingVariableColor(key);
}

ArgbColor hrZoneBandColor(int zoneNumber)
{
    // The landed zone palette; only the colour past the fifth zone differs on these charts.
    return inPalette(zoneNumber)
               ? hr_zone_accumulation::hrZoneColor(zoneNumber, widget_spec::Brightness::Light)
               : zoneOverflowGrey;
}

ArgbColor paceZoneBandColor(int zoneNumber)
{
    // The check comes first, so the subtraction yields only indexes 0 to 4.
    return inPalette(zoneNumber) ? paceZoneColors[static_cast<std::size_t>(zoneNumber - 1)]
                                 : zoneOverflowGrey;
}

std::span<const ArgbColor> materialPrimaryColors()
{
    // The table has static storage, so the span stays valid after the call.
    return materialPrimaries;
}

std::vector<ArgbColor> eightLapColors()
{
    return {{0xFF2196F3U},
            {0xFF4CAF50U},
            {0xFFFF9800U},
            {0xFF9C27B0U},
            {0xFFF44336U},
            {0xFFFFEB3BU},
            {0xFF009688U},
            {0xFFE91E63U}};
}

std::vector<ArgbColor> sessionLapColors(std::size_t lapCount)
{
    std::vector<ArgbColor> colors;
    colors.reserve(lapCount);
    for (std::size_t i = 0; i < lapCount; ++i) {
        // Lap index 18 starts over at the first colour, so laps 18 apart look alike.
        colors.push_back(materialPrimaries[i % materialPrimaries.size()]);
    }
    return colors;
}

std::optional<ArgbColor> lapMarkerColor(std::span<const ArgbColor> lapColors, std::size_t lapIndex)
{
    // An empty list would also make the modulo below divide by zero.
    if (lapColors.empty()) {
        return std::nullopt;
    }
    // With eight colours, lap index 10 takes entry 2.
    return lapColors[lapIndex % lapColors.size()];
}

ArgbColor withAlpha(ArgbColor color, double alpha)
{
    // Clamping first keeps the result within 0 to 255, so the shift below fills exactly the top
    // byte. An alpha of 0.5 gives 127.5, rounded to 128.
    const auto channel =
        static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    // 0xFF2196F3 at alpha 0.5 becomes 0x802196F3.
    return {(color.argb & 0x00FFFFFFU) | (channel << 24)};
}

} // namespace tavrolo::training_charts
