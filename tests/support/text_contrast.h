#pragma once

#include <QRect>
#include <QStringList>

class QImage;
class QWidget;

namespace tavrolo::testing {

/// The strongest contrast ratio (1 to 21, as WCAG counts it) in the box of the picture against
/// the box's most common colour, its background: how far the text in it stands out.
[[nodiscard]] double textContrast(const QImage &image, const QRect &box);

/// The labels below `root` whose text hardly stands out from what is behind it in its window's
/// picture (a contrast ratio under `minimum`, as light grey on light grey), with their ratio.
/// Only the part of a label that is on screen counts; a box of one colour holds no text to
/// read (the label is covered or faded out) and is left out.
[[nodiscard]] QStringList lowContrastLabels(QWidget *root, double minimum = 2.0);

} // namespace tavrolo::testing
