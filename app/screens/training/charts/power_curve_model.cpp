/*
 * Turns best-power points into the curves, axes, labels and hover text of the power curve chart.
 * preparePowerCurveSeries comes first: it filters and sorts the points, and the tooltip and canvas
 * functions rely on its result. All x values are base-10 logarithms of seconds, running from the
 * first to the last entry of training::powerCurveDurations, so drawing and pointer lookup share
 * one scale. Values pass through PowerCurveUnits before they are measured, drawn or written out,
 * which keeps range, curve and text in the same unit.
 */
#include "screens/training/charts/power_curve_model.h"

#include "common/date_format.h"
#include "ui_kit/chart_core/basic_graph_tooltip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tavrolo::training_charts {

namespace {

// DurationRow aligns its text in a slot of this same width, so the two must change together.
constexpr double labelWidth = 34.0;
// Measured between label centres; two centred slots this far apart keep a 4 px gap.
constexpr double labelSpacing = 38.0;
// The labels that matter most come first; the rest fill in where they fit.
constexpr std::array<std::int64_t, 7> labelPriority{5, 60, 300, 3600, 30, 1200, 15};

double logX(std::int64_t seconds)
{
    // Needs a positive duration, as 0 would give minus infinity.
    return std::log10(static_cast<double>(seconds));
}

const training::PowerCurvePoint &nearestCurvePoint(const PowerCurveSeriesData &series, double x)
{
    const training::PowerCurvePoint *best = &series.points.front();
    double bestDistance = std::abs(logX(best->durationSeconds) - x);
    for (const auto &point : series.points) {
        const double distance = std::abs(logX(point.durationSeconds) - x);
        if (distance < bestDistance) {
            best = &point;
            bestDistance = distance;
        }
    }
    return *best;
}

} // namespace

QString PowerCurveUnits::unit() const
{
    return dividesByWeight() ? QStringLiteral("W/kg") : QStringLiteral("W");
}

double powerCurveMinX()
{
    return logX(training::powerCurveDurations.front());
}

double powerCurveMaxX()
{
    return logX(training::powerCurveDurations.back());
}

std::vector<PowerCurveSeriesData>
preparePowerCurveSeries(std::span<const PowerCurveSeriesData> series)
{
    std::vector<PowerCurveSeriesData> prepared;
    for (const auto &one : series) {
        PowerCurveSeriesData copy{.label = one.label, .color = one.color};
        // A duration of 0 or less has no place on a log axis.
        std::ranges::copy_if(one.points, std::back_inserter(copy.points), [](const auto &point) {
            return point.durationSeconds > 0;
        });
        // A series left without points is dropped here, which is what lets nearestCurvePoint read
        // the first point unchecked. It gets no legend chip or tooltip entry either.
        if (copy.points.empty()) {
            continue;
        }
        // The sort is stable, so points of equal duration keep their given order.
        std::ranges::stable_sort(copy.points, {}, &training::PowerCurvePoint::durationSeconds);
        prepared.push_back(std::move(copy));
    }
    return prepared;
}

double powerCurveNiceStep(double range)
{
    // Zero, negative and NaN ranges all get a step of 1, before the logarithm could fail on them.
    if (!(range > 0.0)) {
        return 1.0;
    }
    // Aims at about four steps and rounds to 1, 2, 5 or 10 times a power of ten. A range of 330
    // gives 82.5, which is 8.25 times 10, and so a step of 100.
    const double raw = range / 4.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double r = raw / magnitude;
    const double mantissa = r < 1.5 ? 1.0 : r < 3.0 ? 2.0 : r < 7.0 ? 5.0 : 10.0;
    return mantissa * magnitude;
}

std::optional<PowerCurveYRange> powerCurveYRange(std::span<const PowerCurveSeriesData> prepared,
                                                 PowerCurveUnits units)
{
    double minV = std::numeric_limits<double>::infinity();
    double maxV = -std::numeric_limits<double>::infinity();
    for (const auto &series : prepared) {
        for (const auto &point : series.points) {
            const double value = units.displayed(point.watts);
            minV = std::min(minV, value);
            maxV = std::max(maxV, value);
        }
    }
    // The limits start out reversed and remain so only when no value was seen.
    if (minV > maxV) {
        return std::nullopt;
    }
    // The fixed part keeps a flat curve from having an axis of no height: 250 alone gives 245 to
    // 255. Values from 100 to 400 get a pad of 29, so the axis runs from 71 to 429.
    const double pad = (maxV - minV) * 0.08 + 5.0;
    return PowerCurveYRange{.minY = minV - pad,
                            .maxY = maxV + pad,
                            .step = powerCurveNiceStep(maxV - minV + 2.0 * pad)};
}

QString formatPowerCurveDuration(std::int64_t seconds)
{
    // Whole-number division drops any remainder, so 90 s reads as 1m and 5400 s as 1h.
    if (seconds < 60) {
        return QString::number(seconds) + u's';
    }
    if (seconds >= 3600) {
        return QString::number(seconds / 3600) + u'h';
    }
    return QString::number(seconds / 60) + u'm';
}

std::int64_t closestPowerCurveDuration(double x)
{
    // Goes back from the log axis to seconds and compares there: x at 1.6 is about 39.8 s, which
    // is nearer to 30 than to 60. On a tie the earlier candidate stays.
    const double seconds = std::pow(10.0, x);
    std::int64_t best = training::powerCurveDurations.front();
    for (const std::int64_t candidate : training::powerCurveDurations) {
        if (std::abs(static_cast<double>(candidate) - seconds)
            < std::abs(static_cast<double>(best) - seconds)) {
            best = candidate;
        }
    }
    return best;
}

std::optional<double> powerCurveDomainX(QPointF position, QSizeF size, double axisWidth)
{
    // At least 1 px wide, so the division below holds even when the axis takes the whole width.
    const double plotWidth = std::max(size.width() - axisWidth, 1.0);
    // A pointer over the axis counts as the plot's left edge. With a 36 px axis and a width of
    // 436, a pointer at 236 is halfway along, which on an axis from 5 s to 3600 s means about 134
    // s.
    const double px = std::clamp(position.x() - axisWidth, 0.0, plotWidth);
    const double span = powerCurveMaxX() - powerCurveMinX();
    if (!(span > 0.0)) {
        return std::nullopt;
    }
    return powerCurveMinX() + px / plotWidth * span;
}

std::vector<PowerCurveDurationLabel> powerCurveDurationLabels(double width, double axisWidth)
{
    const double minX = powerCurveMinX();
    const double span = powerCurveMaxX() - minX;
    std::vector<PowerCurveDurationLabel> labels;
    if (width - axisWidth <= 0.0 || span <= 0.0) {
        return labels;
    }
    std::vector<double> placed;
    for (const std::int64_t seconds : labelPriority) {
        const double x = (logX(seconds) - minX) / span * (width - axisWidth) + axisWidth;
        // Only labels already placed count, so an early entry can push out a later one. On a 300
        // px plot 30 s lies 32 px from 60 s and is skipped; 15 s, 50 px from 5 s, then finds room.
        // The result is in order of priority, not from left to right.
        const bool crowded = std::ranges::any_of(
            placed, [x](double other) { return std::abs(other - x) < labelSpacing; });
        if (crowded) {
            continue;
        }
        placed.push_back(x);
        // A slot that would stick out is moved inside and its text aligned to that edge: in a row
        // 436 px wide, the label for 3600 s is centred at 436, so its slot starts at 402 and the
        // text is aligned right.
        const double half = labelWidth / 2.0;
        Qt::Alignment alignment = Qt::AlignHCenter;
        if (x - half < 0.0) {
            alignment = Qt::AlignLeft;
        } else if (x + half > width) {
            alignment = Qt::AlignRight;
        }
        labels.push_back({.seconds = seconds,
                          .text = formatPowerCurveDuration(seconds),
                          .left = std::clamp(x - half, 0.0, std::max(width - labelWidth, 0.0)),
                          .alignment = alignment});
    }
    return labels;
}

std::optional<chart_core::ChartTooltipData>
powerCurveTooltip(std::span<const PowerCurveSeriesData> prepared,
                  PowerCurveUnits units,
                  std::optional<double> hoveredX)
{
    if (!hoveredX) {
        return std::nullopt;
    }
    chart_core::ChartTooltipData tooltip{
        .title = formatPowerCurveDuration(closestPowerCurveDuration(*hoveredX)),
        .cardStyle = chart_core::ChartTooltipCardStyle::PlainText};
    const common::DateFormat dateFormat(u"yMMMd");
    const int decimals = units.dividesByWeight() ? 2 : 0;
    for (const auto &series : prepared) {
        // Every prepared series gives one entry, in series order, however far its nearest point
        // lies from the pointer.
        const auto &point = nearestCurvePoint(series, *hoveredX);
        tooltip.entries.push_back(
            {.label = series.label,
             .value = QString::number(units.displayed(point.watts), 'f', decimals) + u' '
                      + units.unit() + QStringLiteral(" \u00b7 ")
                      + dateFormat.format(point.sessionStartAt.toLocal()),
             .color = series.color,
             .icon = chart_core::tooltipGlyphOf(widget_spec::GraphType::Line)});
    }
    return tooltip;
}

chart_core::ChartCanvasData powerCurveCanvasData(std::span<const PowerCurveSeriesData> prepared,
                                                 PowerCurveUnits units,
                                                 const PowerCurveYRange &range,
                                                 widget_spec::ArgbColor gridColor,
                                                 double axisWidth)
{
    chart_core::ChartCanvasData data;
    for (const auto &series : prepared) {
        chart_core::ChartLineSeries line{.color = series.color, .width = 2.0, .curved = true};
        line.spots.reserve(series.points.size());
        for (const auto &point : series.points) {
            line.spots.push_back({logX(point.durationSeconds), units.displayed(point.watts)});
        }
        data.lineSeries.push_back(std::move(line));
    }
    data.minX = powerCurveMinX();
    data.maxX = powerCurveMaxX();
    data.minY = range.minY;
    data.maxY = range.maxY;
    data.gridStyle = {.vertical = false, .color = gridColor, .width = 2.0};
    // Room for half a label above and below, so a value label at the plot's edge is whole.
    data.padding = QMarginsF(0, 8, 0, 8);
    // The padded ends of the range are seldom round, such as 71 and 429, so they get no labels of
    // their own. The label builder holds its own copy of the units and can be called after this
    // function has returned.
    data.titles.left = {.shown = true,
                        .reservedSize = axisWidth,
                        .interval = range.step,
                        .includeMin = false,
                        .includeMax = false,
                        .labelBuilder = [units](double value, const chart_core::ChartTitleMeta &) {
                            return chart_core::ChartAxisLabel{
                                .text = powerCurveAxisLabel(value, units)};
                        }};
    return data;
}

// Serves both the drawn axis and the measuring of its width, so a change of format reaches both.
// Per-weight values get one decimal here, against two in the tooltip.
QString powerCurveAxisLabel(double value, PowerCurveUnits units)
{
    return QString::number(value, 'f', units.dividesByWeight() ? 1 : 0);
}

} // namespace tavrolo::training_charts
