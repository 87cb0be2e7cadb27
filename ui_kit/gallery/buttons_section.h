#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// Every button of the kit: enabled, without a press action, with icons, full width.
[[nodiscard]] GallerySection *makeButtonsSection();

} // namespace tavrolo::gallery
