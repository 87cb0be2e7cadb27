#pragma once

#include "ui_kit/chart_core/chart_canvas_types.h"
#include "ui_kit/charts/charts_fwd.h"

#include <functional>
#include <vector>

namespace tavrolo::training_charts {

/// Lets the canvas's touches move the hover over `lines`; a touch that hits a spot reports
/// the first touched spot's x and y.
void reportTouchedSpots(charts::ChartCanvas &canvas,
                        chart_core::ChartHoverController *hover,
                        std::vector<chart_core::ChartLineSeries> lines,
                        std::function<void(double x, double y)> report);

} // namespace tavrolo::training_charts
