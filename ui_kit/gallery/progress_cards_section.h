#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The progress bar and gauge, the single value, and the recent training and sleep cards.
[[nodiscard]] GallerySection *makeProgressCardsSection();

} // namespace tavrolo::gallery
