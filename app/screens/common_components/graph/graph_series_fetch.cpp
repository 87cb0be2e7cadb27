/*
 * Decides which series can draw on one common query and collects the raw rows of each top-level
 * series. sharedQueryMetrics lists the metrics for that query, and buildRawDataForVariable later
 * takes its rows as an input. Both ask GraphRunScope::usesBaseQuery against the scope's effective
 * filters and range, so the two steps must be given the same scope to agree on which series read
 * the shared rows. A series or child with filters or a range that differ goes through
 * fetchLeafVariableData and a query of its own.
 */
#include "screens/common_components/graph/graph_series_fetch.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "screens/common_components/graph/graph_series_rows.h"
#include "ui_kit/chart_core/graph_model_mapper.h"

namespace tavrolo::graph {

using metric_query::Rows;
using widget_spec::TavroloVariable;

namespace {

const QString tagsMetric = QStringLiteral("tags");

// Rows without a non-null value for the series are dropped, since the shared query also returns
// rows that matter only to other series.
Rows sharedRowsOf(const Rows &shared, const TavroloVariable &variable, bool alias)
{
    Rows rows;
    for (const metric_query::Row &row : shared) {
        if (rawDataContainsVariable(row, variable))
            rows.push_back(alias ? aliasRawDataForVariable(row, variable) : row);
    }
    return rows;
}

// The parameters are taken by value because the coroutine's frame must own them while it is
// suspended; a reference to a caller's temporary could dangle by the time the query answers.
QCoro::Task<Rows> fetchLeafVariableData(std::shared_ptr<const GraphRunScope> scope,
                                        TavroloVariable variable,
                                        GraphMetricQuery query,
                                        bool bypassCache,
                                        bool aliasForComposite)
{
    QStringList metrics;
    if (!variable.metric.isEmpty())
        metrics << variable.metric;
    if (metrics.isEmpty())
        co_return Rows{};
    // Added after the empty check, so a series without a metric never sends a query for tags
    // alone.
    if (scope->config.showTags)
        metrics << tagsMetric;
    Rows rows = co_await query(
        graphQueryParameters(metrics,
                             scope->effectiveTimeRangeForVariable(variable.key).toDateTimeRange(),
                             scope->effectiveFiltersForVariable(variable.key),
                             bypassCache));
    if (aliasForComposite) {
        // A row with 5 under metric "m" also gets 5 under the child's key "a", which is where a
        // composite's values are told apart.
        for (metric_query::Row &row : rows)
            row = aliasRawDataForVariable(row, variable);
    }
    co_return rows;
}

} // namespace

metric_query::MetricQueryParameters
graphQueryParameters(QStringList metrics,
                     const widget_spec::DateTimeRange &dates,
                     const std::vector<widget_spec::TavroloFilter> &filters,
                     bool bypassCache)
{
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = std::move(metrics);
    parameters.range = {dates.start, dates.end};
    if (!filters.empty())
        parameters.filters = filters;
    parameters.performDateCombining = false;
    parameters.bypassCache = bypassCache;
    return parameters;
}

QStringList sharedQueryMetrics(const GraphRunScope &scope)
{
    const auto baseFilters = scope.effectiveFilters();
    const auto baseRange = scope.graphEffectiveTimeRange();
    QStringList metrics;
    for (const TavroloVariable &series :
         chart_core::queryVariablesFromTavroloVariables(scope.config.metrics)) {
        // Two series of one metric ask for it once; their rows are separated again per series.
        if (series.metric.isEmpty() || metrics.contains(series.metric))
            continue;
        if (scope.usesBaseQuery(series, baseFilters, baseRange))
            metrics << series.metric;
    }
    if (scope.config.showTags && !metrics.isEmpty())
        metrics << tagsMetric;
    return metrics;
}

QCoro::Task<Rows> buildRawDataForVariable(std::shared_ptr<const GraphRunScope> scope,
                                          TavroloVariable variable,
                                          std::shared_ptr<const Rows> sharedRows,
                                          GraphMetricQuery query,
                                          bool bypassCache)
{
    const auto baseFilters = scope->effectiveFilters();
    const auto baseRange = scope->graphEffectiveTimeRange();
    if (!variable.isComposite()) {
        // sharedRows is dereferenced here without a check, so it must not be null when a series
        // uses the base query.
        if (scope->usesBaseQuery(variable, baseFilters, baseRange))
            co_return sharedRowsOf(*sharedRows, variable, false);
        co_return co_await fetchLeafVariableData(scope, variable, query, bypassCache, false);
    }
    Rows rows;
    // Children are awaited one after another, which keeps the rows in child order. The reference
    // stays valid across each wait because it points into the coroutine's own copy of the series.
    for (const TavroloVariable &child : variable.children) {
        if (child.metric.isEmpty())
            continue;
        Rows childRows;
        if (scope->usesBaseQuery(child, baseFilters, baseRange))
            childRows = sharedRowsOf(*sharedRows, child, true);
        else
            childRows = co_await fetchLeafVariableData(scope, child, query, bypassCache, true);
        // Rows are appended, not merged by date: three rows of one child and two of the next give
        // five, even where dates coincide.
        rows.insert(rows.end(),
                    std::make_move_iterator(childRows.begin()),
                    std::make_move_iterator(childRows.end()));
    }
    co_return rows;
}

} // namespace tavrolo::graph
