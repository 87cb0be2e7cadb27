#pragma once

#include "ui_kit/chart_core/chart_canvas_data.h"

namespace tavrolo::gallery {

class GallerySection;

enum class ChartSample { LineWithGap, DashedLine, StackedRods, CrossingFill, StepLine };

/// The data of a sample chart, with its titles measured in the axis label font.
[[nodiscard]] chart_core::ChartCanvasData chartSampleData(ChartSample sample);

/// The chart canvas: a line with a gap, a dashed line, stacked rods, a fill that switches
/// colour where its lines cross and a step line.
[[nodiscard]] GallerySection *makeChartsSection();

} // namespace tavrolo::gallery
