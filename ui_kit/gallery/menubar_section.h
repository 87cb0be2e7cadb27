#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// A menubar whose menus carry check marks, a submenu, a divider and a disabled entry, and
/// on/off switches.
[[nodiscard]] GallerySection *makeMenubarSection();

} // namespace tavrolo::gallery
