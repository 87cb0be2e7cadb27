#pragma once

#include "common/date_time.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>
#include <vector>

// The training load card's geometry: one bar per day and two trend lines over the same days,
// evenly spaced whatever their dates.
namespace tavrolo::training_charts {

struct TrainingLoadChartPoint
{
    common::DateTime date;
    /// Drawn as a bar.
    double load = 0.0;
    /// Short-term trend (for example the 7-day acute load), a line.
    double shortTerm = 0.0;
    /// Long-term trend (for example the 28- or 42-day chronic load), a line.
    double longTerm = 0.0;

    bool operator==(const TrainingLoadChartPoint &) const = default;
};

/// The width of the hover card.
inline constexpr double trainingLoadTooltipWidth = 168.0;

/// The plot of a card's plot area: insets left 4, right 6, top 6, bottom 4; the scale top is
/// the largest value (1 when none is above 0) with 15 % headroom.
struct TrainingLoadPlot
{
    double w = 0.0;
    double h = 0.0;
    double scaleTop = 1.15;
    int count = 0;

    [[nodiscard]] bool isDrawable() const { return count >= 2 && w > 0.0 && h > 0.0; }

    [[nodiscard]] double xAt(int index) const;
    [[nodiscard]] double yAt(double value) const;

    [[nodiscard]] double baseline() const { return yAt(0.0); }

    /// Width of each bar: 65 % of the day step within 2 .. 10.
    [[nodiscard]] double barWidth() const;
    /// The day's bar from the baseline to the value (below it for a negative load).
    [[nodiscard]] QRectF barRect(int index, double load) const;
    /// The day under a pointer x in the plot area; none without days.
    [[nodiscard]] std::optional<int> hoverIndexAt(double pointerX, double areaWidth) const;
    /// Left edge of the hover card: centred on the day and kept inside the area.
    [[nodiscard]] double tooltipLeft(int index, double areaWidth) const;
};

[[nodiscard]] TrainingLoadPlot trainingLoadPlot(std::span<const TrainingLoadChartPoint> points,
                                                QSizeF area);

/// 0, (n − 1) ÷ 3, 2(n − 1) ÷ 3 and n − 1 for four or more days; every day below that.
[[nodiscard]] std::vector<int> trainingLoadTickIndices(int count);

/// The days the date row names in a row of the width: a label per 56 px (2 to 4); only the
/// first and the last when the ticks are more than that.
[[nodiscard]] std::vector<int> trainingLoadDateLabelIndices(int count, double width);

/// Left edges of labels spread over a row: first at the left, last at the right edge, equal
/// gaps between.
[[nodiscard]] std::vector<double> spreadLabelLefts(std::span<const double> widths, double width);

/// The base colour mixed toward the surface and then toward the on-surface colour (0.2 and
/// 0.16 on a dark theme, 0.32 and 0.14 on a light one).
[[nodiscard]] QColor
pastelAccent(const QColor &base, const QColor &surface, const QColor &onSurface, bool dark);

} // namespace tavrolo::training_charts
