#pragma once

namespace tavrolo::home_widget_add {

/// When the phone editor folds its live preview into a one-line bar and opens it again.
namespace preview_fold {

inline constexpr double foldOffset = 48.0;  ///< scrolled further: fold
inline constexpr double unfoldOffset = 8.0; ///< back within this of the top: unfold
inline constexpr double barHeight = 52.0;   ///< the folded bar
inline constexpr double minSpareScroll = 8.0;
inline constexpr int animationMs = 220;
inline constexpr double fullPreviewHeightRatio = 0.72;
inline constexpr double previewPadding =
    32.0; ///< the preview is built this much lower than its box

/// The collapsed flag after the content scrolled to `offset` of `range` (both from the minimum
/// extent). Folding needs the content to still scroll more than 8 px once the preview shrank to
/// its bar, so short content never folds; offsets in (8, 48] change nothing.
[[nodiscard]] bool
collapsedAfterScroll(bool collapsed, double offset, double range, double previewHeight);

/// The preview shows as the bar while the on-screen keyboard is up or the flag is set.
[[nodiscard]] constexpr bool showsFolded(bool collapsed, int keyboardInset)
{
    return collapsed || keyboardInset > 0;
}

} // namespace preview_fold

} // namespace tavrolo::home_widget_add
