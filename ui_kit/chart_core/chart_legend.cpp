/*
 * Prepares the content and the size of a chart's legend. flattenLegendSeries turns composite
 * series into one entry per child, and legendStatisticValue reads an entry's statistics or works
 * them out from its rows. legendValueText then makes the text, leaving metric-specific formatting
 * in place and regrouping plain decimals. layoutRichLegend and fitInlineLegendItems decide how
 * many entries the two legend forms can show.
 */
#include "ui_kit/chart_core/chart_legend.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/kit_core/format_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tavrolo::chart_core {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::TavroloVariable;

namespace {

// Indexed by the numeric value of LegendGlyph, so the order here must follow the enumerators.
constexpr std::array legendGlyphNames{"line", "smoothLine", "bar", "area", "point", "range"};

// A composite without children is not expanded and keeps a row of its own. legendRowCount and
// flattenLegendSeries share this test so that their counts agree.
bool standsForChildren(const TavroloVariable &variable)
{
    return variable.isComposite() && !variable.children.empty();
}

// The numbers of the entry's processed rows under its series value key; integers kept apart so
// that an integer extreme stays an integer.
struct RowNumbers
{
    std::vector<kit_core::VariableValue> values{};
    double sum = 0.0;
};

// Rows that are not objects, lack the key or hold something other than a number are skipped, so
// they do not count towards the average either.
RowNumbers rowNumbersOf(const TavroloVariableWithData &entry)
{
    const std::string key =
        widget_spec::tavroloVariableSeriesValueKey(entry.variable).toStdString();
    RowNumbers numbers;
    for (const widget_spec::Json &row : entry.seriesData) {
        if (!row.is_object())
            continue;
        const auto found = row.find(key);
        if (found == row.end() || !found->is_number())
            continue;
        if (found->is_number_integer()) {
            const auto value = found->get<std::int64_t>();
            numbers.values.emplace_back(value);
            numbers.sum += static_cast<double>(value);
        } else {
            const auto value = found->get<double>();
            numbers.values.emplace_back(value);
            numbers.sum += value;
        }
    }
    return numbers;
}

// Expects an integer or a double, the two kinds rowNumbersOf stores; std::get throws for anything
// else.
double numberOf(const kit_core::VariableValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    return std::get<double>(value);
}

kit_core::VariableValue fallbackStatistic(const TavroloVariableWithData &entry,
                                          LegendStatistic statistic)
{
    const RowNumbers numbers = rowNumbersOf(entry);
    // Without numbers the average is a real 0 and the extremes are an integer 0, the same kinds an
    // entry with integer rows gives.
    if (numbers.values.empty())
        return statistic == LegendStatistic::Avg ? kit_core::VariableValue(0.0)
                                                 : kit_core::VariableValue(std::int64_t{0});
    // The average is a double even over integers. For rows 3, 4.5 and 8 it is 15.5 / 3, while the
    // maximum stays the integer 8.
    if (statistic == LegendStatistic::Avg)
        return numbers.sum / static_cast<double>(numbers.values.size());
    const auto less = [](const auto &a, const auto &b) { return numberOf(a) < numberOf(b); };
    return statistic == LegendStatistic::Max
               ? *std::max_element(numbers.values.begin(), numbers.values.end(), less)
               : *std::min_element(numbers.values.begin(), numbers.values.end(), less);
}

} // namespace

QString legendGlyphName(LegendGlyph glyph)
{
    return QStringLiteral("LegendGlyph.")
           + QLatin1String(legendGlyphNames.at(static_cast<std::size_t>(glyph)));
}

LegendGlyph legendGlyphFor(GraphType type)
{
    switch (type) {
    case GraphType::Line:
        return LegendGlyph::Line;
    case GraphType::SmoothLine:
        return LegendGlyph::SmoothLine;
    case GraphType::Bar:
    case GraphType::StackedBar:
    case GraphType::StackedBar100:
        return LegendGlyph::Bar;
    case GraphType::Area:
    case GraphType::StackedArea:
    case GraphType::StackedArea100:
        return LegendGlyph::Area;
    case GraphType::Point:
        return LegendGlyph::Point;
    case GraphType::Range:
        return LegendGlyph::Range;
    }
    // Reached only by a value that matches none of the cases above.
    return LegendGlyph::Line;
}

QString formatLegendNumber(double value, const QLocale &locale)
{
    const double magnitude = std::abs(value);
    // The decimals follow the size before rounding: 123.4 gets none, 12.34 gets one and 1.234 gets
    // two, while 99.96 still gets one and reads 100.0.
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : 2;
    QLocale grouped = locale;
    // Grouping is switched on in a copy, even when the caller's locale omits the separators.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    // Negative zero compares equal to 0.0 and is replaced, so it does not show a minus sign.
    return grouped.toString(value == 0.0 ? 0.0 : value, 'f', decimals);
}

std::vector<TavroloVariableWithData>
flattenLegendSeries(std::span<const TavroloVariableWithData> series)
{
    std::vector<TavroloVariableWithData> entries;
    for (const TavroloVariableWithData &one : series) {
        if (!standsForChildren(one.variable)) {
            entries.push_back(one);
            continue;
        }
        for (const TavroloVariable &child : one.variable.children) {
            // Each child takes over the parent's data, rows and point count, because its values
            // sit in the same rows under its own key.
            TavroloVariableWithData entry{.variable = child,
                                          .data = one.data,
                                          .seriesData = one.seriesData,
                                          .dataPointCount = one.dataPointCount};
            if (one.childMetricStatistics) {
                const auto found = one.childMetricStatistics->find(
                    widget_spec::tavroloVariableSeriesValueKey(child, true));
                // A child without an entry here keeps empty statistics, which makes
                // legendStatisticValue compute them from the rows.
                if (found != one.childMetricStatistics->end())
                    entry.statistics = found->second;
            }
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// Gives the size flattenLegendSeries would return without copying any series data.
int legendRowCount(std::span<const TavroloVariableWithData> series)
{
    int rows = 0;
    for (const TavroloVariableWithData &one : series)
        rows +=
            standsForChildren(one.variable) ? static_cast<int>(one.variable.children.size()) : 1;
    return rows;
}

QString legendDisplayName(const TavroloVariable &variable)
{
    // A given name wins; the metric's field name is used only when the name is empty, and with
    // both empty the result is empty.
    if (!variable.name.isEmpty() || variable.metric.isEmpty())
        return variable.name;
    return kit_core::getVariableFieldName(variable.metric);
}

QString legendStatisticTitle(LegendStatistic statistic)
{
    switch (statistic) {
    case LegendStatistic::Min:
        return QStringLiteral("min");
    case LegendStatistic::Avg:
        return QStringLiteral("avg");
    case LegendStatistic::Max:
        return QStringLiteral("max");
    }
    return {};
}

kit_core::VariableValue legendStatisticValue(const TavroloVariableWithData &entry,
                                             LegendStatistic statistic)
{
    // Statistics that came with the entry take precedence over the rows, which are read only when
    // there are none.
    if (!entry.statistics)
        return fallbackStatistic(entry, statistic);
    switch (statistic) {
    case LegendStatistic::Min:
        return entry.statistics->min;
    case LegendStatistic::Avg:
        return entry.statistics->average;
    case LegendStatistic::Max:
        return entry.statistics->max;
    }
    return {};
}

QString
legendValueText(const QString &metric, const kit_core::VariableValue &value, const QLocale &locale)
{
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("N/A");
    QString text = kit_core::attemptToFormatVariableData(metric, value);
    if (const auto *real = std::get_if<double>(&value)) {
        // A text equal to the bare two-decimal form carries no unit or other metric formatting, so
        // it can be swapped for the locale's form. If the formatter returns "1234.56", an English
        // locale shows "1,235". Integers keep the formatter's text.
        if (text == QString::number(*real, 'f', 2))
            text = formatLegendNumber(*real, locale);
    }
    return text;
}

QString legendAverageText(const TavroloVariableWithData &entry, const QLocale &locale)
{
    return legendValueText(
        entry.variable.metric, legendStatisticValue(entry, LegendStatistic::Avg), locale);
}

double RichLegendLayout::height() const
{
    using M = RichLegendMetrics;
    // However many entries are hidden, together they take one extra row: 3 shown and 7 hidden make
    // 4 rows.
    const int rows = shownRows + (hiddenRows > 0 ? 1 : 0);
    return M::topPadding + M::headerHeight + rows * M::rowHeight + M::bottomPadding;
}

RichLegendLayout
layoutRichLegend(int entryCount, std::optional<double> availableWidth, std::optional<int> maxRows)
{
    using M = RichLegendMetrics;
    RichLegendLayout layout;
    const bool unbounded = !availableWidth || !std::isfinite(*availableWidth);
    if (unbounded || *availableWidth >= M::allColumnsWidth)
        layout.columns = {LegendStatistic::Min, LegendStatistic::Avg, LegendStatistic::Max};
    else
        layout.columns = {LegendStatistic::Avg};
    // The columns share what is left beside the name reserve. A width below that reserve would
    // give a negative share, which the clamp raises to 0.
    layout.columnWidth = unbounded ? M::maxColumnWidth
                                   : std::clamp((*availableWidth - M::nameReserve)
                                                    / static_cast<double>(layout.columns.size()),
                                                0.0,
                                                M::maxColumnWidth);
    if (!maxRows || entryCount <= *maxRows) {
        layout.shownRows = entryCount;
    } else {
        // One row of the limit is given up for the hidden entries: 10 entries with at most 4 rows
        // show 3 and hide 7. A limit of 1 shows no entry and hides them all.
        layout.shownRows = std::clamp(*maxRows - 1, 0, entryCount);
        layout.hiddenRows = entryCount - layout.shownRows;
    }
    return layout;
}

// Takes the items in order and returns how many to show, which is 0 when not even the first fits
// beside the indicator.
int fitInlineLegendItems(std::span<const double> nameWidths,
                         const std::function<double(int hidden)> &indicatorWidth,
                         std::optional<double> availableWidth)
{
    using M = InlineLegendMetrics;
    const int count = static_cast<int>(nameWidths.size());
    if (!availableWidth || std::isinf(*availableWidth))
        return count;
    double used = 0.0;
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        const double item = nameWidths[static_cast<std::size_t>(i)] + M::glyphWidth + M::glyphGap
                            + (i > 0 ? M::itemGap : 0.0);
        const int remaining = count - i - 1;
        // Room for the indicator is tested at each step but not added to used, since its width
        // depends on how many items remain. With items of 50 and 60, gaps included, an indicator
        // of 30 and 100 available, the first needs 80 and fits; the second needs 110, so one is
        // shown.
        const double indicator = remaining > 0 ? indicatorWidth(remaining) + M::itemGap : 0.0;
        if (used + item + indicator > *availableWidth)
            break;
        used += item;
        shown = i + 1;
    }
    return shown;
}

} // namespace tavrolo::chart_core
