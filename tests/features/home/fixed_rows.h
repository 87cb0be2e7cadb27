#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavrolo::home::testing {

inline QCoro::Task<metric_query::Rows> answerWith(metric_query::Rows rows)
{
    co_return rows;
}

/// A widget controller's query that answers every call with rows.
inline std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)>
answering(metric_query::Rows rows)
{
    return [rows](metric_query::MetricQueryParameters) { return answerWith(rows); };
}

} // namespace tavrolo::home::testing
