/*
 * Turns rows of session values into the canvas data of one chart that draws several variables
 * together. The steps build on each other: seriesConfigs picks the variables that can be drawn,
 * chartXRange finds their window, planLayers splits them by axis side, and layerCanvasData makes a
 * canvas from one plan with the help of layerBase. Plans refer to series by index, so planLayers
 * and the layer functions must be given the same configs in the same order. tooltipAt reads those
 * series again at a hovered x. No state is kept between calls.
 */
#include "screens/training/charts/single_chart_model.h"

#include "screens/training/charts/session_chart_canvas.h"
#include "screens/training/charts/session_chart_palettes.h"
#include "screens/training/charts/session_chart_texts.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolo::training_charts {

namespace {

using chart_core::ChartAxisLabelAdapter;
using chart_core::ChartSpot;

// layerCanvasData picks one of these by isMobile; the wider one goes with labels that also carry
// the clock time.
constexpr double mobileLabelSpacing = 36.0;
constexpr double desktopLabelSpacing = 96.0;
constexpr kit_core::IconGlyph seriesIcon{0xE2A5};

} // namespace

const ChartSpot *nearestSpot(const std::vector<ChartSpot> &spots, double x)
{
    if (spots.empty()) {
        return nullptr;
    }
    // The first spot at or after x; only this one and the one before it can be nearest, provided
    // the spots are sorted by x. With spots at 0, 1000 and 2000 and x at 1500, both neighbours are
    // 500 away and the `<=` below picks 1000.
    const auto after = std::ranges::lower_bound(spots, x, {}, &ChartSpot::x);
    // Has to be ruled out before std::prev, since nothing precedes the first spot.
    if (after == spots.begin()) {
        return &*after;
    }
    const auto before = std::prev(after);
    // The end test comes first because `after` must not be dereferenced when x lies beyond the
    // last spot.
    if (after == spots.end() || x - before->x <= after->x - x) {
        return &*before;
    }
    return &*after;
}

std::vector<ChartSpot> variableSpots(const ChartRows &rows, ChartVariable variable)
{
    std::vector<ChartSpot> spots;
    for (const ChartRow &row : rows) {
        const auto &value = row.value(variable);
        // A value that is not finite would make the whole range unusable.
        if (value && std::isfinite(*value)) {
            spots.push_back({row.x(), *value});
        }
    }
    return spots;
}

std::vector<SeriesConfig> seriesConfigs(const ChartRows &rows,
                                        const QStringList &visibleVariables,
                                        const QHash<QString, YAxisSide> &sides)
{
    return seriesConfigs(visibleVariables, sides, [&rows](ChartVariable variable) {
        return variableSpots(rows, variable);
    });
}

std::vector<SeriesConfig> seriesConfigs(const QStringList &visibleVariables,
                                        const QHash<QString, YAxisSide> &sides,
                                        const VariableSpots &spotsOf)
{
    std::vector<SeriesConfig> configs;
    for (const QString &key : visibleVariables) {
        const auto variable = chartVariableFromKey(key);
        // Keys that name no chart variable are dropped, so the result can be shorter than
        // visibleVariables.
        if (!variable) {
            continue;
        }
        auto spots = spotsOf(*variable);
        // Leaves every config with at least one spot, which chartXRange relies on when it calls
        // front() and back().
        if (spots.empty()) {
            continue;
        }
        // A key without an entry in sides goes to the left axis.
        configs.push_back(
            {variableColor(key), key, sides.value(key, YAxisSide::Left), std::move(spots)});
    }
    return configs;
}

std::pair<double, double> chartXRange(const MultiValueGraphXRange *xRange,
                                      const std::vector<SeriesConfig> &configs)
{
    if (xRange) {
        return {xRange->shownMinX(), xRange->shownMaxX()};
    }
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    for (const SeriesConfig &config : configs) {
        // Rows are in time order, so the ends of each series are its extremes.
        minX = std::min(minX, config.spots.front().x);
        maxX = std::max(maxX, config.spots.back().x);
    }
    // Without series the bounds are still infinite, so 0 to 0 is returned instead. A single spot
    // also yields an empty span; layerBase passes such a span through giveXSpan.
    return configs.empty() ? std::pair{0.0, 0.0} : std::pair{minX, maxX};
}

std::vector<LayerPlan> planLayers(const std::vector<SeriesConfig> &configs)
{
    LayerPlan left;
    // The right layer leaves the bottom labels to the left one, so two stacked layers draw them
    // once.
    LayerPlan right{.configIndices = {}, .showBottom = false, .showLeft = false, .showRight = true};
    // Order is kept within a layer: sides Left, Right, Left give left {0, 2} and right {1}.
    for (std::size_t i = 0; i < configs.size(); ++i) {
        (configs[i].side == YAxisSide::Right ? right : left).configIndices.push_back(i);
    }
    // A lone layer keeps the default flags, so series meant for the right axis are labelled on the
    // left when there are no others. Without any series the result is one plan with no indices.
    if (left.configIndices.empty() || right.configIndices.empty()) {
        LayerPlan single;
        single.configIndices =
            left.configIndices.empty() ? right.configIndices : left.configIndices;
        return {single};
    }
    return {left, right};
}

double rightInset(const std::vector<SeriesConfig> &configs)
{
    // Goes by the side of the series and not by the plans, so the room is also kept when
    // planLayers returns a single layer.
    const bool anyRight = std::ranges::any_of(
        configs, [](const SeriesConfig &c) { return c.side == YAxisSide::Right; });
    return anyRight ? rightAxisSize : 0.0;
}

LayerYRange layerYRange(const std::vector<const SeriesConfig *> &series)
{
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    for (const SeriesConfig *config : series) {
        for (const ChartSpot &spot : config->spots) {
            minY = std::min(minY, spot.y);
            maxY = std::max(maxY, spot.y);
        }
    }
    // True when no spot was seen, as the minimum is then still above the maximum; the range
    // becomes -1 to 1 through the margin.
    if (!(minY <= maxY)) {
        minY = maxY = 0.0;
    }
    // Values from 100 to 200 get a margin of 11 and a range of 89 to 211. The added 1 keeps a flat
    // series off a zero-height range: a constant 150 gives 149 to 151.
    const double margin = (maxY - minY) * 0.1 + 1;
    return {minY - margin,
            maxY + margin,
            ChartAxisLabelAdapter::yAxisLabelInterval(maxY + margin, minY - margin)};
}

LayerBase
layerBase(const std::vector<SeriesConfig> &configs, const LayerPlan &plan, const LayerFrame &frame)
{
    std::vector<const SeriesConfig *> series;
    for (const std::size_t index : plan.configIndices) {
        series.push_back(&configs[index]);
    }
    LayerBase base{.y = layerYRange(series)};
    auto &data = base.data;
    for (const SeriesConfig *config : series) {
        data.lineSeries.push_back(sessionLine(*config, frame.minX, frame.maxX, frame.plotWidth));
    }
    data.minX = frame.minX;
    data.maxX = frame.maxX;
    // Works on the bounds just stored in data, so it has to follow them.
    giveXSpan(data);
    data.minY = base.y.min;
    data.maxY = base.y.max;
    data.titles.left = valueAxisTitles(plan.showLeft, frame.leftReserved, base.y.labelInterval);
    data.titles.right = valueAxisTitles(plan.showRight, frame.rightReserved, base.y.labelInterval);
    return base;
}

chart_core::ChartCanvasData layerCanvasData(const std::vector<SeriesConfig> &configs,
                                            const LayerPlan &plan,
                                            const LayerInputs &inputs)
{
    // The plot width leaves out both side strips whichever labels this layer shows: a width of 400
    // with a right inset of 40 leaves 316.
    auto [data, y] = layerBase(configs,
                               plan,
                               {.minX = inputs.minX,
                                .maxX = inputs.maxX,
                                .plotWidth = inputs.width - leftAxisSize - inputs.rightInset,
                                .leftReserved = leftAxisSize,
                                .rightReserved = rightAxisSize});
    data.titles.bottom = elapsedAxisTitles(
        {.shown = plan.showBottom,
         .reserved = bottomAxisSize,
         .labelSpacing = inputs.isMobile ? mobileLabelSpacing : desktopLabelSpacing,
         .width = inputs.width,
         .minX = inputs.minX,
         .maxX = inputs.maxX,
         .startTime = inputs.startTime,
         .withClockTime = !inputs.isMobile,
         .fitInside = true});
    // A side without labels is padded by the room its labels would take. The left layer thus pads
    // 40 on the right, and the right layer 44 on the left and 32 below, which keeps both plots on
    // the same rectangle.
    data.padding = QMarginsF(plan.showLeft ? 0 : leftAxisSize,
                             sessionChartTopPadding,
                             plan.showRight ? 0 : inputs.rightInset,
                             plan.showBottom ? 0 : bottomAxisSize);
    // Clamping needs the final y range, so it comes after layerBase; without a result the canvas
    // keeps its default annotations.
    if (auto bands = clampToWindow(inputs.bands, inputs.minX, inputs.maxX, y.min, y.max)) {
        data.rangeAnnotations = std::move(*bands);
    }
    // These lines play no part in layerYRange, so one that lies beyond the data does not widen the
    // axis.
    data.extraLines = inputs.extraLines;
    data.showGrid = inputs.showGrid;
    data.gridStyle = dashedGrid(inputs.gridColor);
    return data;
}

std::optional<chart_core::ChartTooltipData> tooltipAt(const std::vector<SeriesConfig> &configs,
                                                      std::optional<double> hoveredX,
                                                      const common::DateTime &startTime)
{
    return tooltipAt(configs, hoveredX, startTime, [](QStringView key, double value) {
        return formatTooltipValue(key, value);
    });
}

std::optional<chart_core::ChartTooltipData> tooltipAt(const std::vector<SeriesConfig> &configs,
                                                      std::optional<double> hoveredX,
                                                      const common::DateTime &startTime,
                                                      const TooltipValueText &valueText)
{
    if (!hoveredX || !std::isfinite(*hoveredX)) {
        return std::nullopt;
    }
    chart_core::ChartTooltipData tooltip;
    tooltip.title = elapsedTooltipTitle(*hoveredX, startTime);
    for (const SeriesConfig &config : configs) {
        // Each series is searched on its own because variables can lack values at different rows;
        // the entries may therefore come from different moments. Without series the tooltip has
        // only its title.
        if (const ChartSpot *spot = nearestSpot(config.spots, *hoveredX)) {
            tooltip.entries.push_back({.label = config.name,
                                       .value = valueText(config.name, spot->y),
                                       .color = config.color,
                                       .icon = seriesIcon});
        }
    }
    return tooltip;
}

std::vector<double> rowXValues(const ChartRows &rows)
{
    std::vector<double> xs;
    xs.reserve(rows.size());
    // Rows without a value for some variable are included, so a hovered x need not match a spot in
    // every series; nearestSpot bridges that gap.
    for (const ChartRow &row : rows) {
        xs.push_back(row.x());
    }
    return xs;
}

} // namespace tavrolo::training_charts
