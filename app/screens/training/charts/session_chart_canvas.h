#pragma once

#include "common/date_time.h"
#include "ui_kit/chart_core/chart_annotations.h"
#include "ui_kit/chart_core/chart_axis_titles.h"
#include "ui_kit/chart_core/chart_canvas_data.h"

#include <optional>
#include <vector>

// The parts every session chart's canvas shares.
namespace tavrolo::training_charts {

struct SeriesConfig;

/// The room above the plot that keeps the topmost y label inside the canvas.
inline constexpr double sessionChartTopPadding = 6.0;

/// A 2 px line of the series, curved while it has no more spots in [minX, maxX] than the plot
/// has pixel columns (beyond that a curve only costs time).
[[nodiscard]] chart_core::ChartLineSeries
sessionLine(const SeriesConfig &config, double minX, double maxX, double plotWidth);

/// Widens an empty x span (a single row) so the canvas can still place its point.
void giveXSpan(chart_core::ChartCanvasData &data);

/// Value labels at whole steps of the interval; the range ends carry odd margin values.
[[nodiscard]] chart_core::ChartSideTitles
valueAxisTitles(bool shown, double reserved, std::optional<double> interval);

/// Time labels since the start: "M:SS", on the desktop with the clock time when asked.
struct ElapsedAxis
{
    bool shown = true;
    double reserved = 0.0;
    /// The least room one label needs, in logical pixels.
    double labelSpacing = 40.0;
    double width = 0.0;
    double minX = 0.0;
    double maxX = 0.0;
    common::DateTime startTime{};
    bool withClockTime = false;
    bool fitInside = false;
};

/// The step of an elapsed-time axis: the first step a clock is read in (1, 2, 5, 10, 15, 30 s;
/// 1, 2, 5, 10, 15, 20, 30 min; 1, 2, 3, 4, 6, 12, 24 h; then whole days) that is at least the
/// interval the labels need, in milliseconds.
[[nodiscard]] double elapsedTickInterval(double fittingMs);

/// The bottom labels of a session chart: elapsed time at regular steps from the start.
[[nodiscard]] chart_core::ChartSideTitles elapsedAxisTitles(const ElapsedAxis &axis);

/// The dashed grid in both directions, in the colour at alpha 0.2 (the theme's without one).
[[nodiscard]] chart_core::ChartGridStyle dashedGrid(std::optional<chart_core::ArgbColor> color);

} // namespace tavrolo::training_charts
