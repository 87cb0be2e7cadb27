/*
 * Turns the data of a simple graph into a canvas description and tooltips, without drawing
 * anything. Points are placed by their index, not by their x value, which appears only as label
 * and tooltip text. simpleGraphScale() comes first: its result feeds simpleGraphCanvasData(), and
 * an empty result means there is nothing to plot. The label stride and the measured label widths
 * then decide which x labels show, whether they are slanted and how much room the axes reserve.
 */
#include "screens/common_components/graph/simple_graph/simple_graph_chart.h"

#include "core/metric_query/metric_value.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/kit_core/color_utils.h"
#include "ui_kit/kit_core/format_utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tavrolo::graph {

namespace {

// The width allowed for one x label when counting how many fit.
constexpr double labelSlot = 48.0;
constexpr double barWidth = 12.0;
constexpr double barRadius = 4.0;
constexpr double bottomLabelOffset = 14.0;
constexpr kit_core::IconGlyph barChartGlyph{0xE2A5};
constexpr kit_core::IconGlyph lineChartGlyph{0xE038};

// Maps an axis position to the nearest point: 2.4 gives 2, 2.5 gives 3, and -0.5 gives nothing.
// Non-finite values are refused before the cast, which would be undefined for them.
std::optional<int> pointIndexAt(const SimpleGraphData &data, double x)
{
    const double rounded = std::round(x);
    if (!std::isfinite(rounded) || rounded < 0
        || rounded >= static_cast<double>(data.list().size()))
        return std::nullopt;
    return static_cast<int>(rounded);
}

QString valueText(double value)
{
    return metric_query::realTextForm(value);
}

chart_core::ChartLabelBuilder bottomLabels(const SimpleGraphData &data,
                                           SimpleGraphType type,
                                           int stride,
                                           const SimpleGraphXFormatter &format,
                                           bool slanted)
{
    // The data and the formatter are captured by value, because the builder is stored in the
    // canvas data and is called after this function has returned.
    return [data, type, stride, format, slanted](double value, const chart_core::ChartTitleMeta &) {
        const auto index = pointIndexAt(data, value);
        // Bars get a tick at every index and are thinned out here. Lines are already spaced by the
        // axis interval, so the stride is not tested again for them.
        const auto count = static_cast<int>(data.list().size());
        if (!index || (type == SimpleGraphType::Bar && !simpleBarLabelShown(*index, count, stride)))
            return chart_core::ChartAxisLabel{};
        const QString text = format(data.list()[*index].x);
        if (!slanted)
            return chart_core::ChartAxisLabel{.text = text, .fitInside = true};
        return chart_core::ChartAxisLabel{
            .text = text, .angle = -std::numbers::pi / 4, .offsetY = bottomLabelOffset};
    };
}

double widestXLabel(const SimpleGraphData &data,
                    const SimpleGraphXFormatter &format,
                    const std::function<double(const QString &)> &measure)
{
    double widest = 0;
    for (const SimpleGraphDataPoint &point : data.list())
        widest = std::max(widest, measure(format(point.x)));
    return widest;
}

// The x labels lie flat when each fits the room to the next one shown; only crowded ones are
// slanted, which a low chart would clip.
bool slantedXLabels(const SimpleGraphData &data,
                    SimpleGraphType type,
                    std::optional<double> widestX,
                    double chartWidth,
                    int stride)
{
    // Without measured widths nothing proves that the labels fit, so they are slanted.
    if (!widestX)
        return true;
    const auto count = static_cast<double>(data.list().size());
    // The 12 matches the right padding set in simpleGraphCanvasData(). The left side counts with
    // its starting reserve, as the slant must be known before the axes are fitted.
    const double plotWidth = chartWidth - simpleGraphLeftReserved - 12;
    const double gaps = type == SimpleGraphType::Bar ? count : count - 1;
    if (gaps <= 0)
        return false;
    // Example: 11 line points over a plot of 400 have 10 gaps, so with a stride of 2 each label
    // has a room of 80. With the spacing of 8, a label 72 wide lies flat and one 73 wide is
    // slanted.
    const double room = plotWidth * std::max(stride, 1) / gaps;
    return *widestX + 8 > room;
}

chart_core::ChartLabelBuilder leftLabels(const QString &yField, SimpleGraphType type)
{
    return [yField, type](double value, const chart_core::ChartTitleMeta &) {
        if (type == SimpleGraphType::Bar)
            return chart_core::ChartAxisLabel{
                .text = kit_core::attemptToFormatVariableData(yField, value)};
        return chart_core::ChartAxisLabel{
            .text = chart_core::ChartAxisLabelAdapter::formatY({}, value)};
    };
}

/// Grows the reserved sizes to the widest labels: the value labels beside the plot, and the
/// slanted x labels below it and reaching left past the first one.
void fitAxesToLabels(chart_core::ChartCanvasData &canvas,
                     const std::function<double(const QString &)> &measure,
                     double widestX,
                     bool slanted)
{
    // Needs the titles, their label builders and the padding to be in place already, since it
    // measures through the left builder and only ever enlarges the reserved sizes.
    auto &left = canvas.titles.left;
    const double interval =
        chart_core::ChartAxisLabelAdapter::niceInterval((canvas.maxY - canvas.minY) / 4);
    double widest = 0;
    for (const double y :
         chart_core::chartTickValues(canvas.minY, canvas.maxY, interval, false, false))
        widest = std::max(widest, measure(left.labelBuilder(y, {}).text));
    left.reservedSize = std::max(left.reservedSize, std::ceil(widest) + 6);
    const double lineHeight = 14;
    if (!slanted) {
        canvas.titles.bottom.reservedSize =
            std::max(canvas.titles.bottom.reservedSize, lineHeight + 8);
        return;
    }
    // The sine and cosine of 45 degrees. For a widest label of 60, the height is 0.707 * (60 + 14)
    // + 14 + 4, rounded up to 71.
    const double slant = std::sqrt(0.5);
    canvas.titles.bottom.reservedSize =
        std::max(canvas.titles.bottom.reservedSize,
                 std::ceil(slant * (widestX + lineHeight) + bottomLabelOffset + 4));
    // Only the part that reaches past the left axis is padded. A label 60 wide reaches about 42.4
    // to the left, so a reserve of 30 needs 13 more and a reserve of 50 needs none.
    canvas.padding.setLeft(std::max(0.0, std::ceil(slant * widestX - left.reservedSize)));
}

} // namespace

// Returns nothing when the y field is empty or no point has a value. Values 2 and 12 give a pad of
// 2 and a top of 14; the bottom is 0 for a line and -0.8 for bars, which stand on 0.
std::optional<SimpleGraphScale> simpleGraphScale(const SimpleGraphData &data, SimpleGraphType type)
{
    if (data.yField.isEmpty())
        return std::nullopt;
    SimpleGraphScale scale;
    for (const SimpleGraphDataPoint &point : data.list()) {
        if (!point.y)
            continue;
        // The first value seeds both ends, so the zero the scale may start with never counts as
        // data.
        scale.minValue = scale.valueCount == 0 ? *point.y : std::min(scale.minValue, *point.y);
        scale.maxValue = scale.valueCount == 0 ? *point.y : std::max(scale.maxValue, *point.y);
        ++scale.valueCount;
    }
    if (scale.valueCount == 0)
        return std::nullopt;
    // The added 1 keeps the range open when all values are equal: a single 3 on a line gives 2 to
    // 4.
    scale.pad = (scale.maxValue - scale.minValue) * 0.1 + 1.0;
    // With negative values the bars stand below the lowest one, not on zero. For -5 to 5 the base
    // is -7, so the bar for 5 runs from -7 to 5 and the one for -5 is still visible.
    scale.barBase = scale.minValue < 0 ? scale.minValue - scale.pad : 0.0;
    scale.minY =
        type == SimpleGraphType::Bar ? scale.barBase - 0.4 * scale.pad : scale.minValue - scale.pad;
    scale.maxY = scale.maxValue + scale.pad;
    return scale;
}

// A stride of n means that about every nth label is shown.
int simpleGraphLabelStride(int valueCount, double chartWidth)
{
    using chart_core::ChartAxisLabelAdapter;
    return ChartAxisLabelAdapter::bottomLabelStride(
        valueCount, ChartAxisLabelAdapter::bottomLabelMaxCount(chartWidth, labelSlot));
}

// The first and last labels are always shown, and the multiple of the stride just before the last
// gives way to it. With 12 points and a stride of 5, the labels are 0, 5 and 11, and 10 is
// dropped; with 11 points, 10 is the last and they are 0, 5 and 10.
bool simpleBarLabelShown(int index, int pointCount, int stride)
{
    const int last = pointCount - 1;
    if (stride <= 1 || pointCount == 1 || index == 0 || index == last)
        return true;
    if (index % stride != 0)
        return false;
    return last % stride == 0 || index != last - last % stride;
}

// Bars need half a slot on each side, so four bars span -0.5 to 3.5, while a line of four runs
// from 0 to 3. A single line point uses the bar range, which centers it and avoids a range of zero
// width.
std::pair<double, double> simpleGraphXRange(const SimpleGraphData &data, SimpleGraphType type)
{
    const auto count = static_cast<double>(data.list().size());
    if (type == SimpleGraphType::Bar || count <= 1)
        return {-0.5, std::max(count, 1.0) - 0.5};
    return {0.0, count - 1};
}

chart_core::ChartCanvasData simpleGraphCanvasData(const SimpleGraphData &data,
                                                  SimpleGraphType type,
                                                  const SimpleGraphScale &scale,
                                                  const SimpleGraphXFormatter &format,
                                                  double chartWidth,
                                                  const SimpleGraphLook &look)
{
    // Seeded with the y field, as in simpleGraphTooltip(), so the tooltip's color matches the
    // plot.
    const widget_spec::ArgbColor color = kit_core::generateSeededColor(data.yField);
    chart_core::ChartCanvasData canvas;
    const auto [minX, maxX] = simpleGraphXRange(data, type);
    canvas.minX = minX;
    canvas.maxX = maxX;
    canvas.minY = scale.minY;
    canvas.maxY = scale.maxY;
    if (type == SimpleGraphType::Bar) {
        for (std::size_t i = 0; i < data.list().size(); ++i) {
            // A point without a value draws no bar but keeps its place, since x is the index.
            if (const auto y = data.list()[i].y) {
                canvas.barGroups.push_back({.x = static_cast<std::int64_t>(i),
                                            .rods = {{.fromY = scale.barBase,
                                                      .toY = *y,
                                                      .color = color,
                                                      .width = barWidth,
                                                      .topRadius = barRadius}}});
            }
        }
    } else {
        chart_core::ChartLineSeries line{.color = color, .width = 2.0};
        for (std::size_t i = 0; i < data.list().size(); ++i) {
            // Values 1, none, 3 become the spots (0, 1) and (2, 3): the gap keeps its width, but
            // no dot is placed in it.
            if (const auto y = data.list()[i].y)
                line.spots.push_back({static_cast<double>(i), *y});
        }
        line.showDots = true;
        line.dotRadius = 4.0;
        canvas.lineSeries.push_back(std::move(line));
    }
    const int stride = simpleGraphLabelStride(scale.valueCount, chartWidth);
    // Every x label is measured once here, for the slant and the room below the plot.
    const std::optional<double> widestX =
        look.measureText ? std::optional(widestXLabel(data, format, look.measureText))
                         : std::nullopt;
    const bool slanted = slantedXLabels(data, type, widestX, chartWidth, stride);
    canvas.titles.left = {.shown = true,
                          .reservedSize = simpleGraphLeftReserved,
                          .includeMin = false,
                          .includeMax = false,
                          .labelBuilder = leftLabels(data.yField, type)};
    // Bars tick at every index so that the builder can apply simpleBarLabelShown(), which an even
    // interval could not express because of the last label.
    canvas.titles.bottom = {.shown = true,
                            .reservedSize = simpleGraphBottomReserved,
                            .interval = type == SimpleGraphType::Bar ? 1.0 : stride,
                            // A line's first point lies on the range's start.
                            .includeMin = type == SimpleGraphType::Line,
                            .includeMax = false,
                            .labelBuilder = bottomLabels(data, type, stride, format, slanted)};
    // The outermost dots and their hover rings stay inside the widget.
    canvas.padding = QMarginsF(0, 8, 12, 0);
    // A width exists only when measureText was given, so it can be called here. Otherwise the
    // starting reserves stay as they are.
    if (widestX)
        fitAxesToLabels(canvas, look.measureText, *widestX, slanted);
    // Keeps the look's red, green and blue but replaces its alpha with 0x33, which is 20 percent:
    // 0xFF808080 becomes 0x33808080.
    canvas.gridStyle = {
        .color = widget_spec::ArgbColor{(look.gridColor.argb & 0x00FFFFFFU) | (0x33U << 24)},
        .width = 2.0};
    return canvas;
}

// No tooltip is given without a hover or when the position rounds to no point. A point without a
// value still gets one, with "-" in place of the number.
std::optional<chart_core::ChartTooltipData> simpleGraphTooltip(const SimpleGraphData &data,
                                                               SimpleGraphType type,
                                                               const SimpleGraphXFormatter &format,
                                                               std::optional<double> hoveredX)
{
    if (!hoveredX)
        return std::nullopt;
    const auto index = pointIndexAt(data, *hoveredX);
    if (!index)
        return std::nullopt;
    const SimpleGraphDataPoint &point = data.list()[*index];
    return chart_core::ChartTooltipData{
        .title = format(point.x),
        .entries = {{.label = data.yField,
                     .value = point.y ? valueText(*point.y) : QStringLiteral("-"),
                     .color = kit_core::generateSeededColor(data.yField),
                     .icon = type == SimpleGraphType::Bar ? barChartGlyph : lineChartGlyph}}};
}

// A missing x gives an empty text. Doubles go through valueText(), so they read the same here as
// the values in a tooltip.
QString simpleGraphPlainText(const SimpleGraphX &x)
{
    struct Text
    {
        QString operator()(std::monostate) const { return {}; }

        QString operator()(const common::DateTime &date) const
        {
            return date.toQDateTime().toString(Qt::ISODateWithMs);
        }

        QString operator()(const QString &text) const { return text; }

        QString operator()(std::int64_t value) const { return QString::number(value); }

        QString operator()(double value) const { return valueText(value); }
    };

    return std::visit(Text{}, x);
}

} // namespace tavrolo::graph
