/*
 * Measures the contrast of two colours from their relative luminance and shifts a colour until it
 * stands out enough from a background. readableOn picks black or white as the goal, then searches
 * by halving for the mix, testing each blendColors result with contrastRatio. Colours are
 * converted to RGB before their channels are read.
 */
#include "ui_kit/kit/color_contrast.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::kit {

namespace {

double relativeLuminance(const QColor &color)
{
    const auto channel = [](float value) {
        const double c = value;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF())
           + 0.0722 * channel(rgb.blueF());
}

} // namespace

QColor blendColors(const QColor &from, const QColor &to, double amount)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto at = [amount](float x, float y) { return static_cast<float>(x + (y - x) * amount); };
    return QColor::fromRgbF(
        at(a.redF(), b.redF()), at(a.greenF(), b.greenF()), at(a.blueF(), b.blueF()), a.alphaF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &color, const QColor &background, double minimum)
{
    const QColor rgb = color.toRgb();
    if (contrastRatio(rgb, background) >= minimum)
        return rgb;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Black wins from a background luminance of about 0.179 up: on mid grey 128 (0.216) black
    // reaches 5.3 and white 3.95.
    const QColor toward =
        contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
    // The least mix that reaches the contrast: the ratio grows with the mix toward the end.
    double low = 0.0;
    double high = 1.0;
    // high stays a mix that passes, or 1.0 when even pure black or white falls short; 20 halvings
    // leave a gap under 0.000001.
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2.0;
        if (contrastRatio(blendColors(rgb, toward, middle), background) >= minimum)
            high = middle;
        else
            low = middle;
    }
    return blendColors(rgb, toward, high);
}

} // namespace tavrolo::kit
