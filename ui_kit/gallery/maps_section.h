#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The session map over generated tiles (no network): three routes with one selected, and the
/// map without routes.
[[nodiscard]] GallerySection *makeMapsSection();

} // namespace tavrolo::gallery
