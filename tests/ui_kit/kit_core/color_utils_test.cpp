#include "ui_kit/kit_core/color_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::kit_core {
namespace {

struct ParseCase
{
    const char16_t *text;
    std::optional<std::uint32_t> expected;
};

TEST(ColorUtilsTest, ParseColorReadsStoredColourTextStrictly)
{
    const ParseCase cases[] = {
        {u" #ff0000 ", 0xFFFF0000U},
        {u"#FF0000", 0xFFFF0000U},
        {u"#80ff0000", 0x80FF0000U},
        {u"0X80FF0000", 0x80FF0000U},
        {u"0xff0000", 0xFFFF0000U},
        {u"123456", 0xFF123456U},     // six characters are hex, not a decimal number
        {u"abcdef12", 0xABCDEF12U},   // eight characters are AARRGGBB
        {u"1234567", 0x0012D687U},    // seven characters: the decimal number, alpha 0
        {u"4294901760", 0xFFFF0000U}, // the decimal ARGB value of opaque red
        {u"-1", 0xFFFFFFFFU},         // the low 32 bits of a decimal integer
        {u"4294967296", 0x00000000U},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"#fff", std::nullopt},     // three digits are no colour here
        {u"#abc", std::nullopt},     // the series reader doubles them; this one does not
        {u"255", 0x000000FFU},       // no three-digit form: the decimal value
        {u"0x1", std::nullopt},      // one digit after 0x
        {u"#gggggg", std::nullopt},  // no hex digits
        {u"12345g", std::nullopt},   // six characters that are no hex
        {u"0x12345", std::nullopt},  // five digits after 0x
        {u"blue", std::nullopt},     // no colour names
        {u"# ff0000", std::nullopt}, // a blank inside
        {u"99999999999999999999", std::nullopt},
    };
    for (const ParseCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const std::optional<ArgbColor> color = parseColor(text);
        ASSERT_EQ(color.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(color->argb, *c.expected);
        }
    }
}

TEST(ColorUtilsTest, ColorToHexDropsTheAlpha)
{
    EXPECT_EQ(colorToHex(ArgbColor{0x0F123456U}), QStringLiteral("#123456"));
    EXPECT_EQ(colorToHex(ArgbColor{0xFFFF0000U}), QStringLiteral("#ff0000"));
    EXPECT_EQ(colorToHex(ArgbColor{0x800000FFU}), QStringLiteral("#0000ff"));
    EXPECT_EQ(colorToHex(ArgbColor{0x00000000U}), QStringLiteral("#000000"));
}

// Lightness (0..1) of an opaque colour: the mean of its largest and smallest channel.
double lightnessOf(ArgbColor color)
{
    const int high = std::max({color.red(), color.green(), color.blue()});
    const int low = std::min({color.red(), color.green(), color.blue()});
    return (high + low) / 2.0 / 255.0;
}

TEST(ColorUtilsTest, SeededColoursAreStableOpaqueAndMidTone)
{
    EXPECT_EQ(generateSeededColor(u"session-42"), generateSeededColor(u"session-42"));
    EXPECT_NE(generateSeededColor(u"session-42"), generateSeededColor(u"session-43"));
    // Pinned, so a change of the hash (and every stored impression of a colour) shows here.
    EXPECT_EQ(generateSeededColor(u"").argb, seededColorFromHash(-3750763034362895579).argb);
    const char16_t *texts[] = {u"", u"a", u"Morning run", u"8f14e45f-ceea-467f", u"Yöuni"};
    for (const char16_t *text : texts) {
        const ArgbColor color = generateSeededColor(text);
        EXPECT_EQ(color.alpha(), 0xFF);
        EXPECT_GE(lightnessOf(color), 0.50 - 1.0 / 255);
        EXPECT_LE(lightnessOf(color), 0.64 + 1.0 / 255);
    }
}

struct HashCase
{
    std::int64_t hash;
    std::uint32_t expected;
};

TEST(ColorUtilsTest, EveryHashHasAColourTheMostNegativeToo)
{
    const HashCase cases[] = {
        // h = 0: hue 0, saturation 0.70, lightness 0.50.
        {0, 0xFFD92626U},
        // h = 7: hue 7, saturation 0.77, lightness 0.57.
        {7, 0xFFE6513DU},
        {-7, 0xFFE6513DU},
        // h = 2^63: hue 8, saturation 0.78, lightness 0.58.
        {std::numeric_limits<std::int64_t>::min(), 0xFFE75740U},
    };
    for (const HashCase &c : cases) {
        SCOPED_TRACE(c.hash);
        EXPECT_EQ(seededColorFromHash(c.hash).argb, c.expected);
    }
}

} // namespace
} // namespace tavrolo::kit_core
