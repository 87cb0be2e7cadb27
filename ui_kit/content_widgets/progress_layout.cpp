/*
 * Computes the geometry, font sizes and texts of the progress bar, the gauge and the query value,
 * without any widget or painter. Extents may be missing or infinite, which both mean open space,
 * and the gauge then falls back on its nominal size. The bar's layout derives the fill and the
 * target marker from one unclamped fraction. The gauge's layout settles the footer first, as that
 * decides the inset and the height left, then the radius, and from the radius the ring and the
 * window.
 */
#include "ui_kit/content_widgets/progress_layout.h"

#include "ui_kit/kit_core/format_utils.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::content_widgets {

namespace {

constexpr double singleRowFrom = 200.0;
constexpr double markerWidth = 2.0;
// Height of the gauge's window as a multiple of its radius: less than the 2 of a full circle.
constexpr double gaugeWindowRatio = 1.45;

bool bounded(std::optional<double> extent)
{
    return extent && std::isfinite(*extent);
}

} // namespace

// Not clamped: 150 of 100 gives 1.5, which the marker and the colour rely on. A target of zero or
// below gives 0 instead of a division.
double progressFraction(double current, double target)
{
    return target > 0 ? current / target : 0.0;
}

double progressTextHeight(bool singleRow)
{
    return singleRow ? 32.0 : 30.0 + 18.0;
}

ProgressBarLayout layoutProgressBar(double innerWidth, double innerHeight, double fraction)
{
    ProgressBarLayout layout;
    layout.singleRow = innerWidth >= singleRowFrom;
    const double columnHeight =
        progressTextHeight(layout.singleRow) + progressBarGap + progressBarHeight;
    // Centres texts and bar as one block. In too little height the block starts at 0 and runs over
    // the bottom.
    const double top = std::max(0.0, (innerHeight - columnHeight) / 2);
    layout.bar = QRectF(0,
                        top + progressTextHeight(layout.singleRow) + progressBarGap,
                        std::max(0.0, innerWidth),
                        progressBarHeight);
    // The finite check comes first because clamp would let NaN through. An infinite fraction also
    // leaves the bar empty.
    layout.fill = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    if (fraction > 1 && std::isfinite(fraction)) {
        // Once overshot, the full bar stands for the current value and the target lies at 1 /
        // fraction of it. A bar 202 wide at 1.25 puts the marker at 200 / 1.25 = 160; taking off
        // the marker's width first keeps it inside the bar near fraction 1.
        const double left = (layout.bar.width() - markerWidth) / fraction;
        layout.marker =
            QRectF(layout.bar.left() + left, layout.bar.top(), markerWidth, progressBarHeight);
    }
    return layout;
}

std::optional<QString> gaugeFooterText(const GaugeInputs &inputs)
{
    if (inputs.layoutMode != GaugeLayoutMode::Expanded || !inputs.showFooterTitle)
        return std::nullopt;
    // The first title present wins even if blank: an empty footer title hides the footer rather
    // than falling through to the title or label.
    const QString text = inputs.footerTitle ? *inputs.footerTitle
                         : inputs.title     ? *inputs.title
                                            : inputs.label;
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

// The tighter side decides: 200 by 116 allows 100 from the width and 116 / 1.45 = 80 from the
// height, so 80. An open side counts as half the size. The floor of 2 comes last and outranks the
// cap.
double gaugeRadius(std::optional<double> width,
                   std::optional<double> height,
                   double size,
                   std::optional<double> largestRadius)
{
    const double fromWidth = bounded(width) ? *width / 2 : size / 2;
    const double fromHeight = bounded(height) ? *height / gaugeWindowRatio : size / 2;
    double radius = std::min(fromWidth, fromHeight);
    if (largestRadius)
        radius = std::min(radius, *largestRadius);
    return std::max(radius, 2.0);
}

double gaugeRingWidth(double radius, std::optional<double> strokeWidth)
{
    const double width = strokeWidth.value_or(0.12 * radius);
    // The lower bound follows small gauges down: at radius 50 it is 4, from radius 75 on it is 6.
    // It never exceeds the upper bound, as clamp requires.
    return std::clamp(width, std::min(0.08 * radius, 6.0), 20.0);
}

double gaugePercentageFontSize(double radius)
{
    return std::clamp(0.42 * radius, 16.0, 48.0);
}

double gaugeValuePairFontSize(double radius)
{
    return std::clamp(0.16 * radius, 11.0, 14.0);
}

QMarginsF gaugeOuterInset(bool footerShown)
{
    return {4, 2, 4, footerShown ? 2.0 : 4.0};
}

// Example: a compact gauge of size 120 in open space gets radius 60, a ring of 7.2 and a window of
// 120 by 87 at (4, 2), with a natural height of 2 + 87 + 4 = 93.
GaugeLayout
layoutGauge(const GaugeInputs &inputs, std::optional<double> width, std::optional<double> height)
{
    GaugeLayout layout;
    layout.footer = gaugeFooterText(inputs);
    const QMarginsF inset = gaugeOuterInset(layout.footer.has_value());
    const std::optional<double> innerWidth =
        bounded(width) ? std::optional(std::max(0.0, *width - inset.left() - inset.right()))
                       : std::nullopt;
    const std::optional<double> innerHeight =
        bounded(height) ? std::optional(std::max(0.0, *height - inset.top() - inset.bottom()))
                        : std::nullopt;
    const double footerHeight = layout.footer ? gaugeFooterHeight : 0.0;
    std::optional<double> gaugeHeight = innerHeight;
    if (inputs.layoutMode == GaugeLayoutMode::Compact) {
        // Open sides take the nominal size, and half of it is also the cap, so a compact gauge
        // never grows beyond its size. The expanded one has no cap and fills its space.
        layout.radius = gaugeRadius(innerWidth.value_or(inputs.size),
                                    innerHeight.value_or(inputs.size),
                                    inputs.size,
                                    inputs.size / 2);
    } else {
        // The footer takes its height before the radius is chosen, otherwise the window would push
        // it out of the space.
        if (gaugeHeight)
            gaugeHeight = std::max(0.0, *gaugeHeight - footerHeight);
        layout.radius = gaugeRadius(innerWidth, gaugeHeight, inputs.size, std::nullopt);
    }
    layout.ringWidth = gaugeRingWidth(layout.radius, inputs.strokeWidth);
    const double windowWidth = 2 * layout.radius;
    const double windowHeight = gaugeWindowRatio * layout.radius;
    // An open side is as large as the window itself, which makes the offset on that axis zero.
    const double spaceWidth = innerWidth.value_or(windowWidth);
    const double spaceHeight = gaugeHeight.value_or(windowHeight);
    const double left = inset.left() + (spaceWidth - windowWidth) / 2;
    // The expanded gauge rests on the footer; the compact one is centred.
    const double top =
        inset.top()
        + (inputs.layoutMode == GaugeLayoutMode::Expanded ? spaceHeight - windowHeight
                                                          : (spaceHeight - windowHeight) / 2);
    layout.window = QRectF(left, top, windowWidth, windowHeight);
    layout.footerRect = QRectF(inset.left(), top + windowHeight, spaceWidth, footerHeight);
    // Counts the window and not the space around it, so it is the height needed at this radius,
    // whatever height was given.
    layout.naturalHeight = inset.top() + windowHeight + footerHeight + inset.bottom();
    return layout;
}

QString queryValueText(std::optional<double> value, const QString &metric, bool useImperialUnits)
{
    if (!value)
        return QStringLiteral("\u2013");
    if (!metric.isEmpty()) {
        return kit_core::attemptToFormatVariableData(
            metric, *value, {.useImperialUnits = useImperialUnits});
    }
    return QString::number(*value, 'f', 1);
}

// Without a count there is no line at all. A missing value outranks the count, so even a count of
// 5 then reads as no data.
std::optional<QString> queryValueCountText(std::optional<double> value, std::optional<int> count)
{
    if (!count)
        return std::nullopt;
    if (!value)
        return QStringLiteral("No data in this range");
    if (*count == 1)
        return QStringLiteral("1 value");
    return QString::number(*count) + QStringLiteral(" values");
}

// A height of 152 gives 0.4 * 120 = 48. Up to 112, or with open height, the result is the floor of
// 32; from 272 on it stays at 96.
double queryValueMaxTextHeight(std::optional<double> maxHeight)
{
    const double base = bounded(maxHeight) ? *maxHeight - 32 : 80.0;
    return std::clamp(0.4 * base, 32.0, 96.0);
}

// Shrinks by the tighter side and never enlarges: size 40 with a text of 200 by 50 in a room of
// 100 by 40 has scales of 0.5 and 0.8 and becomes 20. Negative room counts as 0, and the checks
// for a positive natural extent prevent a division by zero.
double fittedFontSize(
    double baseSize, double naturalWidth, double naturalHeight, double maxWidth, double maxHeight)
{
    double scale = 1.0;
    if (naturalWidth > maxWidth && naturalWidth > 0)
        scale = std::min(scale, std::max(0.0, maxWidth) / naturalWidth);
    if (naturalHeight > maxHeight && naturalHeight > 0)
        scale = std::min(scale, std::max(0.0, maxHeight) / naturalHeight);
    return baseSize * scale;
}

} // namespace tavrolo::content_widgets
