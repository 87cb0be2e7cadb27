#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The clock graph: density bands, phase arcs and clusters on the dial, and the strip.
[[nodiscard]] GallerySection *makeClockGraphSection();

} // namespace tavrolo::gallery
