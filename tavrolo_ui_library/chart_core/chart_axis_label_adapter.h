#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace tavrolo::chart_core {

/// The stateless routines around the axis labels: label intervals, short y label texts, the
/// count and stride of bottom labels and the alignment of a secondary axis to the primary grid.
class ChartAxisLabelAdapter final
{
public:
    ChartAxisLabelAdapter() = delete;

    /// A nice interval for about four labels, in whole time units for a metric of seconds;
    /// absent unless both bounds are given and span a finite positive height.
    [[nodiscard]] static std::optional<double> yAxisLabelInterval(std::optional<double> maxY,
                                                                  std::optional<double> minY,
                                                                  QStringView metric = {});
    /// 1, 2, 5 or 10 times a power of ten, at least x (1 for x of 0 or less).
    [[nodiscard]] static double niceInterval(double x);
    /// The first of the usual clock steps (1 s to 1 day) that is at least the given seconds;
    /// whole days above one day.
    [[nodiscard]] static double niceTimeInterval(double seconds);
    /// The metric's formatter shows 3600 as one hour and 5400 as an hour and a half.
    [[nodiscard]] static bool isSecondsDuration(QStringView metric);
    /// A short y label: the metric's own text, or a number with "k" and "M" for thousands and
    /// millions.
    [[nodiscard]] static QString formatY(QStringView metric, double value);

    /// The x distance between bottom labels of the given width that fit the chart; absent for
    /// an empty x range or a chart width that is not a positive number.
    [[nodiscard]] static std::optional<double> bottomLabelInterval(
        double labelWidth, double chartWidth, double maxX, double minX, double yAxisGutter = 44);
    /// How many bottom labels fit, 2 to 7; the width is 360 when not known.
    [[nodiscard]] static int bottomLabelMaxCount(std::optional<double> chartWidth,
                                                 double labelWidth);
    /// Every stride-th of count labels is shown.
    [[nodiscard]] static int bottomLabelStride(int count, int maxCount);

    /// A secondary range (min, max) whose label intervals fall on the primary grid lines;
    /// absent when none is found.
    [[nodiscard]] static std::optional<std::pair<double, double>> alignSecondaryRange(
        double primaryMax, double primaryMin, double secondaryMax, double secondaryMin);
};

} // namespace tavrolo::chart_core
