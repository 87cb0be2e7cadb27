#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The markdown widget with formulas and a table, its fallbacks, the note widget and formulas
/// in text and display style.
[[nodiscard]] GallerySection *makeMarkdownSection();

} // namespace tavrolo::gallery
