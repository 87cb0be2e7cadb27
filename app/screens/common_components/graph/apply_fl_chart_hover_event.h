#pragma once

#include "features/training/providers/chart_hover_bus.h"

#include <optional>

namespace tavrolo::graph {

/// Moves one chart's indicator to the event's position: the instant of a date-time event; for
/// an elapsed event the chart's start plus the offset, clamped into [start, end] when the chart
/// has an end. Events of another axis kind, an x of the wrong kind or an elapsed event for a
/// chart without a start move nothing.
void applyChartHoverEvent(training_providers::ChartHoverController &controller,
                          const training_providers::ChartHoverEvent &event,
                          const std::optional<common::DateTime> &startTime,
                          const std::optional<common::DateTime> &endTime);

} // namespace tavrolo::graph
