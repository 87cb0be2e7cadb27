#pragma once

class QWidget;

namespace tavrolo::charts {
class MultiTypeGraphWidget;
}

namespace tavrolo::gallery {

class GallerySection;

/// The configured chart's frame at each density (title, one-line and rich legends, the bare
/// chart), the legends and their glyphs on their own, and the empty state.
[[nodiscard]] GallerySection *makeChartFrameSection();

/// A dashboard's chart: a month of riding and resting heart rate with its title, axes and
/// rich legend, at the size it is given.
[[nodiscard]] charts::MultiTypeGraphWidget *makeDashboardChartSample();

} // namespace tavrolo::gallery
