#pragma once

namespace tavrolo::lanes {
class LaneDashboardView;
}

namespace tavrolo::gallery {

class GallerySection;

/// A three-lane dashboard with sample cards: a chart, two paired half cards and an empty lane
/// with an empty section; in edit mode when asked.
[[nodiscard]] lanes::LaneDashboardView *makeLaneDashboardSample(bool isEditing);

/// The lane dashboard stacked in a narrow view, in edit mode and outside it.
[[nodiscard]] GallerySection *makeLanesSection();

} // namespace tavrolo::gallery
