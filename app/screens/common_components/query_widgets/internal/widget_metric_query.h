#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "runtime/service_registry.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace tavrolo::query_widgets::internal {

/// Answers a metric query; tests hand in a fake.
using WidgetMetricQuery =
    std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)>;

/// The given query, else the metric query engine over the registry (which must outlive it).
[[nodiscard]] WidgetMetricQuery withEngineQuery(WidgetMetricQuery query,
                                                runtime::ServiceRegistry &registry);

/// Logs a widget's failed fetch at error level: the error's text after the prefix, with its type.
void logFetchFailure(const QString &prefix, const std::exception_ptr &failure);

/// The time range of a widget's definition, kept so each fetch resolves it against the clock
/// of that moment: a relative range ("this month") follows the calendar after midnight, a
/// custom one gives the same dates every time.
class ScopeDates final
{
public:
    void remember(const widget_spec::TavroloTimeRange &range) { m_range = range; }

    /// The range resolved now, or fallback before any definition was remembered.
    [[nodiscard]] widget_spec::DateTimeRange
    resolve(const widget_spec::DateTimeRange &fallback) const;

private:
    std::optional<widget_spec::TavroloTimeRange> m_range;
};

} // namespace tavrolo::query_widgets::internal
