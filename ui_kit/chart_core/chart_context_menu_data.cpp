/*
 * One target x, derived from the hover, serves the row lookup of every processed series, so the
 * collected rows and the x value taken from the first of them belong to the same place on the
 * axis.
 */
#include "ui_kit/chart_core/chart_context_menu_data.h"

#include "ui_kit/chart_core/basic_graph_tooltip.h"
#include "ui_kit/chart_core/chart_tags.h"

namespace tavrolo::chart_core {

std::optional<GraphContextMenuData>
buildContextMenuDataAtHighlightX(const BasicGraphPreparation &preparation,
                                 const std::optional<QString> &xField,
                                 std::optional<double> hoveredX)
{
    if (!hoveredX || !preparation.xValueMapper)
        return std::nullopt;
    const double target =
        basicGraphTooltipTargetX(*hoveredX, preparation.slotValues, preparation.barsReindexed);
    std::optional<widget_spec::Json> xValue;
    std::vector<widget_spec::Json> rows;
    for (const auto &series : preparation.processedSeries) {
        const auto index = basicGraphRowAtX(series, preparation, target);
        if (!index)
            continue;
        const widget_spec::Json &row = series.seriesData[static_cast<std::size_t>(*index)];
        // Only the first row found is asked for the x value; if it yields none, later rows are not
        // tried and the result is none.
        if (rows.empty())
            xValue = xValueFromDataPoint(row, preparation.xAxisType, xField);
        rows.push_back(row);
    }
    if (!xValue || rows.empty())
        return std::nullopt;
    return GraphContextMenuData{.xValue = std::move(*xValue), .rows = std::move(rows)};
}

} // namespace tavrolo::chart_core
