#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// A button that shows a toast, the product pictures, the loading indicators (stopped at a
/// fixed frame, so that screenshots compare) and the display blocks.
[[nodiscard]] GallerySection *makeNoticesSection();

} // namespace tavrolo::gallery
