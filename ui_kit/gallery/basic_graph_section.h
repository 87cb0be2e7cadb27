#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The configurable chart: daily bars and a line on the right-hand axis sharing slots, with a
/// trend and labelled extremes, and both empty states.
[[nodiscard]] GallerySection *makeBasicGraphSection();

} // namespace tavrolo::gallery
