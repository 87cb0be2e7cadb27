#pragma once

#include "core/widget_spec/graph_enums.h"
#include "ui_kit/chart_core/chart_axis_config.h"
#include "ui_kit/chart_core/chart_axis_titles.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>

namespace tavrolo::chart_core {

/// The width of a label text in pixels, in the label style and text scale.
using ChartTextMeasure = std::function<double(const QString &text)>;

/// How the bottom axis is labelled.
struct ChartBottomAxisLayout
{
    /// The discrete items of a category, record or re-indexed bar axis; 0 on continuous axes.
    int itemCount = 0;
    int maxCount = 2;
    double reservedSize = 34.0;
    bool slanted = false;
    /// Every stride-th item is labelled.
    int stride = 1;

    bool operator==(const ChartBottomAxisLayout &) const = default;
};

/// What buildTitles reads besides the axis configuration.
struct ChartTitlesInput
{
    std::optional<double> chartWidth{};
    /// The x values the bar slots 0, 1, 2, ... of a re-indexed bar chart stand for.
    std::span<const double> slotValues{};
    QString primaryMetric{};
    QString secondaryMetric{};
    bool showBottom = true;
    bool showLeft = true;
    std::optional<QString> dateFormat{};
    widget_spec::XAxisType xAxisType = widget_spec::XAxisType::Date;
    ChartTextMeasure measureText{};
};

/// The stateless routines around the axis labels: label intervals, short y label texts, the
/// count and stride of bottom labels, the alignment of a secondary axis to the primary grid,
/// the room the axes take and which tick labels are drawn.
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
    /// The first step a clock is read in (1, 2, 5, 10, 15 and 30 seconds; 1, 2, 5, 10, 15, 20
    /// and 30 minutes; 1, 2, 3, 4, 6, 12 and 24 hours) that is at least the given seconds;
    /// whole days beyond a day.
    [[nodiscard]] static double elapsedTimeStep(double seconds);
    /// The distance between elapsed-time labels of the given width that fit the chart, on a
    /// clock step, so that the ticks counted from the start fall on whole minutes and hours.
    /// The x values are seconds times `unitsPerSecond` (1000 for milliseconds); absent as for
    /// bottomLabelInterval.
    [[nodiscard]] static std::optional<double> elapsedLabelInterval(double labelWidth,
                                                                    double chartWidth,
                                                                    double maxX,
                                                                    double minX,
                                                                    double yAxisGutter = 44,
                                                                    double unitsPerSecond = 1);
    /// An elapsed-time label of whole seconds (truncated): minutes and seconds under an hour
    /// ("0:45", "58:00"), hours, minutes and seconds from an hour on ("1:16:40"); "-" before a
    /// negative time.
    [[nodiscard]] static QString elapsedTimeText(double seconds);
    /// How many bottom labels fit, 2 to 7; the width is 360 when not known.
    [[nodiscard]] static int bottomLabelMaxCount(std::optional<double> chartWidth,
                                                 double labelWidth);
    /// Every stride-th of count labels is shown.
    [[nodiscard]] static int bottomLabelStride(int count, int maxCount);

    /// A secondary range (min, max) whose label intervals fall on the primary grid lines;
    /// absent when none is found.
    [[nodiscard]] static std::optional<std::pair<double, double>> alignSecondaryRange(
        double primaryMax, double primaryMin, double secondaryMax, double secondaryMin);

    /// The titles of the four sides: y labels left (and right with a secondary axis) in the
    /// room their widest label needs, x labels below, thinned and slanted as they fit.
    [[nodiscard]] static ChartAxisTitles buildTitles(const ChartAxisConfig &config,
                                                     const ChartTitlesInput &input);

    /// The y-label width where none can be measured: wider for durations, distances, speeds.
    [[nodiscard]] static double reservedYAxisSize(QStringView metric);
    /// The width of the widest y label drawn (ends and grid values), plus padding, 16 to 120.
    [[nodiscard]] static double measuredYAxisSize(QStringView metric,
                                                  const ChartAxisConfig &config,
                                                  const ChartTextMeasure &measureText,
                                                  bool secondary = false);
    /// A primary-axis value at the same height on the secondary axis (0..1 without one).
    [[nodiscard]] static double toSecondaryValue(double value, const ChartAxisConfig &config);

    [[nodiscard]] static ChartBottomAxisLayout bottomAxisLayout(std::optional<double> chartWidth,
                                                                const ChartAxisConfig &config,
                                                                std::span<const double> slotValues,
                                                                widget_spec::XAxisType axisType);
    [[nodiscard]] static double bottomReservedSize(bool slanted);
    [[nodiscard]] static bool useSlantedBottomLabels(widget_spec::XAxisType axisType, int stride);
    [[nodiscard]] static int discreteBottomItemCount(const ChartAxisConfig &config,
                                                     std::span<const double> slotValues,
                                                     widget_spec::XAxisType axisType);
    /// An estimate of one bottom label's width in pixels.
    [[nodiscard]] static double approxBottomLabelWidth(widget_spec::XAxisType axisType,
                                                       const std::map<int, QString> &categoryLabels,
                                                       bool rangeWithinOneYear);
    /// The x range (the slot values when given) is epoch milliseconds within one local year.
    [[nodiscard]] static bool rangeWithinOneYear(const ChartAxisConfig &config,
                                                 std::span<const double> slotValues);
    /// The tick interval of a continuous bottom axis; none for an empty range.
    [[nodiscard]] static std::optional<double>
    computeBottomInterval(std::span<const double> xTicks,
                          widget_spec::XAxisType axisType,
                          int maxCount,
                          double minX,
                          double maxX);

    /// An axis end that lies off the grid closer than 0.6 intervals to its neighbour tick.
    [[nodiscard]] static bool crowdsNeighbourTick(const ChartTitleMeta &meta, double value);
    /// An axis end that is not on the tick grid.
    [[nodiscard]] static bool offGridEdgeLabel(const ChartTitleMeta &meta, double value);
    /// Ticks closer than 18 px keep every s-th label; ends go below 28.8 px.
    [[nodiscard]] static bool thinnedForHeight(const ChartTitleMeta &meta, double value);
    /// An off-grid axis end nearer its neighbour tick than 1.6 label extents in pixels.
    [[nodiscard]] static bool
    edgeLabelCrowdsPixels(const ChartTitleMeta &meta, double value, double extent);
};

} // namespace tavrolo::chart_core
