/*
 * Supplies what widget controllers need around a fetch: the query to run, the log entry for a
 * failure and the dates of a remembered range.
 */
#include "screens/common_components/query_widgets/internal/widget_metric_query.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::query_widgets::internal {

WidgetMetricQuery withEngineQuery(WidgetMetricQuery query, runtime::ServiceRegistry &registry)
{
    // An empty std::function tests false, so only a caller that gave no query gets the engine.
    if (query)
        return query;
    return [registry = &registry](metric_query::MetricQueryParameters parameters) {
        return metric_query_engine::tavroloMetricQueryTakingTurns(std::move(parameters), *registry);
    };
}

void logFetchFailure(const QString &prefix, const std::exception_ptr &failure)
{
    const runtime::ErrorDescription description = runtime::describeError(failure);
    logging::getLogger().error(prefix + description.message,
                               description.type + QStringLiteral(": ") + description.message);
}

widget_spec::DateTimeRange ScopeDates::resolve(const widget_spec::DateTimeRange &fallback) const
{
    if (!m_range)
        return fallback;
    // The filters are left empty because only the dates of the scope are used.
    return widget_controllers::WidgetQueryScope{{}, *m_range}.toDateTimeRange();
}

} // namespace tavrolo::query_widgets::internal
