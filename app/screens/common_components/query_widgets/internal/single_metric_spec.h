#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

namespace tavrolo::query_widgets::internal {

/// The definition's metrics query, or an empty one (no metrics, no filters, no gap filling, no
/// tags) when it holds another kind of data.
[[nodiscard]] widget_spec::MetricsQueryData
metricsQueryDataOf(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The first metric's variable of a metrics query; empty otherwise.
[[nodiscard]] QString firstMetricVariable(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The definition whose metrics query holds exactly one metric under key: the variable as its
/// metric and name, the calculation type and no filters. Other metrics are dropped.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
withSingleMetric(const widget_spec::TavroloWidgetSpecV2 &spec,
                 const QString &key,
                 const QString &variable,
                 widget_spec::CalculationType type);

} // namespace tavrolo::query_widgets::internal
