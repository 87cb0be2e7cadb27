#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The text styles of the application theme and the two embedded text fonts.
[[nodiscard]] GallerySection *makeTypographySection();

/// The icon font's glyphs that the kit names.
[[nodiscard]] GallerySection *makeIconsSection();

/// The colour roles of the kit theme.
[[nodiscard]] GallerySection *makeColorsSection();

} // namespace tavrolo::gallery
