#pragma once

// The chart widgets and the hover controller, for headers that hold them by pointer or
// reference only.

namespace tavrolo::chart_core {
class ChartHoverController;
}

namespace tavrolo::charts {
class ChartCanvas;
class ChartPillValueLabel;
class ChartTrackballOverlay;
} // namespace tavrolo::charts
