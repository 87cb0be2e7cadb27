#pragma once

#include "core/widget_spec/metric_statistics.h"
#include "core/widget_spec/tavrolo_variable.h"
#include "ui_kit/chart_core/chart_canvas_types.h"

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

/// The dashed lines drawn over a plain series, in the series colour halfway to white: its
/// trend, its moving average and its average, each when the series asks for it and the spots
/// allow it. Composite series get none. The spots are in x order.
[[nodiscard]] std::vector<ChartLineSeries>
buildChartOverlays(ArgbColor seriesColor,
                   std::span<const ChartSpot> spots,
                   const std::optional<widget_spec::MetricStatistics> &statistics,
                   const widget_spec::TavroloVariable &series);

/// From the first to the last x at the average; none without spots.
[[nodiscard]] std::optional<std::vector<ChartSpot>>
averageLineSpots(std::span<const ChartSpot> spots, double average);

/// Each spot at the mean of its value and the value before; none under two spots.
[[nodiscard]] std::optional<std::vector<ChartSpot>>
movingAverageSpots(std::span<const ChartSpot> spots);

/// The least-squares line from the first to the last x; none under two spots or when every x
/// is the same.
[[nodiscard]] std::optional<std::vector<ChartSpot>>
trendLineSpots(std::span<const ChartSpot> spots);

} // namespace tavrolo::chart_core
