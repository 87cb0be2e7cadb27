/*
 * Turns cumulative time per heart rate zone into a line chart description and its hover tooltip. X
 * is whole seconds since the start of the data and y is minutes; curves and hover lookup both
 * convert through cumulativeZoneX, so they agree on positions. cumulativeDrawnZones picks the
 * zones for canvas and tooltip alike, which keeps both in the same order. Nothing is kept between
 * calls: theme, width and label spacing come in as arguments.
 */
#include "screens/training/charts/cumulative_hr_zone_chart_model.h"

#include "features/training/hr_zone_accumulation/hr_zone_accumulation_factory.h"
#include "screens/training/charts/session_chart_palettes.h"
#include "screens/training/charts/session_chart_texts.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/kit_core/data_formatters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace tavrolo::training_charts {

namespace {

// A curve shows its dots only below this count: 19 points have dots, 20 do not.
constexpr std::size_t dotLimit = 20;
// Serves both as the space reserved for the left axis and as input to the bottom label interval,
// so the two stay in step.
constexpr double zoneYAxisWidth = 44.0;
constexpr double xAxisHeight = 28.0;
// The end labels stand half outside the plot.
constexpr QMarginsF labelRoom{0, 8, 34, 0};

// Null both for a zone that is not in the map and for one with an empty list, so callers need a
// single test. The pointer refers into `data`.
const std::vector<zones::CumulativeZoneTimePoint> *
zonePoints(const zones::CumulativeZoneTimeData &data, int zone)
{
    const auto found = data.points.find(zone);
    return found == data.points.end() || found->second.empty() ? nullptr : &found->second;
}

// `points` must not be empty, as its first element is read at once. The scan does not need sorted
// points, and on a tie the earlier one in the list wins: with points at 10 and 20, x = 15 gives
// the one at 10.
const zones::CumulativeZoneTimePoint &
nearestZonePoint(const std::vector<zones::CumulativeZoneTimePoint> &points,
                 const common::DateTime &start,
                 double x)
{
    const zones::CumulativeZoneTimePoint *best = &points.front();
    double bestDistance = std::abs(cumulativeZoneX(*best, start) - x);
    for (const auto &point : points) {
        const double distance = std::abs(cumulativeZoneX(point, start) - x);
        if (distance < bestDistance) {
            best = &point;
            bestDistance = distance;
        }
    }
    return *best;
}

QString elapsedText(double seconds)
{
    // The fraction is dropped before the conversion to milliseconds: 75.9 s is passed on as 75000.
    return formatElapsedHms(std::trunc(seconds) * 1000.0);
}

} // namespace

widget_spec::ArgbColor cumulativeZoneColor(int zoneIndex, bool dark)
{
    // Zone indexes start at 0 here, while the colour lookup gets numbers from 1: index 0 asks for
    // zone 1.
    return hr_zone_accumulation::hrZoneColor(zoneIndex + 1,
                                             dark ? hr_zone_accumulation::Brightness::Dark
                                                  : hr_zone_accumulation::Brightness::Light);
}

bool hasCumulativeZoneData(const zones::CumulativeZoneTimeData &data)
{
    return !data.zones.empty() && std::ranges::any_of(data.points, [](const auto &entry) {
        return !entry.second.empty();
    });
}

double cumulativeZoneX(const zones::CumulativeZoneTimePoint &point,
                       const common::DateTime &startTime)
{
    // The cast cuts towards zero, so a point 12.9 s after the start stands at 12, and points
    // within the same second share one x.
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(point.timestamp.difference(startTime))
            .count());
}

std::vector<double> cumulativeZoneXValues(const zones::CumulativeZoneTimeData &data)
{
    // Values are appended zone by zone, so the list may hold repeats and need not ascend as a
    // whole.
    std::vector<double> xs;
    for (const auto &[zone, points] : data.points) {
        for (const auto &point : points) {
            xs.push_back(cumulativeZoneX(point, data.startTime));
        }
    }
    return xs;
}

QString formatZoneMinutes(double minutes)
{
    // Rounding the seconds of the fraction alone would print 12.999 min as "12m 60s".
    const long long total = std::llround(std::max(minutes, 0.0) * 60.0);
    // 12.999 min is 779.94 s, which rounds to 780 and so reads as 13 whole minutes. Negative input
    // counts as 0.
    return kit_core::formatDurationWithSeconds(std::chrono::seconds(total));
}

std::vector<int> cumulativeDrawnZones(const zones::CumulativeZoneTimeData &data)
{
    std::vector<int> drawn;
    // Walking the indexes of data.zones keeps later lookups of a zone's name in range; points
    // stored under any other key are not drawn.
    for (int zone = 0; zone < static_cast<int>(data.zones.size()); ++zone) {
        if (zonePoints(data, zone)) {
            drawn.push_back(zone);
        }
    }
    return drawn;
}

std::optional<chart_core::ChartTooltipData> cumulativeZoneTooltip(
    const zones::CumulativeZoneTimeData &data, std::optional<double> hoveredX, bool dark)
{
    if (!hoveredX) {
        return std::nullopt;
    }
    QString title = elapsedText(*hoveredX);
    // The clock time in the title is that of the sample nearest to the hovered x, taken from the
    // first zone that has points; without points the title is the elapsed time alone.
    for (const auto &[zone, points] : data.points) {
        if (!points.empty()) {
            const auto &nearest = nearestZonePoint(points, data.startTime, *hoveredX);
            title +=
                QStringLiteral(" (")
                + formatClockTime(static_cast<double>(nearest.timestamp.millisecondsSinceEpoch()))
                + u')';
            break;
        }
    }
    chart_core::ChartTooltipData tooltip{.title = title,
                                         .cardStyle = chart_core::ChartTooltipCardStyle::PlainText};
    for (const int zone : cumulativeDrawnZones(data)) {
        // Each zone looks up its own nearest point, so zones sampled at different moments may show
        // values from different seconds. The dereference holds because drawn zones have points.
        const auto &point = nearestZonePoint(*zonePoints(data, zone), data.startTime, *hoveredX);
        tooltip.entries.push_back({.label = data.zones[static_cast<std::size_t>(zone)].name,
                                   .value = formatZoneMinutes(point.minutes),
                                   .color = cumulativeZoneColor(zone, dark)});
    }
    return tooltip;
}

chart_core::ChartCanvasData cumulativeZoneCanvasData(const zones::CumulativeZoneTimeData &data,
                                                     bool dark,
                                                     double width,
                                                     widget_spec::ArgbColor gridColor,
                                                     double labelSpacing)
{
    chart_core::ChartCanvasData canvas;
    // Starting from the infinities lets the first point set both ends. The y maximum starts at 0
    // because the axis does.
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = 0.0;
    for (const int zone : cumulativeDrawnZones(data)) {
        const auto &points = *zonePoints(data, zone);
        const auto color = cumulativeZoneColor(zone, dark);
        // Overshooting is off because a smoothed curve could otherwise swing above or below the
        // points it joins.
        chart_core::ChartLineSeries line{.color = color,
                                         .width = 2.0,
                                         .curved = true,
                                         .preventCurveOvershooting = true,
                                         .areaBelow = withAlpha(color, 0.35),
                                         .showDots = points.size() < dotLimit};
        for (const auto &point : points) {
            const double x = cumulativeZoneX(point, data.startTime);
            line.spots.push_back({x, point.minutes});
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, point.minutes);
        }
        canvas.lineSeries.push_back(std::move(line));
    }
    // Must come before the axis setup: without a line, minX and maxX are still infinite.
    if (canvas.lineSeries.empty()) {
        return canvas;
    }
    canvas.minX = minX;
    canvas.maxX = maxX;
    canvas.minY = 0.0;
    // The top on the label grid, as the other charts' axes end: never "195.13".
    const double top = maxY > 0.0 ? maxY * 1.05 : 1.0;
    const auto interval = chart_core::ChartAxisLabelAdapter::yAxisLabelInterval(top, 0.0);
    // A highest point of 40 gives a top of 42, and with an interval of 10 the axis ends at 50.
    // Without an interval the bare top is used.
    canvas.maxY = interval ? std::ceil(top / *interval) * *interval : top;
    canvas.gridStyle = {.vertical = true, .color = gridColor, .width = 1.0};
    canvas.padding = labelRoom;
    canvas.titles.left = {.shown = true,
                          .reservedSize = zoneYAxisWidth,
                          .interval = interval,
                          .labelBuilder = [](double value, const chart_core::ChartTitleMeta &) {
                              return chart_core::ChartAxisLabel{
                                  .text = chart_core::ChartTouchAdapter::formatTooltipValue(value)};
                          }};
    // The labels stand at clock steps counted from the start (0:15:00, not 00:58:14), the
    // start labelled when the curves begin there; the end is no tick of its own.
    const auto bottomInterval = chart_core::ChartAxisLabelAdapter::elapsedLabelInterval(
        labelSpacing, width - labelRoom.right(), maxX, minX, zoneYAxisWidth);
    // Ticks count from 0, not from minX, so the minimum gets a label only when it falls on a step:
    // with an interval of 900, a start at 1800 is labelled and one at 100 is not. The interval is
    // tested first because it may be empty.
    canvas.titles.bottom = {.shown = true,
                            .reservedSize = xAxisHeight,
                            .interval = bottomInterval,
                            .includeMin = bottomInterval && std::fmod(minX, *bottomInterval) == 0.0,
                            .includeMax = false,
                            .tickOrigin = 0.0,
                            .labelBuilder = [](double value, const chart_core::ChartTitleMeta &) {
                                return chart_core::ChartAxisLabel{
                                    .text =
                                        chart_core::ChartAxisLabelAdapter::elapsedTimeText(value),
                                    .fitInside = true};
                            }};
    return canvas;
}

} // namespace tavrolo::training_charts
