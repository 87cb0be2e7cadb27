#include "screens/common_components/query_widgets/internal/table_metric_picker.h"

#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"

namespace tavrolo::query_widgets::internal {

QWidget *makeTableMetricPicker(metric_picker::MetricDropdownOptions options, QWidget *parent)
{
    // The recents and the provider come from the registry.
    return new metric_picker::QuerableMetricsDropdown2(
        std::move(options), nullptr, nullptr, parent);
}

} // namespace tavrolo::query_widgets::internal
