#pragma once

#include "data/database/section_efforts_table.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <optional>
#include <vector>

namespace tavrolo::routes {

/// One point of the section trend: the effort's number from 1 and its value.
struct TrendPoint
{
    int x = 0;
    double y = 0.0;

    bool operator==(const TrendPoint &) const = default;
};

struct TrendRange
{
    double min = 0.0;
    double max = 1.0;

    bool operator==(const TrendRange &) const = default;
};

/// Room the trend's labels keep beside the shared plot.
inline constexpr double trendLeftLabels = 44.0;
inline constexpr double trendRightLabels = 40.0;
inline constexpr double trendBottomLabels = 28.0;
inline constexpr double trendAxisTitle = 24.0;
inline constexpr chart_core::ArgbColor trendHeartRateColor{0xFFEF4444};

/// One point per effort in list order: its time, 0 without one.
[[nodiscard]] std::vector<TrendPoint>
trendDurationPoints(const std::vector<database::SectionEffort> &efforts);
/// One point per effort in list order, 0 without a heart rate; none when no effort has one.
[[nodiscard]] std::vector<TrendPoint>
trendHeartRatePoints(const std::vector<database::SectionEffort> &efforts);

/// Half an effort beyond the first and the last point; shared by both layers.
[[nodiscard]] TrendRange trendXRange(const std::vector<TrendPoint> &durations);
/// min - pad to max + pad with pad = (max - min) x 0.1 + 1.
[[nodiscard]] TrendRange trendYRange(const std::vector<TrendPoint> &points);

struct TrendLook
{
    chart_core::ArgbColor seriesColor{};
    /// The small text colour; the grid draws it at 10 %.
    chart_core::ArgbColor textColor{};
};

/// The duration layer: left values, effort numbers below and room for the axis title; keeps
/// the heart-rate layer's right labels free when that layer is shown.
[[nodiscard]] chart_core::ChartCanvasData trendDurationLayer(
    const std::vector<TrendPoint> &durations, bool withHeartRate, const TrendLook &look);
/// The heart-rate layer over the same plot: values on the right, no bottom labels.
[[nodiscard]] chart_core::ChartCanvasData trendHeartRateLayer(
    const std::vector<TrendPoint> &heartRates, const TrendRange &xRange, const TrendLook &look);

/// The card of the effort nearest to the hover: "Effort #3", its time and, with heart rates,
/// its heart rate. None without a hover or points.
[[nodiscard]] std::optional<chart_core::ChartTooltipData>
trendTooltip(const std::vector<TrendPoint> &durations,
             const std::vector<TrendPoint> &heartRates,
             std::optional<double> hoveredX,
             chart_core::ArgbColor seriesColor);

} // namespace tavrolo::routes
