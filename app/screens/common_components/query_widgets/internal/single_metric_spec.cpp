/*
 * Reads and replaces the metric of a widget definition that shows just one, treating a definition
 * with another kind of data as an empty metrics query.
 */
#include "screens/common_components/query_widgets/internal/single_metric_spec.h"

namespace tavrolo::query_widgets::internal {

widget_spec::MetricsQueryData metricsQueryDataOf(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    if (const auto *data = spec.data().as<widget_spec::MetricsQueryData>())
        return *data;
    return {};
}

QString firstMetricVariable(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const auto *data = spec.data().as<widget_spec::MetricsQueryData>();
    if (!data || data->metrics.empty())
        return {};
    return data->metrics.front().metric;
}

widget_spec::TavroloWidgetSpecV2 withSingleMetric(const widget_spec::TavroloWidgetSpecV2 &spec,
                                                  const QString &key,
                                                  const QString &variable,
                                                  widget_spec::CalculationType type)
{
    // Starting from the present query keeps its other fields, such as its own filters; only the
    // metric list is replaced. A definition with other data becomes a metrics query here.
    widget_spec::MetricsQueryData data = metricsQueryDataOf(spec);
    data.metrics = {widget_spec::QueryMetric{
        .key = key, .metric = variable, .name = variable, .calculationType = type, .filters = {}}};
    return spec.copyWith({.data = std::move(data)});
}

} // namespace tavrolo::query_widgets::internal
