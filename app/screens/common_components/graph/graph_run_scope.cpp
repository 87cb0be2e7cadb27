/*
 * Resolves which filters and time range apply to a graph or to one series in its metric tree. A
 * series takes the value set closest to the end of its path, then the graph's own, then the
 * widget's filters or dateRange.
 */
#include "screens/common_components/graph/graph_run_scope.h"

#include "screens/common_components/graph/graph_series_rows.h"

#include <ranges>

namespace tavrolo::graph {

using widget_spec::TavroloFilter;
using widget_spec::TavroloTimeRange;

std::vector<TavroloFilter> GraphRunScope::effectiveFilters() const
{
    return config.filters.empty() ? widgetFilters : config.filters;
}

std::vector<TavroloFilter> GraphRunScope::effectiveFiltersForVariable(const QString &key) const
{
    if (const auto path = tavroloVariablePathByKey(config.metrics, key)) {
        // Walks from the path's last node back: filters {A}, {B}, {} give {B}. An empty list
        // counts as unset, so it cannot switch off inherited filters.
        for (const auto &node : std::views::reverse(*path)) {
            if (!node.filters.empty())
                return node.filters;
        }
    }
    return effectiveFilters();
}

TavroloTimeRange GraphRunScope::graphEffectiveTimeRange() const
{
    return config.timeRange ? *config.timeRange : TavroloTimeRange::fromDateTimeRange(dateRange);
}

TavroloTimeRange GraphRunScope::effectiveTimeRangeForVariable(const QString &key) const
{
    if (const auto path = tavroloVariablePathByKey(config.metrics, key)) {
        for (const auto &node : std::views::reverse(*path)) {
            if (node.timeRange)
                return *node.timeRange;
        }
    }
    return graphEffectiveTimeRange();
}

bool GraphRunScope::usesBaseQuery(const widget_spec::TavroloVariable &variable,
                                  const std::vector<TavroloFilter> &filters,
                                  const TavroloTimeRange &range) const
{
    // Only the key of the variable is used; its settings come from config.metrics. Filter lists
    // compare in order, so the same filters rearranged do not match.
    return effectiveFiltersForVariable(variable.key) == filters
           && effectiveTimeRangeForVariable(variable.key) == range;
}

} // namespace tavrolo::graph
