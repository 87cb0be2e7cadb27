#pragma once

#include "core/widget_spec/model_read_error.h"
#include "ui_kit/chart_core/correlation_display.h"

#include <optional>

namespace tavrolo::graph {

/// What the chart's correlation card gets from a graph controller's correlation data: nothing
/// while the data are empty, else the matrix, the selected metrics, the colours and the names,
/// each empty when absent. The mode and the data points stay with the controller.
[[nodiscard]] std::optional<chart_core::CorrelationDisplayData>
graphCorrelationInput(const widget_spec::Json &correlationData);

} // namespace tavrolo::graph
