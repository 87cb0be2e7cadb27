/*
 * Turns a list of efforts into numbered points, and those into canvas data and tooltip content,
 * through functions that keep no state. Both point builders count from 1 in list order, so the
 * same x means the same effort in either list. The two layer functions share layer() for the line,
 * the ranges and the grid, then add their own labels and padding, which have to leave the same
 * plot rectangle in both.
 */
#include "screens/routes/ui/section_trend_model.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace tavrolo::routes {

namespace {

using chart_core::ArgbColor;
using chart_core::ChartAxisLabel;
using chart_core::ChartCanvasData;
using chart_core::ChartTitleMeta;

constexpr kit_core::IconGlyph durationGlyph{0xE1E0};
constexpr kit_core::IconGlyph heartGlyph{0xE0F1};

// Replaces the alpha byte and keeps the colour: 0.1 gives 25.5, rounded to 26. The opacity has to
// lie between 0 and 1, as a result above 255 would lose its high bits in the shift.
ArgbColor withAlpha(ArgbColor color, double opacity)
{
    const auto alpha = static_cast<std::uint32_t>(std::lround(opacity * 255.0));
    return {(color.argb & 0x00FFFFFFU) | (alpha << 24)};
}

QString plainNumber(double value)
{
    const double whole = std::round(value);
    // The tolerance lets a value that misses a whole number by a rounding error still print
    // without decimals: 60 gives "60", 62.5 gives "62.5".
    if (std::abs(value - whole) < 1e-9)
        return QString::number(static_cast<long long>(whole));
    return QString::number(value, 'f', 1);
}

chart_core::ChartSideTitles valueTitles(double reserved)
{
    // The ends of the y range come from padding and not from the data, so they get no labels.
    return {.shown = true,
            .reservedSize = reserved,
            .includeMin = false,
            .includeMax = false,
            .labelBuilder = [](double value, const ChartTitleMeta &) {
                return ChartAxisLabel{.text = plainNumber(value)};
            }};
}

/// The line and ranges every layer shares.
ChartCanvasData layer(const std::vector<TrendPoint> &points,
                      const TrendRange &xRange,
                      ArgbColor color,
                      const TrendLook &look)
{
    ChartCanvasData data;
    chart_core::ChartLineSeries line{.color = color, .width = 2.0, .curved = false};
    for (const TrendPoint &point : points)
        line.spots.push_back({static_cast<double>(point.x), point.y});
    line.showDots = true;
    data.lineSeries.push_back(std::move(line));
    data.minX = xRange.min;
    data.maxX = xRange.max;
    // Each layer scales y to its own points, so seconds and heart rates both use the full height;
    // only x is shared.
    const TrendRange yRange = trendYRange(points);
    data.minY = yRange.min;
    data.maxY = yRange.max;
    data.gridStyle = {.vertical = false, .color = withAlpha(look.textColor, 0.1), .width = 1.0};
    return data;
}

// Returns a pointer into `points`, good only while that list is unchanged, or null for an empty
// list. trendTooltip() relies on the null to leave out the heart rate.
const TrendPoint *nearest(const std::vector<TrendPoint> &points, double x)
{
    const TrendPoint *best = nullptr;
    for (const TrendPoint &point : points) {
        // Strictly closer: the earlier point wins a tie.
        if (!best || std::abs(point.x - x) < std::abs(best->x - x))
            best = &point;
    }
    return best;
}

} // namespace

std::vector<TrendPoint> trendDurationPoints(const std::vector<database::SectionEffort> &efforts)
{
    std::vector<TrendPoint> points;
    // An effort without a time is kept as 0 and not skipped, so that the numbering stays in step
    // with the list and with the heart rates.
    for (std::size_t i = 0; i < efforts.size(); ++i)
        points.push_back(
            {static_cast<int>(i) + 1, static_cast<double>(efforts[i].durationSeconds.value_or(0))});
    return points;
}

std::vector<TrendPoint> trendHeartRatePoints(const std::vector<database::SectionEffort> &efforts)
{
    // Tells "no heart rate at all" from "some missing". The first gives an empty list, and with it
    // no second layer; in the second case the gaps become 0, so 150, none, 148 gives (1, 150), (2,
    // 0), (3, 148).
    const bool any = std::any_of(efforts.begin(), efforts.end(), [](const auto &effort) {
        return effort.hrAverage.has_value();
    });
    if (!any)
        return {};
    std::vector<TrendPoint> points;
    for (std::size_t i = 0; i < efforts.size(); ++i)
        points.push_back(
            {static_cast<int>(i) + 1, static_cast<double>(efforts[i].hrAverage.value_or(0))});
    return points;
}

TrendRange trendXRange(const std::vector<TrendPoint> &durations)
{
    if (durations.empty())
        return {};
    // Half a step on each side keeps the outer dots off the plot's edge: four efforts give 0.5 to
    // 4.5. Using front and back requires points in ascending x, as the builders make them.
    return {durations.front().x - 0.5, durations.back().x + 0.5};
}

TrendRange trendYRange(const std::vector<TrendPoint> &points)
{
    if (points.empty())
        return {};
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](const auto &a, const auto &b) { return a.y < b.y; });
    // A tenth of the spread, plus 1 so that equal values still give a range with some height.
    // Values of 300 and 340 get a pad of 5 and the range 295 to 345; 300 alone gets 299 to 301.
    const double pad = (high->y - low->y) * 0.1 + 1.0;
    return {low->y - pad, high->y + pad};
}

ChartCanvasData trendDurationLayer(const std::vector<TrendPoint> &durations,
                                   bool withHeartRate,
                                   const TrendLook &look)
{
    ChartCanvasData data = layer(durations, trendXRange(durations), look.seriesColor, look);
    data.titles.left = valueTitles(trendLeftLabels);
    // An interval of 1 gives a label per effort number. The range ends lie on halves, and the cast
    // would label 0.5 as "0", so they are left out.
    data.titles.bottom = {.shown = true,
                          .reservedSize = trendBottomLabels,
                          .interval = 1.0,
                          .includeMin = false,
                          .includeMax = false,
                          .labelBuilder = [](double value, const ChartTitleMeta &) {
                              return ChartAxisLabel{
                                  .text = QString::number(static_cast<long long>(value))};
                          }};
    // Keeps free the space that the heart-rate layer uses for its labels on the right, and a strip
    // at the bottom for the axis title.
    data.padding = QMarginsF(0, 0, withHeartRate ? trendRightLabels : 0, trendAxisTitle);
    return data;
}

ChartCanvasData trendHeartRateLayer(const std::vector<TrendPoint> &heartRates,
                                    const TrendRange &xRange,
                                    const TrendLook &look)
{
    ChartCanvasData data = layer(heartRates, xRange, trendHeartRateColor, look);
    data.titles.right = valueTitles(trendRightLabels);
    // The counterpart of the durations' layout: padding stands in for the left and bottom labels
    // this layer lacks. If one side changes without the other, the two plots no longer coincide.
    data.padding = QMarginsF(trendLeftLabels, 0, 0, trendBottomLabels + trendAxisTitle);
    return data;
}

std::optional<chart_core::ChartTooltipData> trendTooltip(const std::vector<TrendPoint> &durations,
                                                         const std::vector<TrendPoint> &heartRates,
                                                         std::optional<double> hoveredX,
                                                         ArgbColor seriesColor)
{
    if (!hoveredX || durations.empty())
        return std::nullopt;
    chart_core::ChartTooltipData tooltip;
    tooltip.title = QStringLiteral("Effort #") + QString::number(std::llround(*hoveredX));
    // Not null, since empty durations have already returned above.
    const TrendPoint *duration = nearest(durations, *hoveredX);
    tooltip.entries.push_back({.label = QStringLiteral("Duration"),
                               .value = QString::number(duration->y, 'f', 1) + QStringLiteral(" s"),
                               .color = seriesColor,
                               .icon = durationGlyph});
    if (const TrendPoint *heartRate = nearest(heartRates, *hoveredX)) {
        tooltip.entries.push_back(
            {.label = QStringLiteral("HR"),
             .value = QString::number(heartRate->y, 'f', 0) + QStringLiteral(" bpm"),
             .color = trendHeartRateColor,
             .icon = heartGlyph});
    }
    return tooltip;
}

} // namespace tavrolo::routes
