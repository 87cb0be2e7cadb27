#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "screens/common_components/graph/graph_run_scope.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::graph {

using GraphMetricQuery =
    std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)>;

/// One graph query: rows not combined by date, the filters only when there are any.
[[nodiscard]] metric_query::MetricQueryParameters
graphQueryParameters(QStringList metrics,
                     const widget_spec::DateTimeRange &dates,
                     const std::vector<widget_spec::TavroloFilter> &filters,
                     bool bypassCache);

/// The metrics of the query the series that use the graph's filters and range share (with
/// "tags" when the chart shows tags); empty when no series uses them.
[[nodiscard]] QStringList sharedQueryMetrics(const GraphRunScope &scope);

/// The raw rows of one top-level series: from the shared rows where the series (or a
/// composite's child) uses the graph's filters and range, else from a query of its own; a
/// composite's children are aliased under their keys and concatenated in order.
[[nodiscard]] QCoro::Task<metric_query::Rows>
buildRawDataForVariable(std::shared_ptr<const GraphRunScope> scope,
                        widget_spec::TavroloVariable variable,
                        std::shared_ptr<const metric_query::Rows> sharedRows,
                        GraphMetricQuery query,
                        bool bypassCache);

} // namespace tavrolo::graph
