/*
 * Takes a chart from raw series to canvas data in stages: the series are processed, then prepared
 * into lines, bars, slots and axis ranges, then laid out for a size, and last combined with the
 * hover. Layout and canvas building read the preparation as const, so a resize or a pointer move
 * does not repeat the earlier work. Throughout, overlay lines stand after the data lines in one
 * list while the metas describe the data lines alone, and several steps find overlays by that
 * offset. A set emptyMessage ends the preparation early and leaves the layout empty.
 */
#include "ui_kit/chart_core/basic_graph_preparation.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/basic_graph_tooltip.h"
#include "ui_kit/chart_core/chart_bar_layout.h"
#include "ui_kit/chart_core/chart_data_utils.h"
#include "ui_kit/chart_core/chart_frame_layout.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_overlays.h"
#include "ui_kit/chart_core/chart_row_values.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/chart_core/chart_x_values.h"

#include <QDebug>

#include <algorithm>
#include <set>

namespace tavrolo::chart_core {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::XAxisType;

namespace {

// With more series than this the average lines are left out; the other overlays stay.
constexpr std::size_t maxSeriesWithAverage = 2;
// Room above the plot and right of it for the labels at its ends.
const QMarginsF labelPadding(0, 10, 12, 0);

bool hasPoints(const TavroloVariableWithData &series)
{
    return !series.seriesData.empty();
}

// The overlay lines of a plain series, from its spots in x order.
std::vector<ChartLineSeries> overlaysOf(const TavroloVariableWithData &processed,
                                        const ChartSeriesInput &input,
                                        const ChartSeriesBuildContext &context,
                                        bool withAverage)
{
    // A copy, because the average flag is changed below and the processed series must keep its own
    // setting.
    widget_spec::TavroloVariable series = processed.variable;
    if (series.isComposite() || processed.seriesData.empty()
        || !(series.showAverage || series.showLinearTrend || series.showMovingAverage))
        return {};
    series.showAverage = series.showAverage && withAverage;
    std::vector<ChartSpot> spots = buildChartSpots(
        input.rows, input.xValueMapper, widget_spec::tavroloVariableSeriesValueKey(series));
    // The stable sort keeps rows with the same x in their row order.
    std::ranges::stable_sort(spots, {}, &ChartSpot::x);
    return buildChartOverlays(
        resolveChartSeriesColor(series, context), spots, processed.statistics, series);
}

// The overlays and their axis flags are parallel lists: entry k of one belongs to entry k of the
// other, so they must grow together.
struct BuiltBundles
{
    std::vector<ChartSeriesBundle> bundles;
    std::vector<ChartLineSeries> overlays;
    std::vector<bool> overlaysOnSecondaryAxis;
};

// The overlays of right-hand series moved into primary units like their series.
void normalizeSecondaryOverlays(std::vector<ChartLineSeries> &lines,
                                const BasicGraphPreparation &preparation)
{
    const std::size_t first = preparation.lines.metas.size();
    for (std::size_t k = 0; k < preparation.overlaysOnSecondaryAxis.size(); ++k) {
        if (!preparation.overlaysOnSecondaryAxis[k] || first + k >= lines.size())
            continue;
        // The conversion works on a bundle and picks lines by their meta, which overlays lack.
        // Each one is therefore wrapped in a bundle of one line with a right-hand meta, and the
        // result goes back to the same index so that the order of the lines stays.
        ChartSeriesBundle overlay{.lineSeries = {std::move(lines[first + k])},
                                  .metas = {{.isSecondaryAxis = true}}};
        lines[first + k] = std::move(normalizeSecondaryLines(overlay, preparation.axis).front());
    }
}

// Labelled dots find their spots again after the chart moved them.
void rebindDotPainters(std::vector<ChartLineSeries> &lines)
{
    for (ChartLineSeries &line : lines) {
        if (!line.dotPainter)
            continue;
        // When no new painter comes back, the line keeps the one it has.
        if (auto moved = line.dotPainter->withSpots(line.spots))
            line.dotPainter = std::move(moved);
    }
}

BuiltBundles buildBundles(const BasicGraphPreparation &preparation,
                          const ChartSeriesBuildContext &context)
{
    BuiltBundles built;
    // The count includes series that have no points: three series, one of them empty, already go
    // without averages.
    const bool withAverage = preparation.processedSeries.size() <= maxSeriesWithAverage;
    for (const TavroloVariableWithData &processed : preparation.processedSeries) {
        // Dots are asked for on every graph type but Area.
        const ChartSeriesInput input{.series = processed.variable,
                                     .rows = processed.seriesData,
                                     .xValueMapper = preparation.xValueMapper,
                                     .axisType = preparation.xAxisType,
                                     .showDots = processed.variable.type != GraphType::Area};
        for (ChartSeriesBundle &bundle : createChartSeriesBundles(input, context))
            built.bundles.push_back(std::move(bundle));
        // A series can yield several overlays, so its side is recorded once per overlay and not
        // once per series.
        const bool secondary = processed.variable.yAxisSide == widget_spec::YAxisSide::Right;
        for (ChartLineSeries &overlay : overlaysOf(processed, input, context, withAverage)) {
            built.overlays.push_back(std::move(overlay));
            built.overlaysOnSecondaryAxis.push_back(secondary);
        }
    }
    return built;
}

// The x of every processed row, distinct and ascending. Category rows carry a text: they
// stand at their row index, where their bars and labels are.
std::vector<double> collectXValues(const BasicGraphPreparation &preparation)
{
    // The set merges positions shared between series: rows at 1 and 3 in one series and at 1 and 2
    // in another give 1, 2, 3.
    std::set<double> xs;
    for (const TavroloVariableWithData &series : preparation.processedSeries) {
        for (std::size_t i = 0; i < series.seriesData.size(); ++i) {
            // The index counts within its own series, so the second category row of each series
            // stands at 1.
            const int index = static_cast<int>(i);
            const metric_query::Value value = preparation.xValueMapper(series.seriesData[i], index);
            if (preparation.xAxisType == XAxisType::Category && !value.isNumber())
                xs.insert(index);
            else
                xs.insert(coerceChartX(value, preparation.xAxisType));
        }
    }
    return {xs.begin(), xs.end()};
}

// The gap between the two compared lines of a period-over-period chart, in the colour of
// the line that lies above; none when the pair cannot be shaded.
std::optional<ChartFillBetween> differenceFill(const ChartSeriesBundle &lines,
                                               const GraphConfiguration &configuration)
{
    if (!configuration.fillBetweenPeriodOverPeriod)
        return std::nullopt;
    // Candidates follow the order of the metas, one per data line, so the indices of the resolved
    // pair also serve as indices into lineSeries. Overlays have no meta and are never candidates.
    std::vector<ChartDifferenceCandidate> candidates;
    for (const ChartSeriesMeta &meta : lines.metas)
        candidates.push_back({.key = meta.key, .onSecondaryAxis = meta.isSecondaryAxis});
    const auto pair = resolveDifferencePairIndices(candidates, configuration.differenceSeriesKeys);
    if (!pair)
        return std::nullopt;
    const auto [first, second] = *pair;
    const auto lineCount = static_cast<int>(lines.lineSeries.size());
    // The pair was chosen from the metas, so it is checked against the number of lines before it
    // is used to index them.
    if (first >= lineCount || second >= lineCount)
        return std::nullopt;
    const ChartLineSeries &a = lines.lineSeries[static_cast<std::size_t>(first)];
    const ChartLineSeries &b = lines.lineSeries[static_cast<std::size_t>(second)];
    if (!canDrawBetweenLines(a.spots, b.spots))
        return std::nullopt;
    const auto gradient = directionalFillGradient(a.color, b.color, a.spots, b.spots);
    if (!gradient)
        return std::nullopt;
    // The fill refers to its lines by index. Later steps may change the spots of the lines but
    // must not reorder them or insert any before these two.
    return ChartFillBetween{.fromSeries = first,
                            .toSeries = second,
                            .gradient = gradient->colors,
                            .gradientStops = gradient->stops};
}

// The bundles are lent to the scale and given back; for the scale each overlay has a meta
// that names its series' axis.
ChartAxisConfig scaleAxis(BasicGraphPreparation &preparation, const BasicGraphOptions &options)
{
    // This reference stays valid while the bundle's contents are moved out and back; in between,
    // nothing may read the lines through it.
    ChartSeriesBundle &lines = preparation.lines;
    // The count is taken before the temporary overlay metas are added, as it is what the resize at
    // the end returns to.
    const std::size_t dataLines = lines.metas.size();
    for (const bool secondary : preparation.overlaysOnSecondaryAxis)
        lines.metas.push_back({.isSecondaryAxis = secondary});
    std::vector<ChartSeriesBundle> scaled;
    // Both answers are stored before the moves, since a bundle that has been moved from can no
    // longer tell whether it held anything.
    const bool withLines = !lines.isEmpty();
    const bool withBars = !preparation.bars.isEmpty();
    // Lines go in first and bars last, which is how they are found again: front() for the lines,
    // back() for the bars. With one kind alone, both name the same element, and the stored flags
    // pick the right branch.
    if (withLines)
        scaled.push_back(std::move(lines));
    if (withBars)
        scaled.push_back(std::move(preparation.bars));
    const auto &config = options.configuration;
    ChartScaleOptions scale{.xValueMapper = preparation.xValueMapper,
                            .periodOverPeriodComparison = config.periodOverPeriodComparison,
                            .rangeStart = options.rangeStart,
                            .rangeEnd = options.rangeEnd,
                            .startYAxisFromZero = config.startYAxisFromZero,
                            .xAxisType = config.xAxisType};
    // The categories come from the first series alone, even when later series have rows of their
    // own.
    if (config.xAxisType == XAxisType::Category && !preparation.processedSeries.empty())
        scale.categories = preparation.processedSeries.front().seriesData;
    ChartAxisConfig axis = ChartAxisScale::compute(scaled, scale);
    if (withBars)
        preparation.bars = std::move(scaled.back());
    if (withLines)
        lines = std::move(scaled.front());
    // Drops the temporary overlay metas. If they stayed, the search for overlays by the number of
    // metas would start past the end of the lines, and right-hand overlays would be left in their
    // own units.
    lines.metas.resize(dataLines);
    return axis;
}

// The scale is computed in both cases, as the y ranges come from it; what follows replaces only
// the x side.
ChartAxisConfig computeAxis(BasicGraphPreparation &preparation, const BasicGraphOptions &options)
{
    ChartAxisConfig axis = scaleAxis(preparation, options);
    const auto slotCount = static_cast<double>(preparation.slotValues.size());
    // Slots stand at whole numbers with half a slot of room at each end. Three slots give ticks 0,
    // 1, 2 and a range from -0.5 to 2.5. Note the argument order of copyWith: ticks, then the
    // maximum, then the minimum.
    if (preparation.barsReindexed && slotCount > 0) {
        std::vector<double> ticks;
        for (std::size_t i = 0; i < preparation.slotValues.size(); ++i)
            ticks.push_back(static_cast<double>(i));
        return axis.copyWith(std::move(ticks), slotCount - 0.5, -0.5);
    }
    // Bars at the ends of an axis of their own keep their whole width inside the plot.
    if (!preparation.bars.isEmpty())
        return axis.copyWith(std::nullopt, axis.maxX + 0.5, axis.minX - 0.5);
    return axis;
}

void assignAxisMetrics(BasicGraphPreparation &preparation)
{
    for (const TavroloVariableWithData &series : preparation.processedSeries) {
        const bool right = series.variable.yAxisSide == widget_spec::YAxisSide::Right;
        QString &metric = right ? preparation.secondaryMetric : preparation.primaryMetric;
        // The first series on a side with a metric decides that side's label format, and later
        // ones do not override it. Series without points count too, since they keep their
        // definition.
        if (metric.isEmpty())
            metric = series.variable.metric;
    }
}

} // namespace

SeriesDataInput basicGraphProcessingInput(const GraphConfiguration &configuration,
                                          const TavroloVariableWithData &series)
{
    return {.fillMissingPoints = configuration.showMissingPoints,
            .graphConfig = configuration,
            .rawData = series.data,
            .variable = series.variable};
}

// The rows are left at their empty default, which is what hasPoints tests later.
TavroloVariableWithData processedWithoutRows(const TavroloVariableWithData &series)
{
    return {.variable = series.variable, .statistics = series.statistics, .dataPointCount = 0};
}

TavroloVariableWithData
keptProcessedSeries(const TavroloVariableWithData &raw,
                    common::Result<TavroloVariableWithData, SeriesDataError> result)
{
    // The result is a parameter of its own, so its content can be moved out. A refusal still
    // returns a series, which keeps the list as long as its input.
    if (result)
        return std::move(*result);
    qDebug().noquote() << QStringLiteral("Chart: series %1 not drawn: %2")
                              .arg(raw.variable.metric, result.error().message);
    return processedWithoutRows(raw);
}

std::vector<TavroloVariableWithData>
processBasicGraphSeries(const GraphConfiguration &configuration,
                        std::span<const TavroloVariableWithData> series)
{
    std::vector<TavroloVariableWithData> processed;
    processed.reserve(series.size());
    for (const TavroloVariableWithData &one : series) {
        // A series without rows skips the processor, so it is not reported as refused. Either way
        // one entry is added, and output i stays the counterpart of input i.
        if (one.data.empty()) {
            processed.push_back(processedWithoutRows(one));
            continue;
        }
        processed.push_back(keptProcessedSeries(
            one, processVariableData(basicGraphProcessingInput(configuration, one))));
    }
    return processed;
}

BasicGraphPreparation prepareBasicGraph(std::vector<TavroloVariableWithData> processedSeries,
                                        const BasicGraphOptions &options)
{
    // The series are moved in before the checks below, so the early returns carry them as well.
    BasicGraphPreparation preparation{.processedSeries = std::move(processedSeries)};
    if (preparation.processedSeries.empty()) {
        preparation.emptyMessage = QString::fromLatin1(basicGraphNoSeriesMessage);
        return preparation;
    }
    if (std::ranges::none_of(preparation.processedSeries, hasPoints)) {
        preparation.emptyMessage = QString::fromLatin1(basicGraphNoPointsMessage);
        return preparation;
    }
    // The axis type and the mapper must be set before the bundles are built and the x values
    // collected, because both read them from the preparation.
    preparation.xAxisType = options.configuration.xAxisType;
    preparation.xValueMapper = graphXValueMapper(preparation.xAxisType);
    preparation.showXLabels = options.configuration.showXLabels;
    preparation.showYLabels = options.configuration.showYLabels;

    BuiltBundles built = buildBundles(preparation, options.buildContext);
    preparation.lines = mergeBundlesOfKind(built.bundles, ChartChartKind::Line);
    preparation.bars = mergeBundlesOfKind(built.bundles, ChartChartKind::Bar);
    // Overlays join the lines without a meta. Bar series can have overlays too, so a chart of bars
    // may still hold lines. They are added before the slots are made, so that they move to slot
    // positions together with the data.
    for (ChartLineSeries &overlay : built.overlays)
        preparation.lines.lineSeries.push_back(std::move(overlay));
    preparation.overlaysOnSecondaryAxis = std::move(built.overlaysOnSecondaryAxis);
    if (preparation.lines.isEmpty() && preparation.bars.isEmpty()) {
        preparation.emptyMessage = QString::fromLatin1(basicGraphNoPointsMessage);
        return preparation;
    }

    // Re-indexing changes the x of the spots: with three dates, the third stands at 2. Labelled
    // dots hold spots of their own and would stay at the old places without the rebinding, and the
    // hover must snap to slot numbers instead of dates.
    if (!preparation.bars.isEmpty() && isDateLikeChartAxis(preparation.xAxisType)) {
        ChartSlotted slotted = reindexForBars(preparation.lines, preparation.bars);
        preparation.lines = std::move(slotted.lines);
        preparation.bars = std::move(slotted.bars);
        preparation.slotValues = std::move(slotted.slotValues);
        preparation.barsReindexed = true;
        rebindDotPainters(preparation.lines.lineSeries);
        for (std::size_t i = 0; i < preparation.slotValues.size(); ++i)
            preparation.hoverXValues.push_back(static_cast<double>(i));
    } else {
        preparation.hoverXValues = collectXValues(preparation);
    }
    // This runs after the re-indexing so that the two lines are compared, and the gradient is
    // placed, at the positions where they are drawn.
    if (auto fill = differenceFill(preparation.lines, options.configuration))
        preparation.lines.fills.push_back(std::move(*fill));
    // The axis depends on the slots and the re-indexed flag, so it is computed once both are
    // settled.
    preparation.axis = computeAxis(preparation, options);
    assignAxisMetrics(preparation);
    return preparation;
}

BasicGraphLayout layoutBasicGraph(const BasicGraphPreparation &preparation,
                                  QSizeF size,
                                  const BasicGraphLabelStyle &style)
{
    BasicGraphLayout layout;
    if (preparation.emptyMessage)
        return layout;
    layout.padding = labelPadding;
    ChartTitlesInput input{.chartWidth = size.width(),
                           .slotValues = preparation.slotValues,
                           .primaryMetric = preparation.primaryMetric,
                           .secondaryMetric = preparation.secondaryMetric,
                           .showBottom = preparation.showXLabels,
                           .showLeft = preparation.showYLabels,
                           .dateFormat = style.dateFormat,
                           .xAxisType = preparation.xAxisType,
                           .measureText = style.measureText};
    // The first build tells how much height the x labels take. If the chart is too low for them,
    // for example 50 high with labels of 30, the titles are built again without the bottom side.
    layout.titles = ChartAxisLabelAdapter::buildTitles(preparation.axis, input);
    // A chart lower than twice its x labels gives their room to the plot.
    if (layout.titles.bottom.shown
        && !chartShowsXLabels(true, size.height(), layout.titles.bottom.reservedSize)) {
        input.showBottom = false;
        layout.titles = ChartAxisLabelAdapter::buildTitles(preparation.axis, input);
    }
    // The plot width depends on the final titles, so the bars are fitted after any rebuild. With
    // no width left there is nothing to scale to, and the bars keep the widths they were prepared
    // with.
    const double plotWidth = chartPlotRect(size, layout.titles, layout.padding).width();
    layout.bars = plotWidth > 0 ? scaleBarWidths(preparation.bars, plotWidth).barGroups
                                : preparation.bars.barGroups;
    // The order matters: data lines are converted first, then overlays by their offset in the
    // result, then labelled dots are bound to the moved spots. The prepared lines stay in their
    // own units, so a new size starts from them again and does not convert twice.
    layout.lines = normalizeSecondaryLines(preparation.lines, preparation.axis);
    normalizeSecondaryOverlays(layout.lines, preparation);
    rebindDotPainters(layout.lines);
    return layout;
}

ChartCanvasData basicGraphCanvasData(const BasicGraphPreparation &preparation,
                                     const BasicGraphLayout &layout,
                                     const ChartHoverController &hover)
{
    const ChartAxisConfig &axis = preparation.axis;
    // The hover is applied to the laid-out lines and bars without changing the layout, which can
    // serve the next pointer position. The fills come from the preparation, and their line indices
    // fit here because the layout keeps the order of the lines.
    return {.lineSeries = ChartTouchAdapter::applyIndicators(layout.lines, hover),
            .fills = preparation.lines.fills,
            .barGroups = applyBarHoverEmphasis(layout.bars, hover.hoveredX()),
            .minX = axis.minX,
            .maxX = axis.maxX,
            .minY = axis.minY,
            .maxY = axis.maxY,
            .titles = layout.titles,
            .padding = layout.padding};
}

} // namespace tavrolo::chart_core
