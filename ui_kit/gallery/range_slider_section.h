#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The two-thumb range slider: full, narrowed, with its ends close together and without labels.
[[nodiscard]] GallerySection *makeRangeSliderSection();

} // namespace tavrolo::gallery
