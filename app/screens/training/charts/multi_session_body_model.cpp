/*
 * Turns the series of one multi-session chart into what the canvas and the tooltip draw. Series
 * are first split by axis side into layers, then each layer becomes its own canvas data with its
 * own y range but the x range shared through the inputs. Layers hold plain pointers into the
 * caller's series vector, so that vector must stay alive and unmoved until the canvas data is
 * built. In time-from-start mode x counts seconds, in the other mode epoch milliseconds, and each
 * function that reads x as a time branches on this. The tooltip and the hovered session share one
 * nearest-point search, and nothing here keeps state between calls.
 */
#include "screens/training/charts/multi_session_body_model.h"

#include "screens/training/charts/session_chart_texts.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/kit/painting.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace tavrolo::training_charts {

namespace {

using Mode = TrainingGraphXAxisDisplayMode;

/// The line-chart glyph of the icon font.
constexpr char16_t lineGlyph = 58021;

// Folds the opacity into the colour's alpha. Lines and tooltip entries both take their colour from
// here, so a faded line has an equally faded entry.
widget_spec::ArgbColor drawnColor(const TrainingMultiSessionFlSeries &series)
{
    return {static_cast<std::uint32_t>(kit::withOpacity(series.color, series.opacity).rgba())};
}

QString clockTime(const common::DateTime &time)
{
    const auto local = time.toLocal();
    return twoDigits(local.hour()) + u':' + twoDigits(local.minute()) + u':'
           + twoDigits(local.second());
}

// The time labels' distance on a clock step: seconds from the start, or epoch milliseconds
// read as "HH:mm", so never under a minute.
std::optional<double> multiSessionTimeInterval(const MultiSessionLayerInputs &inputs,
                                               double labelWidth)
{
    using Adapter = chart_core::ChartAxisLabelAdapter;
    // In this mode x is already in seconds, so the adapter's defaults fit; the branch below passes
    // its own last two arguments because x is in milliseconds.
    if (inputs.mode == Mode::TimeFromStart)
        return Adapter::elapsedLabelInterval(labelWidth, inputs.width, inputs.maxX, inputs.minX);
    const auto step =
        Adapter::elapsedLabelInterval(labelWidth, inputs.width, inputs.maxX, inputs.minX, 44, 1000);
    // Labels there show no seconds, so a step of 15'000 ms would print the same "HH:mm" about four
    // times running. Raising it to 60'000 gives neighbouring labels different minutes; a missing
    // step stays missing.
    return step ? std::optional(std::max(*step, 60'000.0)) : std::nullopt;
}

// Ticks count from the start, or from the local midnight of the first time of day, so that
// they read whole hours in the local zone.
double multiSessionTickOrigin(const MultiSessionLayerInputs &inputs)
{
    // A NaN or infinite minX must not reach the integer cast below, which is undefined for such
    // values.
    if (inputs.mode == Mode::TimeFromStart || !std::isfinite(inputs.minX))
        return 0.0;
    // With a minX of 09:30 local time the origin is 00:00 of that day, so hourly ticks fall on
    // 09:00, 10:00 and so on. Counting from the epoch would put them at half past in a zone 5:30
    // ahead of UTC. Asking for the start of the day also copes with days whose midnight a clock
    // change skips.
    const QDateTime first =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(inputs.minX)));
    return static_cast<double>(first.date().startOfDay().toMSecsSinceEpoch());
}

} // namespace

std::vector<double> multiSessionXValues(const std::vector<TrainingMultiSessionFlSeries> &series)
{
    std::vector<double> xs;
    for (const auto &each : series) {
        for (const auto &point : each.points)
            xs.push_back(point.x);
    }
    // The sort has to come first because unique drops only neighbouring duplicates: 0, 5 and 0, 3,
    // 5 from two series become 0, 3, 5.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

std::optional<std::pair<double, double>>
multiSessionXExtents(const std::vector<TrainingMultiSessionFlSeries> &series)
{
    std::optional<std::pair<double, double>> extents;
    for (const auto &each : series) {
        for (const auto &point : each.points) {
            // The first point seeds both ends; starting from zeros would stretch a range of large
            // epoch values down to 0.
            if (!extents)
                extents.emplace(point.x, point.x);
            extents->first = std::min(extents->first, point.x);
            extents->second = std::max(extents->second, point.x);
        }
    }
    return extents;
}

std::pair<double, double>
multiSessionYExtents(const std::vector<const TrainingMultiSessionFlSeries *> &series)
{
    std::optional<std::pair<double, double>> span;
    for (const auto *each : series) {
        for (const auto &point : each->points) {
            if (!span)
                span.emplace(point.y, point.y);
            span->first = std::min(span->first, point.y);
            span->second = std::max(span->second, point.y);
        }
    }
    // Without any point there is nothing to measure, yet the axis still needs a usable range.
    if (!span)
        return {0.0, 100.0};
    const auto [min, max] = *span;
    // Values from 100 to 150 give a pad of 6 and a range of 94 to 156. The added 1 keeps a flat
    // line drawable: only 5s give 4 to 6 instead of a range without height.
    const double pad = (max - min) * 0.1 + 1.0;
    double lower = min - pad;
    // Padding alone must not bring in negative labels: values from 2 to 52 would start at -4 and
    // are cut to 0. Data that itself goes below zero keeps its full pad.
    if (lower < 0.0 && min >= 0.0)
        lower = 0.0;
    return {lower, max + pad};
}

// Judged from the selection, not from the series at hand, so it can be true while no right series
// exists; multiSessionLayers checks for that separately.
bool multiSessionHasRightAxis(const QStringList &selected,
                              const QHash<QString, TrainingGraphYAxisSide> &sides)
{
    return std::any_of(selected.begin(), selected.end(), [&](const QString &variable) {
        return sides.value(variable, TrainingGraphYAxisSide::Left) == TrainingGraphYAxisSide::Right;
    });
}

std::vector<MultiSessionLayer>
multiSessionLayers(const std::vector<TrainingMultiSessionFlSeries> &series, bool hasRightAxis)
{
    std::vector<const TrainingMultiSessionFlSeries *> left;
    std::vector<const TrainingMultiSessionFlSeries *> right;
    for (const auto &each : series)
        (each.yAxisSide == TrainingGraphYAxisSide::Right ? right : left).push_back(&each);
    // The left list may be empty here. Its layer is still returned, because it carries the grid
    // and the time labels, and its y range then falls back to 0 to 100.
    if (hasRightAxis && !right.empty()) {
        return {{.series = std::move(left), .showLeft = true, .showRight = false},
                {.series = std::move(right), .showLeft = false, .showRight = true}};
    }
    // With one axis, right series are drawn only when there are no left ones, and the left axis
    // labels them.
    return {{.series = left.empty() ? std::move(right) : std::move(left),
             .showLeft = true,
             .showRight = false}};
}

QString multiSessionAxisTime(double x, Mode mode)
{
    if (mode == Mode::TimeFromStart)
        return chart_core::ChartAxisLabelAdapter::elapsedTimeText(x);
    const auto local =
        common::DateTime::fromMillisecondsSinceEpoch(static_cast<std::int64_t>(std::trunc(x)))
            .toLocal();
    return twoDigits(local.hour()) + u':' + twoDigits(local.minute());
}

chart_core::ChartCanvasData multiSessionLayerData(const MultiSessionLayer &layer,
                                                  const MultiSessionLayerInputs &inputs)
{
    chart_core::ChartCanvasData data;
    // The y range comes from this layer's series alone, so a right variable with large values does
    // not flatten the left lines.
    const auto [minY, maxY] = multiSessionYExtents(layer.series);
    data.minX = inputs.minX;
    data.maxX = inputs.maxX;
    data.minY = minY;
    data.maxY = maxY;
    for (const auto *series : layer.series) {
        chart_core::ChartLineSeries line;
        line.color = drawnColor(*series);
        line.width = series->lineWidth;
        line.curved = true;
        line.preventCurveOvershooting = true;
        if (series->isAverage)
            line.dashPattern = {8.0, 8.0};
        line.spots.reserve(series->points.size());
        for (const auto &point : series->points)
            line.spots.push_back({point.x, point.y});
        data.lineSeries.push_back(std::move(line));
    }
    data.gridStyle = {.vertical = true, .color = inputs.gridColor, .width = 2.0};
    // Every layer keeps the same plot rectangle, so that one x lands on one pixel in both
    // layers and under the hover line; a side a layer does not label stays blank.
    auto numbers = [](bool shown) {
        // The flag is captured by value because the builder is stored in the returned data and
        // runs after this function has ended.
        return [shown](double value, const chart_core::ChartTitleMeta &) {
            return chart_core::ChartAxisLabel{.text = shown ? QString::number(value, 'f', 0)
                                                            : QString()};
        };
    };
    auto &titles = data.titles;
    titles.left = {.shown = true,
                   .reservedSize = multiSessionLeftAxis,
                   .labelBuilder = numbers(layer.showLeft)};
    // Depends on the inputs, not on the layer, so that both layers reserve the same width.
    titles.right = {.shown = inputs.twoAxis,
                    .reservedSize = inputs.twoAxis ? multiSessionRightAxis : 0.0,
                    .labelBuilder = numbers(layer.showRight)};
    // "00:00:00" in the axis font is wider than 56 px: narrower room lets the labels touch.
    const double labelWidth = inputs.mode == Mode::TimeFromStart ? 68.0 : 44.0;
    // Both layers reserve this strip with the same ticks, but only the one labelled on the left
    // returns text; otherwise stacked layers would print each time twice.
    titles.bottom = {.shown = true,
                     .reservedSize = multiSessionBottomAxis,
                     .interval = multiSessionTimeInterval(inputs, labelWidth),
                     .includeMin = false,
                     .includeMax = false,
                     .tickOrigin = multiSessionTickOrigin(inputs),
                     .labelBuilder = [mode = inputs.mode, shown = layer.showLeft](
                                         double value, const chart_core::ChartTitleMeta &) {
                         return chart_core::ChartAxisLabel{
                             .text = shown ? multiSessionAxisTime(value, mode) : QString(),
                             .fitInside = true};
                     }};
    // Drawn by one layer only, since two stacked grids would overlay each other.
    data.showGrid = layer.showLeft;
    // Room above the plot for the half of the top label that stands over it, and without a
    // right axis for the half of the last time label that stands past the plot.
    data.padding = QMarginsF(0, 8, inputs.twoAxis ? 0 : labelWidth / 2, 0);
    return data;
}

// Scans all points, so it does not rely on their order. The strict comparison keeps the earlier
// point on a tie: for points at 10 and 20, x = 15 yields the one at 10. The result points into the
// series and is valid only as long as its points are.
const TrainingMultiSessionFlPoint *
multiSessionNearestPoint(const TrainingMultiSessionFlSeries &series, double x)
{
    const TrainingMultiSessionFlPoint *nearest = nullptr;
    for (const auto &point : series.points) {
        if (!nearest || std::abs(point.x - x) < std::abs(nearest->x - x))
            nearest = &point;
    }
    return nearest;
}

std::optional<std::pair<QString, common::DateTime>>
multiSessionHoveredSample(const std::vector<TrainingMultiSessionFlSeries> &series, double x)
{
    const TrainingMultiSessionFlPoint *nearest = nullptr;
    for (const auto &each : series) {
        const auto *point = multiSessionNearestPoint(each, x);
        // Averages carry neither session nor timestamp and drop out here, so both dereferences at
        // the end are sound.
        if (!point || !point->sessionId || !point->originalTimestamp)
            continue;
        if (!nearest || std::abs(point->x - x) < std::abs(nearest->x - x))
            nearest = point;
    }
    if (!nearest)
        return std::nullopt;
    return std::pair{*nearest->sessionId, *nearest->originalTimestamp};
}

chart_core::ChartTooltipData
multiSessionTooltip(const std::vector<TrainingMultiSessionFlSeries> &series,
                    std::optional<double> hoveredX,
                    Mode mode)
{
    chart_core::ChartTooltipData tooltip;
    if (!hoveredX)
        return tooltip;
    // Time-from-start titles drop the fraction before scaling to milliseconds: 3725.4 becomes
    // 3'725'000 and reads "01:02:05". The other mode rounds to the nearest millisecond instead.
    const double x = *hoveredX;
    // The card reads the time in full, as every session chart's card does ("01:02:05").
    QString title = mode == Mode::TimeFromStart
                        ? formatElapsedHms(std::trunc(x) * 1000.0)
                        : clockTime(common::DateTime::fromMillisecondsSinceEpoch(std::llround(x)));
    std::optional<QString> clock;
    for (const auto &each : series) {
        // Each series answers with its own nearest point, so one card can list values recorded at
        // slightly different x.
        const auto *point = multiSessionNearestPoint(each, x);
        if (!point)
            continue;
        tooltip.entries.push_back({.label = each.name,
                                   .value = std::isnan(point->y)
                                                ? QStringLiteral("NaN")
                                                : QString::number(point->y, 'f', 1),
                                   .color = drawnColor(each),
                                   .icon = kit_core::IconGlyph{lineGlyph}});
        // The first series with a timestamp sets the clock time; later sessions do not change it.
        if (!clock && point->originalTimestamp)
            clock = clockTime(*point->originalTimestamp);
    }
    if (mode == Mode::TimeFromStart && clock)
        title += QStringLiteral(" (") + *clock + u')';
    tooltip.title = title;
    return tooltip;
}

} // namespace tavrolo::training_charts
