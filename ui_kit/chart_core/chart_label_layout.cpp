/*
 * Decides which axis labels fit and how much room they need. chartSideInterval picks the tick
 * step, and fittedChartTitles uses it to build and measure the labels of the vertical sides.
 * nonOverlappingLabels and clampedLabelCenter work on plain positions and lengths along an axis.
 */
#include "ui_kit/chart_core/chart_label_layout.h"

#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/chart_core/chart_canvas_data.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {

namespace {
constexpr int mostIntervals = 4;
// Room between a vertical label and the plot, as the painter leaves it.
constexpr double labelGap = 4.0;

bool overlaps(const ChartLabelSpan &a, const ChartLabelSpan &b)
{
    // With centres 50 and 80 and extents 20 and 36, the distance of 30 is below 28 + 4, so they
    // overlap; at exactly 32 apart both would fit.
    return std::abs(a.center - b.center) < (a.extent + b.extent) / 2 + labelSpacing;
}
} // namespace

double chartSideInterval(
    const ChartSideTitles &titles, double min, double max, double axisPixels, bool vertical)
{
    if (titles.interval && *titles.interval > 0)
        return *titles.interval;
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min))
        return 1.0;
    const double spacing = vertical ? verticalTickSpacing : horizontalTickSpacing;
    // A vertical axis of 200 pixels has room for 7 steps of 28, which the clamp cuts to 4, so a
    // range of 0 to 100 asks for a nice interval near 25. An axis too short for one step still
    // gets one interval.
    const int fitting = static_cast<int>(std::floor(std::max(0.0, axisPixels) / spacing));
    const int intervals = std::clamp(fitting, 1, mostIntervals);
    return ChartAxisLabelAdapter::niceInterval((max - min) / intervals);
}

std::vector<std::size_t> nonOverlappingLabels(const std::vector<ChartLabelSpan> &spans)
{
    std::vector<std::size_t> kept;
    if (spans.empty())
        return kept;
    const auto fits = [&](std::size_t index) {
        return std::none_of(kept.begin(), kept.end(), [&](std::size_t other) {
            return overlaps(spans[index], spans[other]);
        });
    };
    kept.push_back(0);
    if (spans.size() > 1 && fits(spans.size() - 1))
        kept.push_back(spans.size() - 1);
    for (std::size_t i = 1; i + 1 < spans.size(); ++i) {
        if (fits(i))
            kept.push_back(i);
    }
    // The last index went in before the middle ones, so the ascending order has to be restored.
    std::sort(kept.begin(), kept.end());
    return kept;
}

double clampedLabelCenter(double center, double extent, double low, double high)
{
    // Besides centring a long label, this keeps the clamp below from getting a lower bound above
    // its upper one. An extent of 30 in 0 to 200 moves a centre of 5 to 15.
    if (extent >= high - low)
        return (low + high) / 2;
    return std::clamp(center, low + extent / 2, high - extent / 2);
}

ChartAxisTitles fittedChartTitles(const ChartAxisTitles &titles,
                                  QSizeF size,
                                  const QMarginsF &padding,
                                  double minY,
                                  double maxY,
                                  const ChartTextMeasure &measure)
{
    ChartAxisTitles fitted = titles;
    if (!measure)
        return fitted;
    // The vertical sides do not change the plot's height, so their ticks are known first.
    const double plotHeight = chartPlotRect(size, titles, padding).height();
    for (ChartSideTitles *side : {&fitted.left, &fitted.right}) {
        if (!side->shown || !side->labelBuilder)
            continue;
        const double interval = chartSideInterval(*side, minY, maxY, plotHeight, true);
        const ChartTitleMeta meta{minY, maxY, plotHeight, interval};
        double widest = 0;
        for (const double value :
             chartTickValues(minY, maxY, interval, side->includeMin, side->includeMax))
            widest = std::max(widest, measure(side->labelBuilder(value, meta).text));
        // The reserved size only ever grows: a widest label of 31.2 needs 37.2, rounded up to 38,
        // unless more was already reserved.
        if (widest > 0)
            side->reservedSize = std::max(side->reservedSize, std::ceil(widest + labelGap + 2));
    }
    return fitted;
}

} // namespace tavrolo::chart_core
