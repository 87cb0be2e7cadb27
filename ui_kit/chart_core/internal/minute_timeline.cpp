/*
 * Lays out charts that have one bar per minute, placing bars by index and not by time. The canvas
 * puts bar i at x = i, and the title builder turns an x value back into an index to find that
 * entry's clock time, so both need the same entries in the same order. Time matters only for the
 * span, which is capped separately.
 */
#include "ui_kit/chart_core/internal/minute_timeline.h"

#include "ui_kit/chart_core/sleep_chart_data.h"

#include <QDebug>

#include <cmath>

namespace tavrolo::chart_core::internal {

// Expects first not to be later than last; a span of exactly the maximum is kept whole and gives
// no warning.
MinuteSpan cappedMinuteSpan(std::int64_t first, std::int64_t last, const char *what)
{
    // One stray far-off entry would otherwise make millions of minutes.
    if (last - first <= minuteTimelineMaxMs)
        return {first, last};
    qWarning().noquote() << what << "longer than 48 hours: cut at 48 hours after its first entry";
    return {first, first + minuteTimelineMaxMs};
}

ChartCanvasData
minuteBarCanvas(std::size_t count,
                const std::function<std::pair<double, ArgbColor>(std::size_t index)> &levelAndColor,
                double width,
                const MinuteBarStyle &style)
{
    constexpr double halfHeight = 0.4;
    ChartCanvasData data;
    data.barGroups.reserve(count);
    // Rounded ends would show as notches where bars touch, so they become square once the bars
    // overlap in the plot width, which is the full width less the label room on both sides.
    const double radius =
        minuteBarsOverlap(
            width - style.leftReserved - minuteChartLabelPadding.right(), count, style.barWidth)
            ? 0.0
            : style.roundRadius;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [level, color] = levelAndColor(i);
        // A level of 2 gives a bar from 1.6 to 2.4, which leaves a gap of 0.2 to the bar of level
        // 3.
        data.barGroups.push_back({.x = static_cast<std::int64_t>(i),
                                  .rods = {{.fromY = level - halfHeight,
                                            .toY = level + halfHeight,
                                            .color = color,
                                            .width = style.barWidth,
                                            .topRadius = radius,
                                            .bottomRadius = radius}}});
    }
    // Three bars sit at 0, 1 and 2, so the range runs from -0.5 to 2.5.
    data.minX = -0.5;
    data.maxX = static_cast<double>(count) - 0.5;
    data.padding = minuteChartLabelPadding;
    return data;
}

ChartSideTitles minuteClockTitles(std::vector<double> timesMs, const MinuteClockLabels &labels)
{
    // The builder owns the times by move, so it stays valid after this call returns.
    return {
        .shown = true,
        .reservedSize = labels.reservedSize,
        .interval = labels.interval,
        .labelBuilder = [times = std::move(timesMs), stride = labels.stride, angle = labels.angle](
                            double value, const ChartTitleMeta &) {
            // The axis may ask for values that lie off a bar or outside the data; those get an
            // empty label. With a stride of 15, bars 0, 15, 30 and so on are named. The stride is
            // a divisor and must not be 0.
            const auto index = static_cast<long long>(std::llround(value));
            if (index < 0 || index >= static_cast<long long>(times.size()) || index % stride != 0)
                return ChartAxisLabel{};
            return ChartAxisLabel{.text = clockTextOfMs(times[static_cast<std::size_t>(index)]),
                                  .angle = angle};
        }};
}

} // namespace tavrolo::chart_core::internal
