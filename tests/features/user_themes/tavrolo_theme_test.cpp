/*
 * Covers the theme value itself: reading it from a JSON map, writing it back, looking up a
 * metric's colour, comparing and copying. Reading is lenient about missing or null keys, which
 * take defaults, but strict about kinds, where one wrong value fails the whole theme. Colours are
 * kept as an ordered list, and the order matters for lookup and for the written text but not for
 * equality. Two small helpers build themes, one from JSON and one directly from a list of colours.
 */
#include "features/user_themes/tavrolo_theme.h"

#include <gtest/gtest.h>

namespace tavrolo::user_themes {
namespace {

// Turns a failed read into an exception carrying the error text, so a test with a bad literal
// fails with the reason instead of dereferencing a missing value.
TavroloTheme read(const char *json)
{
    const auto theme = TavroloTheme::fromMap(Json::parse(json));
    if (!theme)
        throw std::runtime_error(theme.error().toString().toStdString());
    return *theme;
}

TavroloTheme withColors(std::vector<MetricColor> colors)
{
    return TavroloTheme{.id = QStringLiteral("t"), .metricColors = std::move(colors)};
}

TEST(TavroloThemeTest, MissingAndNullKeysReadAsTheirDefaults)
{
    const TavroloTheme empty = read("{}");
    EXPECT_EQ(empty.id, QString());
    EXPECT_EQ(empty.name, QString());
    EXPECT_TRUE(empty.metricColors.empty());
    EXPECT_FALSE(empty.isActive);
    EXPECT_FALSE(empty.premadeThemeType.has_value());
    EXPECT_EQ(empty.dateFormat, QStringLiteral("yyyy-MM-dd"));
    // An explicit null has the same effect as leaving the key out, for the colour map and the flag
    // as well as for the texts.
    EXPECT_EQ(read(R"({"id": null, "metricColors": null, "isActive": null, "dateFormat": null})"),
              empty);
}

TEST(TavroloThemeTest, TheMapFormHasTheSixKeysInOrderAndReadsBack)
{
    // The colour -1 is written back as 4294967295, the unsigned reading of the same 32 bits
    // (0xFFFFFFFF). Colours may thus be given signed or unsigned, but are written unsigned.
    const TavroloTheme theme =
        read(R"({"id": "1", "name": "Mine", "metricColors": {"hr_max": 4294901760, "a": -1},)"
             R"( "isActive": true, "premadeThemeType": "ocean", "dateFormat": "d.M.yyyy"})");
    // "hr_max" stays ahead of "a", so colours are written in insertion order and not sorted.
    // Lookup depends on that order, so it has to survive a save.
    EXPECT_EQ(theme.toJson(),
              QStringLiteral(R"({"id":"1","name":"Mine","metricColors":{"hr_max":4294901760,)"
                             R"("a":4294967295},"isActive":true,"premadeThemeType":"ocean",)"
                             R"("dateFormat":"d.M.yyyy"})"));
    EXPECT_EQ(read(theme.toJson().toUtf8().constData()), theme);
    EXPECT_EQ(TavroloTheme{}.toJson(),
              QStringLiteral(R"({"id":"","name":"","metricColors":{},"isActive":false,)"
                             R"("premadeThemeType":null,"dateFormat":"yyyy-MM-dd"})"));
}

TEST(TavroloThemeTest, AValueOfTheWrongKindFailsTheRead)
{
    // Each map has one fault. Even 1.0 is refused as a colour, since a whole number written as a
    // fraction is not taken for an integer.
    const char *maps[] = {
        R"([])",
        R"({"id": 3})",
        R"({"name": false})",
        R"({"metricColors": []})",
        R"({"metricColors": {"hr": "#ff0000"}})",
        R"({"metricColors": {"hr": 1.0}})",
        R"({"isActive": "true"})",
        R"({"premadeThemeType": 1})",
        R"({"dateFormat": ["yyyy"]})",
    };
    for (const char *map : maps) {
        SCOPED_TRACE(map);
        EXPECT_FALSE(TavroloTheme::fromMap(Json::parse(map)).isSuccess());
    }
}

struct ColorCase
{
    std::vector<MetricColor> colors;
    const char16_t *metric;
    std::optional<std::uint32_t> expected;
};

TEST(TavroloThemeTest, AnExactKeyWinsThenTheFirstSuffixInInsertionOrder)
{
    constexpr std::uint32_t red = 0xFFFF0000U, blue = 0xFF0000FFU, green = 0xFF00FF00U;
    const auto entry = [](const char *key, std::uint32_t argb) {
        return MetricColor{QString::fromLatin1(key), ArgbColor{argb}};
    };
    // The fourth and fifth rows hold the same two keys in opposite order and give different
    // colours, so the first matching ending wins, not the longest. The sixth shows a full match
    // winning although a suffix precedes it.
    const ColorCase cases[] = {
        {{entry("hr_max", red)}, u"training.hr_max", red},
        {{entry("hr_max", red)}, u"training.hr_average", std::nullopt},
        {{entry("average", red)}, u"training.cadence_average", red},
        {{entry("average", red), entry("hr_average", blue)}, u"training.hr_average", red},
        {{entry("hr_average", blue), entry("average", red)}, u"training.hr_average", blue},
        {{entry("average", red), entry("training.hr_average", green)},
         u"training.hr_average",
         green},
        {{entry("hr", red), entry("", blue)}, u"sleep.score", blue},
        {{}, u"training.hr_max", std::nullopt},
    };
    for (const ColorCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.metric).toStdString());
        const std::optional<ArgbColor> color = withColors(c.colors).getColorForMetric(c.metric);
        // Must stop on a mismatch, because the colour is dereferenced when one is expected.
        ASSERT_EQ(color.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(color->argb, *c.expected);
        }
    }
}

TEST(TavroloThemeTest, ColourMapsCompareAsMaps)
{
    const MetricColor hr{QStringLiteral("hr"), ArgbColor{1}};
    const MetricColor pace{QStringLiteral("pace"), ArgbColor{2}};
    // Order is ignored here although it can change a lookup, so two equal themes may answer
    // differently for a metric that matches several of their keys.
    EXPECT_EQ(withColors({hr, pace}), withColors({pace, hr}));
    // Equal themes must hash equally for Qt's hash containers to work, so the hash may not depend
    // on the order of the colours either.
    EXPECT_EQ(qHash(withColors({hr, pace})), qHash(withColors({pace, hr})));
    EXPECT_NE(withColors({hr}), withColors({hr, pace}));
    EXPECT_NE(withColors({hr}), withColors({{QStringLiteral("hr"), ArgbColor{3}}}));
    EXPECT_NE(withColors({hr}), withColors({pace}));
}

TEST(TavroloThemeTest, CopyWithReplacesOnlyTheGivenFields)
{
    const TavroloTheme theme = read(R"({"id": "1", "metricColors": {"hr": 1}, "isActive": true})");
    // An empty optional means "keep the current value", so the flag stays true while the pattern
    // changes.
    const TavroloTheme copy = theme.copyWith(std::nullopt, QStringLiteral("dd.MM."));
    EXPECT_EQ(copy.dateFormat, QStringLiteral("dd.MM."));
    EXPECT_TRUE(copy.isActive);
    EXPECT_EQ(copy.metricColors, theme.metricColors);
    EXPECT_FALSE(theme.copyWith(false).isActive);
    EXPECT_EQ(theme.copyWith(false).dateFormat, theme.dateFormat);
    // The text gives the number of colours, not the colours. It also shows that the copies made
    // above left the original untouched.
    EXPECT_EQ(theme.toString(),
              QStringLiteral("TavroloTheme(id: 1, name: , metricColors: 1 entries, isActive: true, "
                             "premadeThemeType: null, dateFormat: yyyy-MM-dd)"));
}

} // namespace
} // namespace tavrolo::user_themes
