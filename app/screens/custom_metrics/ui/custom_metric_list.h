#pragma once

#include "features/custom_metrics/custom_metric.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::custom_metrics_ui {

using MetricAction = std::function<void(const custom_metrics::CustomMetric &)>;

struct CustomMetricListOptions
{
    std::vector<custom_metrics::CustomMetric> metrics{};
    MetricAction onEdit{};
    MetricAction onDelete{};
    MetricAction onAddValue{};
    MetricAction onShowValues{};
};

/// One dense row per metric: its name, what it is made of, the value buttons of a manual input
/// metric and a delete button that asks first. A tap on the row edits it.
class CustomMetricList final : public QWidget
{
    Q_OBJECT

public:
    explicit CustomMetricList(CustomMetricListOptions options, QWidget *parent = nullptr);

    /// Asks "Delete Custom Metric"; calls onDelete only when confirmed.
    QCoro::Task<void> confirmDelete(custom_metrics::CustomMetric metric);

private:
    CustomMetricListOptions m_options;
};

/// "From script", the expression in double quotes, or "Manual input (<value type>)".
[[nodiscard]] QString customMetricSubtitle(const custom_metrics::CustomMetric &metric);

} // namespace tavrolo::custom_metrics_ui
