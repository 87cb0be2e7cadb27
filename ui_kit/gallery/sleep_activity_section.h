#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// A night's hypnogram and sample lines and a day's activity classes, hovered.
[[nodiscard]] GallerySection *makeSleepActivityChartsSection();

} // namespace tavrolo::gallery
