#pragma once

#include "screens/common_components/metric_picker/metric_dropdown_controller.h"

class QWidget;

namespace tavrolo::query_widgets::internal {

/// The application's metric picker with the registered recents and availability (in-memory
/// recents where no preferences store is registered).
[[nodiscard]] QWidget *makeTableMetricPicker(metric_picker::MetricDropdownOptions options,
                                             QWidget *parent);

} // namespace tavrolo::query_widgets::internal
