#pragma once

#include "ui_kit/chart_core/chart_axis_titles.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>

namespace tavrolo::chart_core {

/// The least room between the ticks of an axis whose interval the canvas chooses: a label's
/// height and a gap on the vertical axes, a short date's width on the horizontal one.
inline constexpr double verticalTickSpacing = 28.0;
inline constexpr double horizontalTickSpacing = 64.0;
/// The least room between two labels that are drawn.
inline constexpr double labelSpacing = 4.0;

/// The interval a side's labels stand at: its own, else a nice step that leaves at least the
/// tick spacing between ticks on an axis of that many pixels (at most about four intervals).
[[nodiscard]] double chartSideInterval(
    const ChartSideTitles &titles, double min, double max, double axisPixels, bool vertical);

/// A label along its axis: its centre and its length (a height on a vertical axis, a width,
/// or for a slanted one its foot along the axis, on a horizontal one).
struct ChartLabelSpan
{
    double center = 0.0;
    double extent = 0.0;
};

/// The labels to draw so that no two come closer than the label spacing: the first and the
/// last first, then the others in order where they fit. Indexes into `spans`, ascending.
[[nodiscard]] std::vector<std::size_t>
nonOverlappingLabels(const std::vector<ChartLabelSpan> &spans);

/// The centre that keeps a label of the extent within [low, high] (centred when it is longer).
[[nodiscard]] double clampedLabelCenter(double center, double extent, double low, double high);

/// The width a text takes in the canvas's label font.
using ChartTextMeasure = std::function<double(const QString &)>;

/// The titles with the vertical sides' reserved sizes grown to their widest label at the
/// ticks they show on a canvas of this size, so that no y label is cut at the widget's edge.
[[nodiscard]] ChartAxisTitles fittedChartTitles(const ChartAxisTitles &titles,
                                                QSizeF size,
                                                const QMarginsF &padding,
                                                double minY,
                                                double maxY,
                                                const ChartTextMeasure &measure);

} // namespace tavrolo::chart_core
