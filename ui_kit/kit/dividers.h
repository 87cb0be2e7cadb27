#pragma once

#include <QColor>
#include <Qt>

class QFrame;
class QWidget;

namespace tavrolo::kit {

/// A 1 px high line filled with the colour (its palette's window colour, painted by the widget).
[[nodiscard]] QWidget *makeFilledDivider(const QColor &color, QWidget *parent = nullptr);

/// The same line across the orientation: 1 px high when horizontal, 1 px wide when vertical.
[[nodiscard]] QWidget *
makeFilledDivider(const QColor &color, Qt::Orientation orientation, QWidget *parent = nullptr);

/// A 1 px high horizontal rule drawn in the colour by its style sheet, without a border.
[[nodiscard]] QFrame *makeStyledRule(const QColor &color, QWidget *parent = nullptr);

} // namespace tavrolo::kit
