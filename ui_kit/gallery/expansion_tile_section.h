#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// Expansion tiles: one open over its rows, one closed.
[[nodiscard]] GallerySection *makeExpansionTileSection();

} // namespace tavrolo::gallery
