#include "ui_kit/kit_core/color_utils.h"

#include <array>
#include <cmath>

namespace tavrolo::kit_core {

namespace {

// FNV-1a over the UTF-16 code units: the same number for the same text on every machine.
std::int64_t stableTextHash(QStringView text)
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 0x100000001B3ULL;
    }
    return static_cast<std::int64_t>(hash);
}

int colorChannel(double fraction)
{
    return static_cast<int>(std::lround(fraction * 255.0));
}

// Hue in degrees, saturation and lightness in 0..1, to an opaque colour.
ArgbColor colorFromHsl(double hue, double saturation, double lightness)
{
    const double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    const double secondary = chroma * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    const double match = lightness - chroma / 2.0;
    // Red, green and blue of each 60-degree sector, before the match is added.
    const std::array<std::array<double, 3>, 6> sectors{{
        {chroma, secondary, 0.0},
        {secondary, chroma, 0.0},
        {0.0, chroma, secondary},
        {0.0, secondary, chroma},
        {secondary, 0.0, chroma},
        {chroma, 0.0, secondary},
    }};
    const auto &rgb = sectors[static_cast<std::size_t>(hue / 60.0) % sectors.size()];
    return ArgbColor{0xFF000000U | static_cast<std::uint32_t>(colorChannel(rgb[0] + match)) << 16
                     | static_cast<std::uint32_t>(colorChannel(rgb[1] + match)) << 8
                     | static_cast<std::uint32_t>(colorChannel(rgb[2] + match))};
}

} // namespace

QString colorToHex(ArgbColor color)
{
    return QLatin1Char('#')
           + QStringLiteral("%1").arg(color.argb & 0xFFFFFFU, 6, 16, QLatin1Char('0'));
}

ArgbColor generateSeededColor(QStringView text)
{
    return seededColorFromHash(stableTextHash(text));
}

ArgbColor seededColorFromHash(std::int64_t hash)
{
    // The magnitude as an unsigned number: negating the most negative hash would overflow.
    const std::uint64_t h =
        hash < 0 ? 0 - static_cast<std::uint64_t>(hash) : static_cast<std::uint64_t>(hash);
    const double hue = static_cast<double>(h % 360);
    const double saturation = 0.70 + static_cast<double>(h % 20) / 100.0;
    const double lightness = 0.50 + static_cast<double>(h % 15) / 100.0;
    return colorFromHsl(hue, saturation, lightness);
}

} // namespace tavrolo::kit_core
