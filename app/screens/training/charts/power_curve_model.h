#pragma once

#include "core/widget_spec/argb_color.h"
#include "features/training/power_curve/power_curve_point.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The power curve chart's numbers: a log10 duration axis from 5 s to 1 h, values in watts or
// watts per kilogram.
namespace tavrolo::training_charts {

/// One curve of the power curve chart, in legend order.
struct PowerCurveSeriesData
{
    QString label;
    widget_spec::ArgbColor color{};
    std::vector<training::PowerCurvePoint> points{};

    bool operator==(const PowerCurveSeriesData &) const = default;
};

/// How values are shown: per kilogram only with a weight above 0.
struct PowerCurveUnits
{
    bool perKg = false;
    double weightKg = 0.0;

    [[nodiscard]] bool dividesByWeight() const { return perKg && weightKg > 0.0; }

    [[nodiscard]] double displayed(double watts) const
    {
        return dividesByWeight() ? watts / weightKg : watts;
    }

    /// "W/kg" when the values are divided by the weight, else "W".
    [[nodiscard]] QString unit() const;
};

/// The axis ends: log10 of 5 s and of 3600 s, whatever the data.
[[nodiscard]] double powerCurveMinX();
[[nodiscard]] double powerCurveMaxX();

/// Copies of the series with points of a positive duration, sorted by duration; series left
/// without points are dropped.
[[nodiscard]] std::vector<PowerCurveSeriesData>
preparePowerCurveSeries(std::span<const PowerCurveSeriesData> series);

/// About a quarter of the range on a 1, 2, 5 or 10 step; 1 for a range of 0 or less.
[[nodiscard]] double powerCurveNiceStep(double range);

struct PowerCurveYRange
{
    double minY = 0.0;
    double maxY = 0.0;
    double step = 1.0;

    bool operator==(const PowerCurveYRange &) const = default;
};

/// The shown values padded by 8 % of their spread and 5; none without points.
[[nodiscard]] std::optional<PowerCurveYRange>
powerCurveYRange(std::span<const PowerCurveSeriesData> prepared, PowerCurveUnits units);

/// "15s", "20m", "1h": whole seconds, minutes or hours.
[[nodiscard]] QString formatPowerCurveDuration(std::int64_t seconds);

/// The standard duration nearest to 10^x; the shorter one on a tie.
[[nodiscard]] std::int64_t closestPowerCurveDuration(double x);

/// The room the y labels take left of the plot: 36 px, more where the widest label needs it.
inline constexpr double powerCurveAxisWidth = 36.0;

/// The axis x under a pointer in the chart area, the y labels taking `axisWidth` at its left.
[[nodiscard]] std::optional<double>
powerCurveDomainX(QPointF position, QSizeF size, double axisWidth = powerCurveAxisWidth);

struct PowerCurveDurationLabel
{
    std::int64_t seconds = 0;
    QString text;
    /// Left edge of the 34-px label box.
    double left = 0.0;
    Qt::Alignment alignment = Qt::AlignHCenter;

    bool operator==(const PowerCurveDurationLabel &) const = default;
};

/// The duration labels under a plot of the width: 5s, 1m, 5m and 1h first, then 30s, 20m and
/// 15s, each at least 38 px from the ones placed before it.
[[nodiscard]] std::vector<PowerCurveDurationLabel>
powerCurveDurationLabels(double width, double axisWidth = powerCurveAxisWidth);

/// The hover card at x: the nearest standard duration as title, each curve's nearest point.
[[nodiscard]] std::optional<chart_core::ChartTooltipData>
powerCurveTooltip(std::span<const PowerCurveSeriesData> prepared,
                  PowerCurveUnits units,
                  std::optional<double> hoveredX);

/// The canvas data of the curves: smooth lines, horizontal grid lines every step and the y
/// labels at the left.
[[nodiscard]] chart_core::ChartCanvasData
powerCurveCanvasData(std::span<const PowerCurveSeriesData> prepared,
                     PowerCurveUnits units,
                     const PowerCurveYRange &range,
                     widget_spec::ArgbColor gridColor,
                     double axisWidth = powerCurveAxisWidth);

/// The y labels' texts: one decimal per kilogram, else whole watts.
[[nodiscard]] QString powerCurveAxisLabel(double value, PowerCurveUnits units);

} // namespace tavrolo::training_charts
