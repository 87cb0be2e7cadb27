#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query_engine/metric_domain_source.h"
#include "runtime/service_registry.h"

#include <qcoro/qcorotask.h>

#include <cstddef>

namespace tavrolo::metric_query_engine {

using metric_query::MetricQueryParameters;

/// At most this many sample rows are expanded for one query: years of per-second samples
/// would otherwise exhaust memory. Larger requests fail with a MetricQueryError.
inline constexpr std::size_t maxExpandedSampleRows = 1'000'000;

/// The rows of the metric variables over the range: from the registered MetricQueryCache when
/// an equal query was answered recently, else computed (and then stored). The registry holds
/// the domain sources, the cache and the other services the query uses; it must outlive the
/// query. Callers own the rows. Throws MetricQueryError (or the range query's own error) when
/// the query fails.
QCoro::Task<Rows> tavroloMetricQuery(MetricQueryParameters parameters,
                                     runtime::ServiceRegistry &registry);

/// tavroloMetricQuery for a dashboard widget: with a runtime::TurnQueue registered the rows are
/// handed out on a turn of the window's loop of their own, so that widgets whose reads end
/// together build from them over as many passes.
QCoro::Task<Rows> tavroloMetricQueryTakingTurns(MetricQueryParameters parameters,
                                                runtime::ServiceRegistry &registry);

/// The uncached work: one range query per domain the variables name, run concurrently, then
/// post-processing, custom metric evaluation and the limit.
QCoro::Task<Rows> executeTavroloMetricQuery(MetricQueryParameters parameters,
                                            runtime::ServiceRegistry &registry);

} // namespace tavrolo::metric_query_engine
