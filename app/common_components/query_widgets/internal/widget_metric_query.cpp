/*
 * Fills in what a widget leaves open for its metric query: the engine's own query when none is
 * given, and fallback dates when no range is set.
 */
#include "common_components/query_widgets/internal/widget_metric_query.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"

namespace tavrolo::query_widgets::internal {

WidgetMetricQuery withEngineQuery(WidgetMetricQuery query, runtime::ServiceRegistry &registry)
{
    if (query)
        return query;
    // The returned query keeps the registry's address, so the registry must outlive it.
    return [registry = &registry](metric_query::MetricQueryParameters parameters) {
        return metric_query_engine::tavroloMetricQueryTakingTurns(std::move(parameters), *registry);
    };
}

widget_spec::DateTimeRange ScopeDates::resolve(const widget_spec::DateTimeRange &fallback) const
{
    if (!m_range)
        return fallback;
    return widget_controllers::WidgetQueryScope{{}, *m_range}.toDateTimeRange();
}

} // namespace tavrolo::query_widgets::internal
