#pragma once

#include <QColor>

namespace tavrolo::kit {

/// How far two colours stand apart, as WCAG counts it: 1 (the same) to 21 (black on white).
/// Alpha is not counted.
[[nodiscard]] double contrastRatio(const QColor &a, const QColor &b);

/// The colour moved toward black or white (whichever stands further from the background) just
/// far enough to reach `minimum` against the background; a colour that already does comes back
/// untouched. Hue is kept as far as the move allows.
[[nodiscard]] QColor readableOn(const QColor &color, const QColor &background, double minimum);

/// The colour `amount` (0..1) of the way from `from` to `to`, as one colour painted over the
/// other at that opacity; the alpha of `from` is kept.
[[nodiscard]] QColor blendColors(const QColor &from, const QColor &to, double amount);

/// The contrast of text a user reads (4.5:1) and of marks and lines one must see (3:1).
inline constexpr double textContrast = 4.5;
inline constexpr double markContrast = 3.0;
/// What a text's pen is given: its smoothed strokes land a little under the pen's own contrast
/// and must still reach textContrast.
inline constexpr double textPenContrast = textContrast + 0.3;

} // namespace tavrolo::kit
