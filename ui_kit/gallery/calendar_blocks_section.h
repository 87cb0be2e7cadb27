#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The calendar's session markers, tag chips, metric displays and a planned session's card.
[[nodiscard]] GallerySection *makeCalendarBlocksSection();

} // namespace tavrolo::gallery
