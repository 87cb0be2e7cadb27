/*
 * Turns the points and an area size into a small plot value whose methods map days and values to
 * pixels, a pointer back to a day, and a day to a tooltip position. Hover, bars and lines thus
 * share one scale. The date row's helpers work apart from the plot, from a day count and widths
 * alone. Nothing here keeps state between calls.
 */
#include "screens/training/charts/training_load_chart_model.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_charts {

namespace {

constexpr double insetLeft = 4.0;
constexpr double insetRight = 6.0;
constexpr double insetTop = 6.0;
constexpr double insetBottom = 4.0;
constexpr double headroom = 1.15;
constexpr double dateLabelSpacing = 56.0;

QColor mix(const QColor &from, const QColor &to, double t)
{
    const auto lerp = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()),
                            lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()),
                            lerp(from.alphaF(), to.alphaF()));
}

} // namespace

double TrainingLoadPlot::xAt(int index) const
{
    // Spreads the days over w, so the last one sits at w + 4. With w 160 and five days, day 1 is
    // at 1 / 4 × 160 + 4 = 44. A single day would divide by zero, so it takes the left inset.
    return count > 1 ? static_cast<double>(index) / (count - 1) * w + insetLeft : insetLeft;
}

double TrainingLoadPlot::yAt(double value) const
{
    // Screen y grows downward: scaleTop lands on the top inset, 0 on h + 6, and negative values
    // below that.
    return (1.0 - value / scaleTop) * h + insetTop;
}

double TrainingLoadPlot::barWidth() const
{
    const double step = count >= 2 ? std::abs(xAt(1) - xAt(0)) : 0.0;
    return std::clamp(step * 0.65, 2.0, 10.0);
}

QRectF TrainingLoadPlot::barRect(int index, double load) const
{
    const double x = xAt(index);
    const double half = barWidth() / 2.0;
    const double y = yAt(load);
    return QRectF(QPointF(x - half, std::min(y, baseline())),
                  QPointF(x + half, std::max(y, baseline())));
}

std::optional<int> TrainingLoadPlot::hoverIndexAt(double pointerX, double areaWidth) const
{
    if (count < 1) {
        return std::nullopt;
    }
    const double x = std::clamp(pointerX, 0.0, std::max(areaWidth, 0.0));
    // The reverse of xAt(): with w 160 and five days, x 100 gives 96 / 160 = 0.6, and 0.6 × 4 =
    // 2.4 rounds to day 2. A pointer in the side insets goes to the first or last day.
    const double inside = std::clamp(x - insetLeft, 0.0, std::max(w, 0.0));
    const double t = w > 0.0 ? inside / w : 0.0;
    return std::clamp(static_cast<int>(std::lround(t * (count - 1))), 0, count - 1);
}

double TrainingLoadPlot::tooltipLeft(int index, double areaWidth) const
{
    return std::clamp(xAt(index) - trainingLoadTooltipWidth / 2.0,
                      0.0,
                      std::max(areaWidth - trainingLoadTooltipWidth, 0.0));
}

TrainingLoadPlot trainingLoadPlot(std::span<const TrainingLoadChartPoint> points, QSizeF area)
{
    double top = 0.0;
    for (const auto &point : points) {
        top = std::max({top, point.load, point.shortTerm, point.longTerm});
    }
    if (top <= 0.0) {
        // Keeps scaleTop above 0, since yAt() divides by it.
        top = 1.0;
    }
    return {.w = area.width() - insetLeft - insetRight,
            .h = area.height() - insetTop - insetBottom,
            .scaleTop = top * headroom,
            .count = static_cast<int>(points.size())};
}

std::vector<int> trainingLoadTickIndices(int count)
{
    if (count >= 4) {
        return {0, (count - 1) / 3, 2 * (count - 1) / 3, count - 1};
    }
    std::vector<int> all;
    for (int i = 0; i < count; ++i) {
        all.push_back(i);
    }
    return all;
}

std::vector<int> trainingLoadDateLabelIndices(int count, double width)
{
    // A 200 px row holds 3 whole steps of 56, so four ticks are too many and just the first and
    // last days remain; four labels need 224 px.
    const int allowed =
        std::clamp(static_cast<int>(std::floor(std::max(width, 0.0) / dateLabelSpacing)), 2, 4);
    auto indices = trainingLoadTickIndices(count);
    if (static_cast<int>(indices.size()) > allowed) {
        return {indices.front(), indices.back()};
    }
    return indices;
}

std::vector<double> spreadLabelLefts(std::span<const double> widths, double width)
{
    std::vector<double> lefts;
    if (widths.empty()) {
        return lefts;
    }
    double total = 0.0;
    for (const double one : widths) {
        total += one;
    }
    // Widths 30, 40 and 30 in a 200 px row leave gaps of 50, so the left edges are 0, 80 and 170.
    const double gap =
        widths.size() > 1 ? (width - total) / static_cast<double>(widths.size() - 1) : 0.0;
    double x = 0.0;
    for (const double one : widths) {
        lefts.push_back(x);
        x += one + gap;
    }
    return lefts;
}

QColor pastelAccent(const QColor &base, const QColor &surface, const QColor &onSurface, bool dark)
{
    return mix(mix(base, surface, dark ? 0.2 : 0.32), onSurface, dark ? 0.16 : 0.14);
}

} // namespace tavrolo::training_charts
