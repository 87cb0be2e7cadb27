/*
 * Reads colours from text, writes them as hex, and derives repeatable colours from any text.
 * Parsing picks hex or decimal by prefix and length, and yields no value on a bad character. A
 * seeded colour comes from a text hash that is reduced to hue, saturation and lightness and then
 * converted to opaque RGB.
 */
#include "tavrolo_ui_library/kit_core/color_utils.h"

#include <array>
#include <cmath>

namespace tavrolo::kit_core {

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The caller allows at most eight digits, which just fill the 32 bits; more would shift the first
// ones out. An empty text would give 0.
std::optional<std::uint32_t> readHex(QStringView digits)
{
    std::uint32_t value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Six digits are RRGGBB with alpha FF, eight are AARRGGBB; other lengths are no colour.
std::optional<ArgbColor> colorFromHexDigits(QStringView digits)
{
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    const std::optional<std::uint32_t> bits = readHex(digits);
    if (!bits)
        return std::nullopt;
    return ArgbColor{digits.size() == 6 ? (0xFF000000U | *bits) : *bits};
}

std::optional<ArgbColor> colorFromDecimal(QStringView text)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Only the low 32 bits are kept, so -1 becomes FFFFFFFF and 4294901760 becomes FFFF0000.
    return ArgbColor{static_cast<std::uint32_t>(static_cast<std::uint64_t>(number) & 0xFFFFFFFFU)};
}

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
    // Hue 30, saturation 1 and lightness 0.5 give chroma 1, secondary 0.5 and match 0, so the
    // first sector yields 255, 128, 0.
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

std::optional<ArgbColor> parseColor(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.startsWith(u'#'))
        return colorFromHexDigits(trimmed.mid(1));
    if (trimmed.startsWith(u"0x", Qt::CaseInsensitive))
        return colorFromHexDigits(trimmed.mid(2));
    // Length decides before content: "123456" is the hex colour 12 34 56 and not a decimal number,
    // and six letters that are not hex give no colour.
    if (trimmed.size() == 6 || trimmed.size() == 8)
        return colorFromHexDigits(trimmed);
    return colorFromDecimal(trimmed);
}

QString colorToHex(ArgbColor color)
{
    // Alpha is dropped and leading zeros are kept: 800000FF becomes "#0000ff", which parses back
    // as opaque.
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
    // A hash of 375 or -375 gives hue 15, saturation 0.85 and lightness 0.50. The ranges, 0.70 to
    // 0.89 and 0.50 to 0.64, rule out greys and very dark or pale colours.
    const double hue = static_cast<double>(h % 360);
    const double saturation = 0.70 + static_cast<double>(h % 20) / 100.0;
    const double lightness = 0.50 + static_cast<double>(h % 15) / 100.0;
    return colorFromHsl(hue, saturation, lightness);
}

} // namespace tavrolo::kit_core
