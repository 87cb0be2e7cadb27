/*
 * Turns the spots of a plain series into up to three dashed helper lines. buildChartOverlays reads
 * the series' flags and asks one spot function per line; each of these computes its points from
 * the spots alone, or from a given average, and returns nothing when there are too few spots or no
 * line can be fitted. The trend and the average take the first and last spot as their ends, so the
 * spots must arrive in x order.
 */
#include "ui_kit/chart_core/chart_overlays.h"

#include "ui_kit/chart_core/internal/chart_colors.h"

#include <algorithm>

namespace tavrolo::chart_core {
namespace {

constexpr ArgbColor overlayWhite{0xFFFFFFFFU};
constexpr double overlayWidth = 2.0;
constexpr int movingAverageWindow = 2;

ChartLineSeries
dashedOverlay(std::vector<ChartSpot> spots, ArgbColor color, std::vector<double> dashPattern)
{
    ChartLineSeries line;
    line.spots = std::move(spots);
    line.color = color;
    line.width = overlayWidth;
    line.dashPattern = std::move(dashPattern);
    return line;
}

} // namespace

std::optional<std::vector<ChartSpot>> averageLineSpots(std::span<const ChartSpot> spots,
                                                       double average)
{
    if (spots.empty())
        return std::nullopt;
    // With a single spot both ends fall on the same x.
    return std::vector<ChartSpot>{{spots.front().x, average}, {spots.back().x, average}};
}

std::optional<std::vector<ChartSpot>> movingAverageSpots(std::span<const ChartSpot> spots)
{
    const auto count = static_cast<int>(spots.size());
    if (count < 2)
        return std::nullopt;
    // std::clamp needs a lower bound no greater than its upper one, which the return for fewer
    // than two spots guarantees.
    const int window = std::clamp(movingAverageWindow, 2, count);
    std::vector<ChartSpot> averaged;
    averaged.reserve(spots.size());
    for (int i = 0; i < count; ++i) {
        // The window is cut off at the start, so the first spot averages only itself and the
        // divisor shrinks with it: y values 4, 8, 6 give 4, 6, 7.
        const int first = std::max(0, i - window + 1);
        double sum = 0.0;
        for (int j = first; j <= i; ++j)
            sum += spots[static_cast<std::size_t>(j)].y;
        averaged.push_back({spots[static_cast<std::size_t>(i)].x, sum / (i - first + 1)});
    }
    return averaged;
}

std::optional<std::vector<ChartSpot>> trendLineSpots(std::span<const ChartSpot> spots)
{
    if (spots.size() < 2)
        return std::nullopt;
    // Fitted on x less the first x: the same line, without the cancellation that squares of
    // epoch milliseconds would bring.
    const double origin = spots.front().x;
    const auto n = static_cast<double>(spots.size());
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXY = 0.0;
    double sumXX = 0.0;
    for (const ChartSpot &spot : spots) {
        const double x = spot.x - origin;
        sumX += x;
        sumY += spot.y;
        sumXY += x * spot.y;
        sumXX += x * x;
    }
    // Zero when every x is the same, where no slope exists. For the spots (10, 1), (11, 3), (12,
    // 5) the shifted x are 0, 1, 2, which gives 3 * 5 - 3 * 3 = 6.
    const double denominator = n * sumXX - sumX * sumX;
    if (denominator == 0.0)
        return std::nullopt;
    const double slope = (n * sumXY - sumX * sumY) / denominator;
    // The height at the first x, since x was shifted there. In the same example the slope is (3 *
    // 13 - 3 * 9) / 6 = 2 and the intercept (9 - 2 * 3) / 3 = 1, so the line runs from (10, 1) to
    // (12, 5).
    const double intercept = (sumY - slope * sumX) / n;
    const double lastX = spots.back().x;
    return std::vector<ChartSpot>{{origin, intercept},
                                  {lastX, slope * (lastX - origin) + intercept}};
}

std::vector<ChartLineSeries>
buildChartOverlays(ArgbColor seriesColor,
                   std::span<const ChartSpot> spots,
                   const std::optional<widget_spec::MetricStatistics> &statistics,
                   const widget_spec::TavroloVariable &series)
{
    std::vector<ChartLineSeries> overlays;
    if (!widget_spec::supportsParentOnlyOverlays(series.type))
        return overlays;
    const ArgbColor color = internal::blendColors(seriesColor, overlayWhite, 0.5);
    const auto append = [&](std::optional<std::vector<ChartSpot>> line,
                            std::vector<double> dashPattern) {
        if (line)
            overlays.push_back(dashedOverlay(std::move(*line), color, std::move(dashPattern)));
    };
    if (series.showLinearTrend)
        append(trendLineSpots(spots), {8, 8});
    if (series.showMovingAverage)
        append(movingAverageSpots(spots), {2, 3});
    // The average is taken from the statistics, not from the spots, so without statistics the flag
    // has no effect.
    if (series.showAverage && statistics)
        append(averageLineSpots(spots, statistics->average), {5, 5});
    return overlays;
}

} // namespace tavrolo::chart_core
