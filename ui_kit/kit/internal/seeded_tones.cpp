#include "ui_kit/kit/internal/seeded_tones.h"

#include <algorithm>
#include <array>

namespace tavrolo::kit::internal {

namespace {

enum class Palette { Primary, Secondary, Tertiary, Error, Neutral, NeutralVariant };

struct PaletteShape
{
    double hueTurn = 0.0;         ///< turns added to the seed's hue
    double saturationShare = 1.0; ///< share of the seed's saturation
};

PaletteShape shapeOf(Palette palette)
{
    switch (palette) {
    case Palette::Primary:
        return {0.0, 1.0};
    case Palette::Secondary:
        return {0.0, 0.33};
    case Palette::Tertiary:
        return {60.0 / 360.0, 0.5};
    case Palette::Neutral:
        return {0.0, 0.08};
    case Palette::NeutralVariant:
        return {0.0, 0.16};
    case Palette::Error:
        break;
    }
    return {};
}

QColor toneOf(const QColor &seed, Palette palette, double tone)
{
    const double lightness = std::clamp(tone / 100.0, 0.0, 1.0);
    if (palette == Palette::Error)
        return QColor::fromHslF(25.0 / 360.0, 0.75, lightness);
    const PaletteShape shape = shapeOf(palette);
    const double seedHue = seed.hslHueF();
    // An achromatic seed has no hue: its palettes are greys.
    const double hue = seedHue < 0.0 ? 0.0 : seedHue + shape.hueTurn;
    const double saturation = seedHue < 0.0 ? 0.0 : seed.hslSaturationF() * shape.saturationShare;
    return QColor::fromHslF(hue - static_cast<int>(hue), saturation, lightness);
}

struct SeededRole
{
    QColor AppColorScheme::*role;
    Palette palette;
    double lightTone;
    double darkTone;
};

constexpr std::array seededRoles{
    SeededRole{&AppColorScheme::primary, Palette::Primary, 40, 80},
    SeededRole{&AppColorScheme::onPrimary, Palette::Primary, 100, 20},
    SeededRole{&AppColorScheme::primaryContainer, Palette::Primary, 90, 30},
    SeededRole{&AppColorScheme::onPrimaryContainer, Palette::Primary, 10, 90},
    SeededRole{&AppColorScheme::inversePrimary, Palette::Primary, 80, 40},
    SeededRole{&AppColorScheme::surfaceTint, Palette::Primary, 40, 80},
    SeededRole{&AppColorScheme::secondary, Palette::Secondary, 40, 80},
    SeededRole{&AppColorScheme::onSecondary, Palette::Secondary, 100, 20},
    SeededRole{&AppColorScheme::secondaryContainer, Palette::Secondary, 90, 30},
    SeededRole{&AppColorScheme::onSecondaryContainer, Palette::Secondary, 10, 90},
    SeededRole{&AppColorScheme::tertiary, Palette::Tertiary, 40, 80},
    SeededRole{&AppColorScheme::onTertiary, Palette::Tertiary, 100, 20},
    SeededRole{&AppColorScheme::tertiaryContainer, Palette::Tertiary, 90, 30},
    SeededRole{&AppColorScheme::onTertiaryContainer, Palette::Tertiary, 10, 90},
    SeededRole{&AppColorScheme::error, Palette::Error, 40, 80},
    SeededRole{&AppColorScheme::onError, Palette::Error, 100, 20},
    SeededRole{&AppColorScheme::errorContainer, Palette::Error, 90, 30},
    SeededRole{&AppColorScheme::onErrorContainer, Palette::Error, 10, 90},
    SeededRole{&AppColorScheme::surface, Palette::Neutral, 98, 6},
    SeededRole{&AppColorScheme::onSurface, Palette::Neutral, 10, 90},
    SeededRole{&AppColorScheme::surfaceVariant, Palette::NeutralVariant, 90, 30},
    SeededRole{&AppColorScheme::onSurfaceVariant, Palette::NeutralVariant, 30, 80},
    SeededRole{&AppColorScheme::surfaceDim, Palette::Neutral, 87, 6},
    SeededRole{&AppColorScheme::surfaceBright, Palette::Neutral, 98, 24},
    SeededRole{&AppColorScheme::surfaceContainerLowest, Palette::Neutral, 100, 4},
    SeededRole{&AppColorScheme::surfaceContainerLow, Palette::Neutral, 96, 10},
    SeededRole{&AppColorScheme::surfaceContainer, Palette::Neutral, 94, 12},
    SeededRole{&AppColorScheme::surfaceContainerHigh, Palette::Neutral, 92, 17},
    SeededRole{&AppColorScheme::surfaceContainerHighest, Palette::Neutral, 90, 22},
    SeededRole{&AppColorScheme::inverseSurface, Palette::Neutral, 20, 90},
    SeededRole{&AppColorScheme::onInverseSurface, Palette::Neutral, 95, 20},
    SeededRole{&AppColorScheme::outline, Palette::NeutralVariant, 50, 60},
    SeededRole{&AppColorScheme::outlineVariant, Palette::NeutralVariant, 80, 30},
    SeededRole{&AppColorScheme::shadow, Palette::Neutral, 0, 0},
    SeededRole{&AppColorScheme::scrim, Palette::Neutral, 0, 0},
};

} // namespace

void fillSeededRoles(AppColorScheme &scheme)
{
    const bool dark = scheme.brightness == Brightness::Dark;
    for (const SeededRole &entry : seededRoles)
        scheme.*entry.role =
            toneOf(scheme.seed, entry.palette, dark ? entry.darkTone : entry.lightTone);
}

} // namespace tavrolo::kit::internal
