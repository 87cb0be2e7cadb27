#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The dashboard card frame (hovered desktop card, edit mode with the actions button that opens
/// the common menu), the error panel and the empty dashboard with and without lanes.
[[nodiscard]] GallerySection *makeDashboardCardsSection();

} // namespace tavrolo::gallery
