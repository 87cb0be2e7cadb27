/*
 * Compares the light and dark themes with fixed expected values, mostly through tables that give
 * each colour role its value in both. The tables hold pointers to members, so one helper reads the
 * same role from two colour sets, for the application scheme and the kit colours alike. Roles
 * computed from a seed colour are checked by hue and lightness instead of exact values. The last
 * test makes sure that the brightness asked for reaches the application and kit parts.
 */
#include "ui_kit/kit/theme_tokens.h"

#include <gtest/gtest.h>

#include <array>

namespace tavrolo::kit {
namespace {

/// A colour role of a theme's colour set, with its value in the light and in the dark theme.
template<typename Colors>
struct ColourRole
{
    const char *name;
    // A pointer to a member names the field without an object, so the same row can be applied to
    // the light and the dark set.
    QColor Colors::*role;
    QRgb light;
    QRgb dark;
};

/// Each role holds its listed value in the light and in the dark colour set.
template<typename Colors, std::size_t N>
void expectRoles(const Colors &light,
                 const Colors &dark,
                 const std::array<ColourRole<Colors>, N> &roles)
{
    // The array size is a template parameter, so a table can gain rows without a change here. The
    // trace puts the role's name into a failure, which would otherwise show only two numbers.
    for (const ColourRole<Colors> &entry : roles) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ((light.*entry.role).rgba(), entry.light);
        EXPECT_EQ((dark.*entry.role).rgba(), entry.dark);
    }
}

using SchemeRole = ColourRole<AppColorScheme>;

// Values are written as 0xAARRGGBB: 0xFF09090B is opaque with red 9, green 9 and blue 11. The
// array takes its length from the rows, so a new role needs only a new row.
constexpr std::array listedRoles{
    SchemeRole{"primary", &AppColorScheme::primary, 0xFF000000, 0xFFFFFFFF},
    SchemeRole{"onPrimary", &AppColorScheme::onPrimary, 0xFFFFFFFF, 0xFF0B0F19},
    SchemeRole{"secondary", &AppColorScheme::secondary, 0xFF18181B, 0xFF27272A},
    SchemeRole{"secondaryContainer", &AppColorScheme::secondaryContainer, 0xFFD1D9E6, 0xFF27272A},
    SchemeRole{"tertiary", &AppColorScheme::tertiary, 0xFFC7D4F0, 0xFFF5F5F5},
    SchemeRole{"error", &AppColorScheme::error, 0xFFC62828, 0xFFF87171},
    SchemeRole{"onError", &AppColorScheme::onError, 0xFFFFFFFF, 0xFF0B0F19},
    SchemeRole{"surface", &AppColorScheme::surface, 0xFFFFFFFF, 0xFF09090B},
    SchemeRole{"onSurfaceVariant", &AppColorScheme::onSurfaceVariant, 0xFF52525B, 0xFFA1A1AA},
};

TEST(ThemeTokensTest, ListedSchemeRolesHoldInBothApplicationThemes)
{
    const AppTheme light = tavroloThemeLight();
    const AppTheme dark = tavroloThemeDark();
    expectRoles(light.scheme, dark.scheme, listedRoles);
    // This role is checked for the light theme alone, because the dark one is derived from the
    // seed and is tested by lightness further down.
    EXPECT_EQ(light.scheme.onSurface.rgba(), 0xFF000000u);
}

TEST(ThemeTokensTest, DarkSurfaceContainersReplaceTheSeededOnes)
{
    const AppColorScheme s = tavroloThemeDark().scheme;
    // In the dark theme the containers get lighter from lowest to highest, from 0x09 up to 0x2C in
    // red. The light theme runs the other way.
    EXPECT_EQ(s.surfaceContainerLowest.rgba(), 0xFF09090Bu);
    EXPECT_EQ(s.surfaceContainerLow.rgba(), 0xFF111113u);
    EXPECT_EQ(s.surfaceContainer.rgba(), 0xFF18181Bu);
    EXPECT_EQ(s.surfaceContainerHigh.rgba(), 0xFF222226u);
    EXPECT_EQ(s.surfaceContainerHighest.rgba(), 0xFF2C2C30u);
}

TEST(ThemeTokensTest, SeededRolesAreToneStepsOfTheSeed)
{
    const AppColorScheme light = tavroloThemeLight().scheme;
    // The primary container is a light tone of the seed's blue, its text a dark one.
    EXPECT_NEAR(light.primaryContainer.hslHueF(), light.seed.hslHueF(), 0.01);
    // Lightness goes from 0 to 1, so these two bounds also keep the container and its text far
    // apart in contrast.
    EXPECT_GT(light.primaryContainer.lightnessF(), 0.85);
    EXPECT_LT(light.onPrimaryContainer.lightnessF(), 0.15);
    // The surface containers step down in lightness from lowest to highest.
    EXPECT_GT(light.surfaceContainerLowest.lightnessF(), light.surfaceContainer.lightnessF());
    EXPECT_GT(light.surfaceContainer.lightnessF(), light.surfaceContainerHighest.lightnessF());
    // The dark seed is a grey: the seeded text colour is a light neutral grey.
    const QColor onSurface = tavroloThemeDark().scheme.onSurface;
    // A neutral grey has equal channels. Hue would be no use here, since Qt reports -1 for a
    // colour without one.
    EXPECT_EQ(onSurface.red(), onSurface.blue());
    EXPECT_GT(onSurface.lightnessF(), 0.8);
}

TEST(ThemeTokensTest, ThemeWideColoursAndTextStyles)
{
    const AppTheme light = tavroloThemeLight();
    const AppTheme dark = tavroloThemeDark();
    EXPECT_EQ(light.pageBackground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(dark.pageBackground.rgba(), 0xFF09090Bu);
    // Alpha is out of 255: 26 is about 10 percent and 102 is exactly 40 percent.
    EXPECT_EQ(light.hoverColor.rgba(), qRgba(0, 0, 0, 26));
    EXPECT_EQ(dark.hoverColor.rgba(), qRgba(0x9E, 0x9E, 0x9E, 102));
    EXPECT_EQ(dark.textCursor, QColor(255, 255, 255, 0xB3));
    // The whole style is compared at once: size 19, weight 500, line height factor 1.3, letter
    // spacing 0 and colour. At that size the lines are 19 * 1.3 = 24.7 apart.
    EXPECT_EQ(light.text.titleLarge, (TextStyle{19, 500, 1.3, 0.0, QColor(Qt::black)}));
    EXPECT_EQ(light.text.bodySmall.lineHeight, 1.6);
    EXPECT_EQ(light.text.labelSmall.letterSpacing, 0.5);
    // 0xDD is 221 of 255, so light body text is black at about 87 percent, while the dark theme
    // uses opaque white.
    EXPECT_EQ(light.text.bodyMedium.color, QColor(0, 0, 0, 0xDD));
    EXPECT_EQ(dark.text.bodyMedium.color, QColor(Qt::white));
    EXPECT_EQ(light.filledButton.background, QColor(0, 0, 0, 0xDD));
    EXPECT_EQ(dark.filledButton.background.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(dark.outlinedButton.border.rgba(), 0xFFFFFFFFu);
}

using KitRole = ColourRole<KitColors>;

// Many roles swap or shift between the themes, but both destructive roles have the same value in
// each. Such rows still list it twice, because the helper checks the two sets separately.
constexpr std::array kitRoles{
    KitRole{"background", &KitColors::background, 0xFFFFFFFF, 0xFF09090B},
    KitRole{"foreground", &KitColors::foreground, 0xFF09090B, 0xFFFAFAFA},
    KitRole{"card", &KitColors::card, 0xFFFFFFFF, 0xFF09090B},
    KitRole{"popoverForeground", &KitColors::popoverForeground, 0xFF09090B, 0xFFFAFAFA},
    KitRole{"primary", &KitColors::primary, 0xFF18181B, 0xFFFAFAFA},
    KitRole{"primaryForeground", &KitColors::primaryForeground, 0xFFFAFAFA, 0xFF18181B},
    KitRole{"secondary", &KitColors::secondary, 0xFFF4F4F5, 0xFF27272A},
    KitRole{"secondaryForeground", &KitColors::secondaryForeground, 0xFF18181B, 0xFFFAFAFA},
    KitRole{"muted", &KitColors::muted, 0xFFF4F4F5, 0xFF27272A},
    KitRole{"mutedForeground", &KitColors::mutedForeground, 0xFF71717A, 0xFFA1A1AA},
    KitRole{"accent", &KitColors::accent, 0xFFF4F4F5, 0xFF27272A},
    KitRole{"accentForeground", &KitColors::accentForeground, 0xFF18181B, 0xFFFAFAFA},
    KitRole{"destructive", &KitColors::destructive, 0xFFEF4444, 0xFFEF4444},
    KitRole{"destructiveForeground", &KitColors::destructiveForeground, 0xFFFAFAFA, 0xFFFAFAFA},
    KitRole{"border", &KitColors::border, 0xFFE4E4E7, 0xFF27272A},
    KitRole{"input", &KitColors::input, 0xFFE4E4E7, 0xFF27272A},
    KitRole{"ring", &KitColors::ring, 0xFF18181B, 0xFFD4D4D8},
    KitRole{"selection", &KitColors::selection, 0xFFB4D7FF, 0xFF355172},
};

TEST(ThemeTokensTest, KitThemesHoldTheirColourRolesAndSettings)
{
    const KitTheme light = kitThemeLight();
    const KitTheme dark = kitThemeDark();
    expectRoles(light.colors, dark.colors, kitRoles);
    EXPECT_EQ(light.radius, 8.0);
    EXPECT_EQ(light.outlineButtonBorder.rgba(), 0xFF000000u);
    EXPECT_EQ(dark.outlineButtonBorder.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(dark.option.lineHeight, 18.0 / 13.0);
    EXPECT_EQ(dark.option.color.rgba(), 0xFFFAFAFAu);
}

TEST(ThemeTokensTest, EachCallBuildsTheThemeOfItsBrightness)
{
    EXPECT_EQ(ThemeTokens::forBrightness(Brightness::Dark).brightness(), Brightness::Dark);
    // The kit theme carries its own brightness, so it is checked apart from the tokens' one: dark
    // application colours paired with a light kit would fail here.
    EXPECT_EQ(ThemeTokens::forBrightness(Brightness::Dark).kit.brightness, Brightness::Dark);
    EXPECT_EQ(ThemeTokens::forBrightness(Brightness::Light).brightness(), Brightness::Light);
}

} // namespace
} // namespace tavrolo::kit
