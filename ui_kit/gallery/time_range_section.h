#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The time range picker over a fixed custom range, with buttons that open its calendar
/// popover, its quick ranges (a sheet in a phone-wide window) and the single-date picker.
[[nodiscard]] GallerySection *makeTimeRangeSection();

} // namespace tavrolo::gallery
