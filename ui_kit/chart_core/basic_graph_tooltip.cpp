/*
 * Turns a hovered x into the data of one tooltip card. buildBasicGraphTooltip first settles the
 * target x, then searches each processed series for a row at that x and hands the matching rows to
 * a TooltipCollector, which formats their values into entries in series order. Series read as a
 * single value also leave a difference candidate, from which the footer of a period comparison is
 * resolved and built last. The title and tags come from the first matching row, so the order of
 * the processed series decides both.
 */
#include "ui_kit/chart_core/basic_graph_tooltip.h"

#include "ui_kit/chart_core/chart_legend.h"
#include "ui_kit/chart_core/chart_row_values.h"
#include "ui_kit/chart_core/chart_x_values.h"
#include "ui_kit/kit_core/format_utils.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::chart_core {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;

namespace {

constexpr double xMatchTolerance = 0.001;
// Seen from the first value of the compared pair; equal values get neither glyph.
constexpr kit_core::IconGlyph firstLargerGlyph{0xE191};
constexpr kit_core::IconGlyph firstSmallerGlyph{0xE190};

QString formattedFor(const QString &metric, double value)
{
    return kit_core::attemptToFormatVariableData(metric, kit_core::VariableValue{value});
}

} // namespace

std::optional<int> basicGraphRowAtX(const TavroloVariableWithData &series,
                                    const BasicGraphPreparation &preparation,
                                    double target)
{
    const auto xOf = [&](int index) {
        return coerceChartX(
            preparation.xValueMapper(series.seriesData[static_cast<std::size_t>(index)], index),
            preparation.xAxisType);
    };
    // A lower-bound search: low ends at the first row whose x is above target - xMatchTolerance,
    // or at the row count when there is none. For target 5 and rows at 3, 5, 5 and 8 it ends at 1,
    // the first of the duplicates.
    int low = 0;
    int high = static_cast<int>(series.seriesData.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // The <= skips a row lying exactly the tolerance below the target, in step with the strict
        // < of the final test. Were that row kept, low could stop on it and fail the test although
        // a nearer row follows.
        if (xOf(middle) <= target - xMatchTolerance)
            low = middle + 1;
        else
            high = middle;
    }
    // The search only sets a lower limit, so the row found may lie far above the target or past
    // the end. The bounds test must come first, as xOf indexes the row.
    if (low < static_cast<int>(series.seriesData.size())
        && std::abs(xOf(low) - target) < xMatchTolerance)
        return low;
    return std::nullopt;
}

namespace {

// The pointers lead into series.children and hold only while that vector is unchanged. Children of
// equal position keep their declared order.
std::vector<const TavroloVariable *> childrenByPosition(const TavroloVariable &series)
{
    std::vector<const TavroloVariable *> children;
    for (const TavroloVariable &child : series.children)
        children.push_back(&child);
    std::ranges::stable_sort(children, {}, &TavroloVariable::position);
    return children;
}

bool isStacked(GraphType type)
{
    return type == GraphType::StackedBar || type == GraphType::StackedBar100
           || type == GraphType::StackedArea || type == GraphType::StackedArea100;
}

// Collects the entries of one series' matched row, and its difference candidate.
class TooltipCollector
{
public:
    explicit TooltipCollector(const BasicGraphTooltipContext &context)
        : m_context(context)
    {}

    // A range without exactly two children and a stack without children are read as single series,
    // and so can also become difference candidates.
    void add(const TavroloVariable &series, const Json &row)
    {
        if (series.type == GraphType::Range && series.children.size() == 2)
            addRange(series, row);
        else if (isStacked(series.type) && !series.children.empty())
            addStack(series, row);
        else
            addSingle(series, row);
    }

    std::vector<ChartTooltipEntry> entries;
    // Runs parallel to candidateValues: the same index means the same series in both, which the
    // footer relies on. Only addSingle fills them, both together.
    std::vector<ChartDifferenceCandidate> candidates;
    std::vector<ChartDifferenceValue> candidateValues;

private:
    ArgbColor colorOf(const TavroloVariable &series) const
    {
        return m_context.adaptColor ? m_context.adaptColor(series.color) : series.color;
    }

    static std::optional<double> valueOf(const TavroloVariable &series, const Json &row, bool key)
    {
        return extractChartYValue(row, series, key);
    }

    void addRange(const TavroloVariable &series, const Json &row)
    {
        // Position alone decides the bounds: the first child is the lower one and the last the
        // upper one; their values are not compared.
        const auto children = childrenByPosition(series);
        const auto lower = valueOf(*children.front(), row, true);
        const auto upper = valueOf(*children.back(), row, true);
        // One missing bound still gives an entry: a missing lower bound shows "-", a missing upper
        // bound leaves the secondary value out. Both bounds use the metric of the range, not of
        // the child.
        if (!lower && !upper)
            return;
        entries.push_back(
            {.label = legendDisplayName(series),
             .value = lower ? formattedFor(series.metric, *lower) : QStringLiteral("-"),
             .color = colorOf(series),
             .icon = tooltipGlyphOf(series.type),
             .secondaryValue =
                 upper ? std::optional(formattedFor(series.metric, *upper)) : std::nullopt});
    }

    // Each child is named, formatted and coloured by its own settings but carries the glyph of the
    // stack. No candidate is left, so stacks take no part in the difference.
    void addStack(const TavroloVariable &series, const Json &row)
    {
        for (const TavroloVariable *child : childrenByPosition(series)) {
            if (const auto value = valueOf(*child, row, true))
                entries.push_back({.label = legendDisplayName(*child),
                                   .value = formattedFor(child->metric, *value),
                                   .color = colorOf(*child),
                                   .icon = tooltipGlyphOf(series.type)});
        }
    }

    void addSingle(const TavroloVariable &series, const Json &row)
    {
        const auto value = valueOf(series, row, false);
        if (!value)
            return;
        const ArgbColor color = colorOf(series);
        entries.push_back({.label = legendDisplayName(series),
                           .value = formattedFor(series.metric, *value),
                           .color = color,
                           .icon = tooltipGlyphOf(series.type)});
        candidates.push_back(
            {.key = series.key,
             .onSecondaryAxis = series.yAxisSide == widget_spec::YAxisSide::Right});
        candidateValues.push_back({.color = color, .metric = series.metric, .value = *value});
    }

    const BasicGraphTooltipContext &m_context;
};

} // namespace

kit_core::IconGlyph tooltipGlyphOf(GraphType type)
{
    // With no default label, a compiler can report a newly added type that is not listed; such a
    // type would get the glyph after the switch.
    switch (type) {
    case GraphType::Line:
    case GraphType::SmoothLine:
        return {0xE2A5};
    case GraphType::Bar:
        return {0xE2A3};
    case GraphType::Point:
        return {0xE48A};
    case GraphType::StackedBar:
    case GraphType::StackedBar100:
        return {0xE60A};
    case GraphType::Area:
    case GraphType::Range:
    case GraphType::StackedArea:
    case GraphType::StackedArea100:
        break;
    }
    return {0xE4D3};
}

std::optional<std::pair<int, int>>
resolveDifferencePairIndices(std::span<const ChartDifferenceCandidate> candidates,
                             const QStringList &differenceSeriesKeys)
{
    // Also makes the default indices 0 and 1 valid.
    if (candidates.size() < 2)
        return std::nullopt;
    int first = 0;
    int second = 1;
    // The order of the keys is kept: with candidates A, B, C and keys C, A the result is (2, 0),
    // so A is subtracted from C. A named series without a value at this x is no candidate, and
    // then there is no pair at all instead of the first two.
    if (differenceSeriesKeys.size() == 2) {
        const auto indexOf = [&](const QString &key) {
            const auto found = std::ranges::find(candidates, key, &ChartDifferenceCandidate::key);
            return found == candidates.end() ? -1 : static_cast<int>(found - candidates.begin());
        };
        first = indexOf(differenceSeriesKeys[0]);
        second = indexOf(differenceSeriesKeys[1]);
        if (first < 0 || second < 0)
            return std::nullopt;
    }
    // Naming one key twice gives the same index twice and ends here.
    if (first == second
        || candidates[static_cast<std::size_t>(first)].onSecondaryAxis
               != candidates[static_cast<std::size_t>(second)].onSecondaryAxis)
        return std::nullopt;
    return std::pair{first, second};
}

std::optional<ChartTooltipFooter> buildDifferenceFooter(std::span<const ChartDifferenceValue> pair)
{
    if (pair.size() != 2)
        return std::nullopt;
    // For 120 and 150 the difference is -30: the text shows 30, the colour is the second's and the
    // glyph is firstSmallerGlyph.
    const double difference = pair[0].value - pair[1].value;
    ChartTooltipFooter footer{.text = formattedFor(pair[0].metric, std::abs(difference)),
                              .color = difference > 0 ? pair[0].color : pair[1].color};
    if (difference > 0)
        footer.icon = firstLargerGlyph;
    else if (difference < 0)
        footer.icon = firstSmallerGlyph;
    return footer;
}

double
basicGraphTooltipTargetX(double hoveredX, std::span<const double> slotValues, bool barsReindexed)
{
    // Without the empty test, size() - 1 below would wrap around to a huge unsigned value.
    if (!barsReindexed || slotValues.empty())
        return hoveredX;
    const double last = static_cast<double>(slotValues.size() - 1);
    // Clamping precedes the conversion to an index because a negative double has no defined
    // unsigned value. With slots 10, 20, 40, a hover at 1.6 gives slot 2 and x 40; one at -0.7
    // rounds to -1, is clamped to 0 and gives 10.
    const double slot = std::clamp(std::round(hoveredX), 0.0, last);
    return slotValues[static_cast<std::size_t>(slot)];
}

std::optional<ChartTooltipData> buildBasicGraphTooltip(const BasicGraphPreparation &preparation,
                                                       const GraphConfiguration &configuration,
                                                       const BasicGraphTooltipContext &context,
                                                       std::optional<double> hoveredX)
{
    if (!hoveredX || !preparation.xValueMapper)
        return std::nullopt;
    const double target =
        basicGraphTooltipTargetX(*hoveredX, preparation.slotValues, preparation.barsReindexed);
    TooltipCollector collector(context);
    // Points into the preparation's rows. It is set by the first matching row, even if that row
    // then yields no entry.
    const Json *firstRow = nullptr;
    int firstIndex = 0;
    for (const TavroloVariableWithData &series : preparation.processedSeries) {
        const auto index = basicGraphRowAtX(series, preparation, target);
        if (!index)
            continue;
        const Json &row = series.seriesData[static_cast<std::size_t>(*index)];
        if (!firstRow) {
            firstRow = &row;
            firstIndex = *index;
        }
        collector.add(series.variable, row);
    }
    // Entries are only collected after firstRow is set, so passing this test also means that
    // firstRow can be dereferenced below.
    if (collector.entries.empty())
        return std::nullopt;
    const metric_query::Value xValue = preparation.xValueMapper(*firstRow, firstIndex);
    // The fallback is the text itself for a text x, else the target as a number. Only the entries
    // are moved out of the collector; its candidates are still needed for the footer.
    ChartTooltipData tooltip{.title = formatGraphXAxisValue(
                                 xValue,
                                 preparation.xAxisType,
                                 {.dateFormat = context.dateFormat,
                                  .fallbackText = xValue.kind() == metric_query::Value::Kind::Text
                                                      ? xValue.toText()
                                                      : QString::number(target)}),
                             .entries = std::move(collector.entries)};
    if (configuration.showTags && context.tags) {
        for (const ChartTag &tag : context.tags->tagsAtRow(*firstRow))
            tooltip.tags.push_back({.label = tag.name, .color = tag.color});
    }
    if (configuration.fillBetweenPeriodOverPeriod) {
        if (const auto pair = resolveDifferencePairIndices(collector.candidates,
                                                           configuration.differenceSeriesKeys)) {
            const std::array values{
                collector.candidateValues[static_cast<std::size_t>(pair->first)],
                collector.candidateValues[static_cast<std::size_t>(pair->second)]};
            tooltip.footer = buildDifferenceFooter(values);
        }
    }
    return tooltip;
}

} // namespace tavrolo::chart_core
