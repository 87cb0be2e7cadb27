#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The dashboard's content widgets: the data table with route sketches, tags and markers, the
/// workout template card (collapsed and expanded) and tiles, the structure strip and trail
/// sketches.
[[nodiscard]] GallerySection *makeContentWidgetsSection();

} // namespace tavrolo::gallery
