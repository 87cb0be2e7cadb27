/*
 * Stores a new list before emitting changed(), so slots read the new one; a mere reordering counts
 * as a difference.
 */
#include "core/metric_query_engine/custom_metrics_notifier.h"

namespace tavrolo::metric_query_engine {

void CustomMetricsNotifier::setCustomMetrics(std::vector<CustomMetricDefinition> metrics)
{
    if (metrics == m_customMetrics)
        return;
    m_customMetrics = std::move(metrics);
    emit changed();
}

} // namespace tavrolo::metric_query_engine
