/*
 * Translates session chart settings into the line, title and grid structures the canvas draws.
 * Times on the x axis are epoch milliseconds, while the label adapter's clock steps are in
 * seconds, so intervals are converted on the way in and out. The label builders leave the text
 * itself to the shared formatting functions.
 */
#include "screens/training/charts/session_chart_canvas.h"

#include "screens/training/charts/chart_variables.h"
#include "screens/training/charts/session_chart_palettes.h"
#include "screens/training/charts/session_chart_texts.h"
#include "screens/training/charts/single_chart_model.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_charts {

chart_core::ChartLineSeries
sessionLine(const SeriesConfig &config, double minX, double maxX, double plotWidth)
{
    // Both searches are binary and need the spots sorted by x. Spots exactly on an end count: with
    // x at 0, 10, 20 and 30, a window from 10 to 20 holds two.
    const auto first = std::ranges::lower_bound(config.spots, minX, {}, &chart_core::ChartSpot::x);
    const auto last = std::ranges::upper_bound(config.spots, maxX, {}, &chart_core::ChartSpot::x);
    // The whole series is handed over; the window only decides the curve. With 800 spots in view
    // on a plot 600 wide the line is drawn straight.
    return {.spots = config.spots,
            .color = config.color,
            .width = 2.0,
            .curved = static_cast<double>(last - first) <= plotWidth,
            .preventCurveOvershooting = true};
}

void giveXSpan(chart_core::ChartCanvasData &data)
{
    // Written as a negation so that a NaN end is caught too. A span from 5 to 5 becomes 4 to 6,
    // with the point in the middle.
    if (!(data.maxX > data.minX)) {
        data.minX -= 1;
        data.maxX = data.minX + 2;
    }
}

chart_core::ChartSideTitles
valueAxisTitles(bool shown, double reserved, std::optional<double> interval)
{
    return {.shown = shown,
            .reservedSize = reserved,
            .interval = interval,
            .includeMin = false,
            .includeMax = false,
            .labelBuilder = [](double value, const chart_core::ChartTitleMeta &) {
                return chart_core::ChartAxisLabel{.text = formatYLabel(value)};
            }};
}

double elapsedTickInterval(double fittingMs)
{
    // A fitting interval of 7000 ms goes in as 7 s, is raised to the 10 s step and comes back as
    // 10000 ms.
    return chart_core::ChartAxisLabelAdapter::elapsedTimeStep(fittingMs / 1000.0) * 1000.0;
}

chart_core::ChartSideTitles elapsedAxisTitles(const ElapsedAxis &axis)
{
    // Stays empty for an empty window, a plot without width, or when the adapter offers no
    // interval.
    std::optional<double> interval;
    if (axis.maxX > axis.minX && axis.width > 0) {
        if (const auto fitting = chart_core::ChartAxisLabelAdapter::bottomLabelInterval(
                axis.labelSpacing, axis.width, axis.maxX, axis.minX))
            interval = elapsedTickInterval(*fitting);
    }
    // The labels at the window's edges would stand half outside the chart. The ticks count
    // from the start, so that they read 0:10:00, 0:20:00 and on.
    return {.shown = axis.shown,
            .reservedSize = axis.reserved,
            .interval = interval,
            .includeMin = false,
            .includeMax = false,
            .tickOrigin = static_cast<double>(axis.startTime.microsecondsSinceEpoch() / 1000),
            .labelBuilder = [startTime = axis.startTime,
                             clock = axis.withClockTime,
                             fitInside = axis.fitInside](double value,
                                                         const chart_core::ChartTitleMeta &) {
                // The captures are copies, so the builder does not depend on the axis it was made
                // from. The label function's last argument leaves the clock time out, hence the
                // negation.
                return chart_core::ChartAxisLabel{
                    .text = elapsedAxisLabel(value, startTime, !clock), .fitInside = fitInside};
            }};
}

chart_core::ChartGridStyle dashedGrid(std::optional<chart_core::ArgbColor> color)
{
    // The alpha is set outright, so a colour that is already translucent also ends up at 51 of
    // 255.
    return {.vertical = true,
            .color = color ? std::optional(withAlpha(*color, 0.2)) : std::nullopt,
            .width = 2.0,
            .dashPattern = {5, 5}};
}

} // namespace tavrolo::training_charts
