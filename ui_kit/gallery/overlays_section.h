#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// Buttons that open a confirm dialog and a context menu (a bottom sheet in a phone-wide
/// window) in the gallery's window.
[[nodiscard]] GallerySection *makeOverlaysSection();

} // namespace tavrolo::gallery
