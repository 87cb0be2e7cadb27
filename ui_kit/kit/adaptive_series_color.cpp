#include "ui_kit/kit/adaptive_series_color.h"

#include <algorithm>

namespace tavrolo::kit {

namespace {
struct LightnessBand
{
    double lower;
    double upper;
};

LightnessBand bandOf(Brightness brightness)
{
    return brightness == Brightness::Dark ? LightnessBand{0.45, 0.75} : LightnessBand{0.25, 0.60};
}

// A colour meant to lie on a band edge lands up to one step of QColor's 16-bit channels off it.
constexpr double lightnessTolerance = 1.0 / 65535.0;
} // namespace

QColor adaptSeriesColorToBrightness(const QColor &color, Brightness brightness)
{
    const LightnessBand band = bandOf(brightness);
    const QColor hsl = color.toHsl();
    const double lightness = hsl.lightnessF();
    if (lightness >= band.lower - lightnessTolerance
        && lightness <= band.upper + lightnessTolerance)
        return color;
    const double clamped = std::clamp(lightness, band.lower, band.upper);
    const double hue = hsl.hslHueF();
    // An achromatic colour has no hue (-1): it stays a neutral grey.
    return QColor::fromHslF(hue < 0.0 ? 0.0f : static_cast<float>(hue),
                            hue < 0.0 ? 0.0f : hsl.hslSaturationF(),
                            static_cast<float>(clamped),
                            hsl.alphaF());
}

} // namespace tavrolo::kit
