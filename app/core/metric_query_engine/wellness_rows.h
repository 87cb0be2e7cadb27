#pragma once

#include "core/metric_query_engine/metric_domain_source.h"

namespace tavrolo::metric_query_engine {

/// One row per readiness score of the range: "date" (the day at local midnight) and one key
/// per requested wellness variable. A failure is logged and the rows made so far are kept;
/// without a source there are no rows.
QCoro::Task<std::vector<FetchedItem>>
queryWellnessMetrics(ReadinessSource *source, QStringList variables, DateRange range);

} // namespace tavrolo::metric_query_engine
