#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The basic calendar's month grid and the progress calendar's month and year.
[[nodiscard]] GallerySection *makeCalendarViewsSection();

} // namespace tavrolo::gallery
