#pragma once

#include "core/widget_spec/chart_series.h"
#include "core/widget_spec/query_metric.h"
#include "core/widget_spec/tavrolo_variable.h"

#include <QHash>
#include <QString>

#include <vector>

namespace tavrolo::chart_core {

/// Query metrics of a chart widget by their key.
using QueryMetricsByKey = QHash<QString, widget_spec::QueryMetric>;

/// The query series of all series in order (a composite series' children, else the series
/// itself); of several with one key the first is kept.
[[nodiscard]] std::vector<widget_spec::TavroloVariable>
queryVariablesFromTavroloVariables(const std::vector<widget_spec::TavroloVariable> &series);

/// One query metric per kept query series (see queryVariablesFromTavroloVariables); its name is
/// the series' name, or its metric when the name is empty.
[[nodiscard]] std::vector<widget_spec::QueryMetric>
queryMetricsFromTavroloVariables(const std::vector<widget_spec::TavroloVariable> &series);

/// One chart series per series, duplicates kept.
[[nodiscard]] std::vector<widget_spec::ChartSeries>
chartSeriesFromTavroloVariables(const std::vector<widget_spec::TavroloVariable> &series);

/// The series a chart series and the query metric of its key describe; without that metric
/// the metric and name are empty and the calculation is sum. A chart series that shows labels
/// with the label mode off gets the mode all.
[[nodiscard]] widget_spec::TavroloVariable
tavroloVariableFromChartSeries(const QueryMetricsByKey &metricsByKey,
                               const widget_spec::ChartSeries &chartSeries);

/// A child line series of a composite series, from its chart entry and its query metric.
[[nodiscard]] widget_spec::TavroloVariable
tavroloChildVariableFromPresentation(const widget_spec::ChartSeriesChild &child,
                                     const QueryMetricsByKey &metricsByKey);

} // namespace tavrolo::chart_core
