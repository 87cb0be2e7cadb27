#pragma once

#include "ui_kit/clock_graph/clock_graph_data.h"

#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <vector>

namespace tavrolo::clock_graph {

/// The hours the strip spans, centred on midnight: hours after midnight continue past 24
/// (01:30 is 25.5).
struct DisplayRange
{
    double start = 18.0;
    double end = 30.0;

    bool operator==(const DisplayRange &) const = default;
};

/// The strip's plot: 10 % in from every side.
struct StripPlot
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

[[nodiscard]] StripPlot stripPlot(QSizeF canvas);

/// Wide enough for the earliest evening and the latest morning sample, with a margin, at least
/// 6 hours each side of midnight; 18 to 30 without samples.
[[nodiscard]] DisplayRange displayRangeOf(const std::vector<ClockGraphKDECurve> &curves);

[[nodiscard]] double
timeToX(const common::DateTime &time, DisplayRange range, double left, double right);

/// Today at the time of day under x (clamped to the plot).
[[nodiscard]] common::DateTime xToTime(DisplayRange range, double x, double left, double right);

/// Tick values: every hour up to a 12-hour range, every 2 up to 24, else every 4.
[[nodiscard]] std::vector<double> tickValues(DisplayRange range);

/// floor(width / 40) clamped to 3..12.
[[nodiscard]] int allowedLabelCount(double plotWidth);

/// The start, midnight and the end, with extra positions spread over the gaps.
[[nodiscard]] std::vector<double> labelPositions(DisplayRange range, double plotWidth);

/// "HH:MM" of a position on the range's hour scale.
[[nodiscard]] QString labelText(double hours);

/// The closed area under a curve's samples, smoothed by quadratic segments.
[[nodiscard]] QPainterPath
areaPath(const ClockGraphKDECurve &curve, DisplayRange range, const StripPlot &plot);

} // namespace tavrolo::clock_graph
