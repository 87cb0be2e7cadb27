/*
 * Works out where the plot lies, which tick values an axis shows, and the states in between when a
 * chart changes. interpolateCanvasData starts from a copy of the new state and moves only ranges,
 * spot y values and rod ends, so titles, colours and the x of spots take their new value at once.
 * It walks both states by the same indices, which is valid only after canMoveBetween has found
 * their counts equal.
 */
#include "ui_kit/chart_core/chart_canvas_data.h"

#include "ui_kit/chart_core/chart_axis_label_adapter.h"

#include <cmath>

namespace tavrolo::chart_core {

namespace {

// Stops the tick loop when the interval is tiny compared with the range; the upper end may still
// be added after it.
constexpr int maxTicks = 200;

double lerp(double a, double b, double t)
{
    // A value that is not finite cannot be blended, so the result jumps to the new one.
    if (!std::isfinite(a) || !std::isfinite(b))
        return b;
    return a + (b - a) * t;
}

double sideRoom(const ChartSideTitles &side)
{
    return side.shown ? side.reservedSize : 0.0;
}

// The rod already holds the new values and is overwritten in place. If the segment counts differ,
// only the rod's own ends move and the segments stay at their new values.
void lerpRod(const ChartBarRod &from, ChartBarRod &rod, double t)
{
    rod.fromY = lerp(from.fromY, rod.fromY, t);
    rod.toY = lerp(from.toY, rod.toY, t);
    if (from.stackSegments.size() != rod.stackSegments.size())
        return;
    for (std::size_t s = 0; s < rod.stackSegments.size(); ++s) {
        rod.stackSegments[s].fromY =
            lerp(from.stackSegments[s].fromY, rod.stackSegments[s].fromY, t);
        rod.stackSegments[s].toY = lerp(from.stackSegments[s].toY, rod.stackSegments[s].toY, t);
    }
}

} // namespace

QRectF chartPlotRect(QSizeF size, const ChartAxisTitles &titles, const QMarginsF &padding)
{
    const double left = padding.left() + sideRoom(titles.left);
    const double top = padding.top() + sideRoom(titles.top);
    const double right = padding.right() + sideRoom(titles.right);
    const double bottom = padding.bottom() + sideRoom(titles.bottom);
    // When the titles and padding need more room than the widget has, the plot shrinks to zero and
    // not to a negative size.
    const double width = std::max(0.0, size.width() - left - right);
    const double height = std::max(0.0, size.height() - top - bottom);
    return {left, top, width, height};
}

std::vector<double> chartTickValues(double min,
                                    double max,
                                    std::optional<double> interval,
                                    bool includeMin,
                                    bool includeMax,
                                    double origin)
{
    std::vector<double> ticks;
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min))
        return ticks;
    // A missing, zero, negative or NaN interval falls back to a nice step near a quarter of the
    // range.
    const double step = interval && *interval > 0
                            ? *interval
                            : ChartAxisLabelAdapter::niceInterval((max - min) / 4);
    if (includeMin)
        ticks.push_back(min);
    if (!std::isfinite(origin))
        origin = 0.0;
    // With min 5, max 30, step 10 and origin 0, the first multiple is ceil(0.5) = 1, so the loop
    // visits 10, 20 and 30.
    const double first = std::ceil((min - origin) / step);
    for (double k = first; origin + k * step <= max && ticks.size() < maxTicks; ++k) {
        // Multiplying each time, where adding the step repeatedly would build up rounding errors.
        const double value = origin + k * step;
        // The ends are left to includeMin and includeMax. This avoids doubles, and a multiple that
        // falls on an end is left out when that end is not wanted.
        if (value != min && value != max)
            ticks.push_back(value);
    }
    if (includeMax)
        ticks.push_back(max);
    return ticks;
}

bool canMoveBetween(const ChartCanvasData &from, const ChartCanvasData &to)
{
    // An axis that turns over is not moved through.
    if (from.invertedY != to.invertedY || from.lineSeries.size() != to.lineSeries.size()
        || from.barGroups.size() != to.barGroups.size())
        return false;
    for (std::size_t i = 0; i < to.lineSeries.size(); ++i) {
        if (from.lineSeries[i].spots.size() != to.lineSeries[i].spots.size())
            return false;
    }
    for (std::size_t i = 0; i < to.barGroups.size(); ++i) {
        if (from.barGroups[i].rods.size() != to.barGroups[i].rods.size())
            return false;
    }
    return true;
}

ChartCanvasData
interpolateCanvasData(const ChartCanvasData &from, const ChartCanvasData &to, double t)
{
    ChartCanvasData data = to;
    // At the end of the move the new state is returned exactly, without rounding from the blend.
    if (t >= 1 || !canMoveBetween(from, to))
        return data;
    data.minX = lerp(from.minX, to.minX, t);
    data.maxX = lerp(from.maxX, to.maxX, t);
    data.minY = lerp(from.minY, to.minY, t);
    data.maxY = lerp(from.maxY, to.maxY, t);
    for (std::size_t i = 0; i < data.lineSeries.size(); ++i) {
        auto &spots = data.lineSeries[i].spots;
        const auto &old = from.lineSeries[i].spots;
        for (std::size_t s = 0; s < spots.size(); ++s) {
            // Where either state has a gap there is no pair of values to blend, so the new spot
            // stays.
            if (!spots[s].isGap() && !old[s].isGap())
                spots[s].y = lerp(old[s].y, spots[s].y, t);
        }
    }
    for (std::size_t g = 0; g < data.barGroups.size(); ++g) {
        for (std::size_t r = 0; r < data.barGroups[g].rods.size(); ++r)
            lerpRod(from.barGroups[g].rods[r], data.barGroups[g].rods[r], t);
    }
    return data;
}

} // namespace tavrolo::chart_core
