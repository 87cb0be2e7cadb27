/*
 * Builds the drawable bundle of a series from its processed rows. createChartSeriesBundles is the
 * entry for any graph type: stacked types go to buildStackedSeriesBundle, the others through the
 * switch in createChartSeriesBundle to one builder each. The line, area, scatter and range
 * builders produce line series, with spots read by buildChartSpots; bars read each row themselves.
 * Nothing is kept between calls: colours, labels and painters come from the context.
 */
#include "ui_kit/chart_core/chart_series_builders.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/chart_data_utils.h"
#include "ui_kit/chart_core/chart_row_values.h"
#include "ui_kit/chart_core/internal/chart_colors.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {
namespace {

using widget_spec::GraphType;
using widget_spec::TavroloVariable;
using widget_spec::XAxisType;

constexpr ArgbColor clearColor{0x00000000U};
constexpr double lineWidth = 2.0;
constexpr double areaLineWidth = 1.5;
constexpr double areaOpacity = 0.35;
constexpr double scatterDotRadius = 4.0;
constexpr double barRodWidth = 12.0;
constexpr double rangeLineOpacity = 0.5;
constexpr double rangeFillOpacity = 0.25;

// Name and key are passed separately from the series because a range labels its lines after the
// children while the axis side stays that of the parent.
ChartSeriesMeta seriesMeta(const TavroloVariable &series, QString name, const QString &key)
{
    return {.displayName = std::move(name),
            .isSecondaryAxis = series.yAxisSide == widget_spec::YAxisSide::Right,
            .key = key};
}

// Keeps one meta beside the one line, so both lists can be read by the same index.
ChartSeriesBundle lineBundle(ChartLineSeries line, const TavroloVariable &series)
{
    return {.kind = ChartChartKind::Line,
            .lineSeries = {std::move(line)},
            .metas = {seriesMeta(series, chartSeriesName(series), series.key)}};
}

std::vector<ChartSpot> plainSeriesSpots(const ChartSeriesInput &input)
{
    return buildChartSpots(
        input.rows, input.xValueMapper, widget_spec::tavroloVariableSeriesValueKey(input.series));
}

// Plain dots as the flag says, or the labelled dots the series asks for.
void applyDotStyle(ChartLineSeries &line,
                   const ChartSeriesInput &input,
                   const ChartSeriesBuildContext &context)
{
    // The labels are computed from line.spots, so the spots must already be filled in when this
    // function is called.
    auto labels =
        chartValueLabelDots(line.spots, input.series, input.showDots, context.labelColors);
    if (!labels) {
        line.showDots = input.showDots;
        line.dotRadius = valueLabelPlainRadius;
        return;
    }
    // Labelled dots are switched on whatever input.showDots says; the flag has only been passed on
    // to the label lookup.
    line.showDots = true;
    if (context.valueLabelPainter)
        line.dotPainter = context.valueLabelPainter(std::move(*labels), line.spots);
}

// Must name the same types that createChartSeriesBundle refuses, because createChartSeriesBundles
// relies on this test before it unwraps the result.
bool isStackedGraph(GraphType type)
{
    return type == GraphType::StackedBar || type == GraphType::StackedBar100
           || type == GraphType::StackedArea || type == GraphType::StackedArea100;
}

// On these axes a bar is placed by its row index, not by a value read from the row.
bool isListedAxis(XAxisType axisType)
{
    return axisType == XAxisType::Category || axisType == XAxisType::Record;
}

} // namespace

ChartSeriesBundle buildLineSeriesBundle(const ChartSeriesInput &input,
                                        const ChartSeriesBuildContext &context,
                                        bool smooth)
{
    ChartLineSeries line{.spots = plainSeriesSpots(input),
                         .color = resolveChartSeriesColor(input.series, context),
                         .width = lineWidth,
                         .curved = smooth,
                         .curveSmoothness = smooth ? 0.2 : 0.35,
                         .preventCurveOvershooting = smooth};
    applyDotStyle(line, input, context);
    return lineBundle(std::move(line), input.series);
}

ChartSeriesBundle buildAreaSeriesBundle(const ChartSeriesInput &input,
                                        const ChartSeriesBuildContext &context)
{
    const ArgbColor color = resolveChartSeriesColor(input.series, context);
    ChartLineSeries line{.spots = plainSeriesSpots(input),
                         .color = color,
                         .width = areaLineWidth,
                         .areaBelow = internal::colorWithOpacity(color, areaOpacity)};
    // Runs after the line is complete, because the dot style depends on its spots. The fill keeps
    // the line's colour at a lower opacity.
    applyDotStyle(line, input, context);
    return lineBundle(std::move(line), input.series);
}

// The dots are the whole series here, so input.showDots and the value labels are not consulted.
ChartSeriesBundle buildScatterSeriesBundle(const ChartSeriesInput &input,
                                           const ChartSeriesBuildContext &context)
{
    // A clear line of no width: only the dots show, in the series colour.
    ChartLineSeries line{.spots = plainSeriesSpots(input),
                         .color = clearColor,
                         .width = 0.0,
                         .showDots = true,
                         .dotRadius = scatterDotRadius,
                         .dotColor = resolveChartSeriesColor(input.series, context)};
    return lineBundle(std::move(line), input.series);
}

ChartSeriesBundle buildBarSeriesBundle(const ChartSeriesInput &input,
                                       const ChartSeriesBuildContext &context)
{
    const ArgbColor color = resolveChartSeriesColor(input.series, context);
    const bool dateLike = isDateLikeChartAxis(input.axisType);
    ChartSeriesBundle bundle{
        .kind = ChartChartKind::Bar,
        .metas = {seriesMeta(input.series, chartSeriesName(input.series), input.series.key)}};
    // Counts the bars made so far and is raised only after a bar's x has been chosen, so the first
    // bar gets 0.
    int emitted = 0;
    for (int i = 0; i < static_cast<int>(input.rows.size()); ++i) {
        const widget_spec::Json &row = input.rows[static_cast<std::size_t>(i)];
        const auto value = extractChartYValue(row, input.series);
        if (!value)
            continue;
        // With the values 5, none, 7 a category or record axis places the bars at 0 and 2, keeping
        // the gap, while an axis that is neither listed nor date-like places them at 0 and 1.
        std::int64_t x = isListedAxis(input.axisType) ? i : emitted;
        // On date-like axes the mapped x replaces the index. It is rounded because a group's x is
        // an integer.
        if (dateLike)
            x = std::llround(coerceChartX(input.xValueMapper(row, i), input.axisType));
        ++emitted;
        // Rods start at zero, so a negative value gives a rod that ends below its start. The
        // series colour is handed over for resolveChartPointColor to work from, as a row may
        // influence its own bar.
        ChartBarRod rod{.fromY = 0.0,
                        .toY = *value,
                        .color = resolveChartPointColor(row, input.series, color),
                        .width = barRodWidth};
        bundle.barGroups.push_back({.x = x, .rods = {std::move(rod)}});
    }
    return bundle;
}

ChartSeriesBundle buildRangeSeriesBundle(const ChartSeriesInput &input,
                                         const ChartSeriesBuildContext &context)
{
    const auto &children = input.series.children;
    // A range needs both bounds. The default bundle returned otherwise is of the line kind and has
    // no lines, so isEmpty() holds for it.
    if (children.size() != 2)
        return {};
    // The child placed later is the first line; equal positions keep their order.
    const bool swapped = children[1].position < children[0].position;
    const TavroloVariable &first = swapped ? children[0] : children[1];
    const TavroloVariable &second = swapped ? children[1] : children[0];
    const ArgbColor color = resolveChartSeriesColor(input.series, context);
    ChartSeriesBundle bundle{.kind = ChartChartKind::Line};
    for (const TavroloVariable *child : {&first, &second}) {
        // Unlike the plain series, the children are looked up with preferKey set.
        const QString key = widget_spec::tavroloVariableSeriesValueKey(*child, true);
        bundle.lineSeries.push_back({.spots = buildChartSpots(input.rows, input.xValueMapper, key),
                                     .color = internal::colorWithOpacity(color, rangeLineOpacity),
                                     .width = 1.0});
        bundle.metas.push_back(seriesMeta(input.series, chartSeriesName(*child), child->key));
    }
    // The indices refer to the two lines pushed above, so the loop must add exactly these two, in
    // this order. ChartSeriesBundle::merge shifts them when the bundle is placed behind others.
    bundle.fills.push_back({.fromSeries = 0,
                            .toSeries = 1,
                            .color = internal::colorWithOpacity(color, rangeFillOpacity)});
    return bundle;
}

common::Result<ChartSeriesBundle, ChartSeriesBuildError>
createChartSeriesBundle(const ChartSeriesInput &input, const ChartSeriesBuildContext &context)
{
    // There is no default case, so a compiler that checks enum switches can point out a new graph
    // type. The stacked types leave the switch and end in the failure below.
    switch (input.series.type) {
    case GraphType::Line:
        return buildLineSeriesBundle(input, context, false);
    case GraphType::SmoothLine:
        return buildLineSeriesBundle(input, context, true);
    case GraphType::Bar:
        return buildBarSeriesBundle(input, context);
    case GraphType::Area:
        return buildAreaSeriesBundle(input, context);
    case GraphType::Point:
        return buildScatterSeriesBundle(input, context);
    case GraphType::Range:
        return buildRangeSeriesBundle(input, context);
    case GraphType::StackedBar:
    case GraphType::StackedBar100:
    case GraphType::StackedArea:
    case GraphType::StackedArea100:
        break;
    }
    return common::Failure{ChartSeriesBuildError{
        QStringLiteral("Stacked series must be built with createBundles().")}};
}

std::vector<ChartSeriesBundle> createChartSeriesBundles(const ChartSeriesInput &input,
                                                        const ChartSeriesBuildContext &context)
{
    if (isStackedGraph(input.series.type))
        return {buildStackedSeriesBundle(input, context)};
    // Unwrapping relies on the stacked types having been sent away above, since they are the
    // listed types for which the call fails. The result holds one bundle either way, possibly an
    // empty one.
    return {createChartSeriesBundle(input, context).value()};
}

} // namespace tavrolo::chart_core
