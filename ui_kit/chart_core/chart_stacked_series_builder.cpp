/*
 * Turns the child variables of a stacked chart into one bundle of bars or areas. The rows are
 * first read into a table of values per child and row beside one list of x values. For the two 100
 * types that table is then rewritten in place as percentages, and last a bar or area builder adds
 * the children up from the bottom. The sorted child order is the stack order and is shared by the
 * table, the metas and the drawn segments or lines, so one index means the same child in all of
 * them.
 */
#include "ui_kit/chart_core/chart_data_utils.h"
#include "ui_kit/chart_core/chart_legend.h"
#include "ui_kit/chart_core/chart_row_values.h"
#include "ui_kit/chart_core/chart_series_builders.h"
#include "ui_kit/chart_core/internal/chart_colors.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {
namespace {

using widget_spec::GraphType;
using widget_spec::TavroloVariable;

constexpr ArgbColor clearRodColor{0x00000000U};
constexpr double stackedRodWidth = 10.0;
constexpr double stackedAreaLineWidth = 1.5;
constexpr double stackedAreaOpacity = 0.5;

using StackValues = std::vector<std::vector<std::optional<double>>>;

// values[c][r] belongs to children[c] and xs[r], so the vectors must keep matching sizes and
// order. The child pointers refer into input.series.children, and the struct must not outlive that
// input.
struct StackedColumns
{
    std::vector<const TavroloVariable *> children;
    std::vector<double> xs;
    /// Per child, per row.
    StackValues values;
};

StackedColumns readStackedColumns(const ChartSeriesInput &input)
{
    StackedColumns columns;
    for (const TavroloVariable &child : input.series.children)
        columns.children.push_back(&child);
    // Stable, so children with the same position keep their given order: positions 2, 1, 1 stack
    // as second, third, first.
    std::ranges::stable_sort(columns.children, {}, &TavroloVariable::position);
    const auto rowCount = static_cast<int>(input.rows.size());
    // Every row adds an x, and below every child adds an entry for each row, empty where it has no
    // value; the builders index without checks because of this.
    for (int i = 0; i < rowCount; ++i)
        columns.xs.push_back(
            coerceChartX(input.xValueMapper(input.rows[static_cast<std::size_t>(i)], i),
                         widget_spec::XAxisType::Date));
    for (const TavroloVariable *child : columns.children) {
        auto &values = columns.values.emplace_back();
        for (const widget_spec::Json &row : input.rows)
            values.push_back(extractChartYValue(row, *child, true));
    }
    return columns;
}

// Each child's share of its column in percent; rows with equal x show the last of them.
void normalizeColumns(StackedColumns &columns)
{
    // All shares are worked out before the loop overwrites the values they come from.
    const auto shares = normalizeStackedValuesTo100(columns.values, columns.xs);
    for (std::size_t child = 0; child < columns.values.size(); ++child) {
        for (std::size_t row = 0; row < columns.xs.size(); ++row) {
            const auto found = shares.find(columns.xs[row]);
            // An x without shares becomes 0 for every child. Shares are indexed by child, in the
            // order the values were passed.
            columns.values[child][row] = found == shares.end() ? 0.0 : found->second[child];
        }
    }
}

std::vector<ChartSeriesMeta> stackedMetas(const StackedColumns &columns,
                                          const TavroloVariable &parent)
{
    std::vector<ChartSeriesMeta> metas;
    // The axis side comes from the parent, so all layers of a stack sit on the same axis.
    for (const TavroloVariable *child : columns.children)
        metas.push_back({.displayName = legendDisplayName(*child),
                         .isSecondaryAxis = parent.yAxisSide == widget_spec::YAxisSide::Right,
                         .key = child->key});
    return metas;
}

ArgbColor childColor(const TavroloVariable &child, const ChartSeriesBuildContext &context)
{
    return context.adaptColor ? context.adaptColor(child.color, context.brightness) : child.color;
}

ChartSeriesBundle stackedBars(const StackedColumns &columns,
                              const ChartSeriesInput &input,
                              const ChartSeriesBuildContext &context)
{
    ChartSeriesBundle bundle{.kind = ChartChartKind::Bar,
                             .metas = stackedMetas(columns, input.series)};
    const bool dateLike = isDateLikeChartAxis(input.axisType);
    for (std::size_t row = 0; row < columns.xs.size(); ++row) {
        ChartBarRod rod{.color = clearRodColor, .width = stackedRodWidth};
        double sum = 0.0;
        for (std::size_t child = 0; child < columns.children.size(); ++child) {
            // A missing value counts as 0 and still adds a segment, so segment and child indices
            // stay equal. Values 3, none and 4 give segments 0 to 3, 3 to 3 and 3 to 7, and a rod
            // that ends at 7.
            const double value = columns.values[child][row].value_or(0.0);
            rod.stackSegments.push_back({.fromY = sum,
                                         .toY = sum + value,
                                         .color = childColor(*columns.children[child], context)});
            sum += value;
        }
        rod.toY = sum;
        // On a date-like axis the group stands at its rounded x; on others it takes the row number
        // 0, 1, 2 and so on.
        const std::int64_t x =
            dateLike ? std::llround(columns.xs[row]) : static_cast<std::int64_t>(row);
        bundle.barGroups.push_back({.x = x, .rods = {std::move(rod)}});
    }
    return bundle;
}

ChartSeriesBundle stackedAreas(const StackedColumns &columns,
                               const ChartSeriesInput &input,
                               const ChartSeriesBuildContext &context)
{
    ChartSeriesBundle bundle{.kind = ChartChartKind::Line,
                             .metas = stackedMetas(columns, input.series)};
    // Running totals per row, kept from one child to the next. With children {2, 3} and {1, none}
    // the first line runs through 2, 3 and the second through 3, 3.
    std::vector<double> totals(columns.xs.size(), 0.0);
    for (std::size_t child = 0; child < columns.children.size(); ++child) {
        const ArgbColor color = childColor(*columns.children[child], context);
        ChartLineSeries line{.color = color, .width = stackedAreaLineWidth};
        for (std::size_t row = 0; row < totals.size(); ++row) {
            totals[row] += columns.values[child][row].value_or(0.0);
            line.spots.push_back({columns.xs[row], totals[row]});
        }
        const ArgbColor fill = internal::colorWithOpacity(color, stackedAreaOpacity);
        // The lowest line has no line under it and carries its own fill. Child n fills the band
        // between lines n - 1 and n, which holds because each child adds exactly one line in
        // order.
        if (child == 0)
            line.areaBelow = fill;
        else
            bundle.fills.push_back({.fromSeries = static_cast<int>(child) - 1,
                                    .toSeries = static_cast<int>(child),
                                    .color = fill});
        bundle.lineSeries.push_back(std::move(line));
    }
    return bundle;
}

} // namespace

ChartSeriesBundle buildStackedSeriesBundle(const ChartSeriesInput &input,
                                           const ChartSeriesBuildContext &context)
{
    if (input.series.children.empty())
        return {};
    StackedColumns columns = readStackedColumns(input);
    const GraphType type = input.series.type;
    // This has to come before the builders, which add up whatever the table holds.
    if (type == GraphType::StackedBar100 || type == GraphType::StackedArea100)
        normalizeColumns(columns);
    if (type == GraphType::StackedBar || type == GraphType::StackedBar100)
        return stackedBars(columns, input, context);
    // Any type other than the two bar types ends up as areas.
    return stackedAreas(columns, input, context);
}

} // namespace tavrolo::chart_core
