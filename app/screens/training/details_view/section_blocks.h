#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

// Small building blocks the page's sections share: headings, tinted panels, coloured text.
namespace tavrolo::training_details_view {

// Each block is made under `parent`, the widget it is shown in: moved there later, a built
// block and its whole subtree are styled again.

/// An upper-case section heading in the page's title style.
[[nodiscard]] QLabel *sectionHeading(const QString &text, QWidget *parent = nullptr);

/// A label in `color` at `opacity`, `pixelSize` high, bold when `bold`.
[[nodiscard]] QLabel *tintedLabel(const QString &text,
                                  const QColor &color,
                                  double opacity,
                                  int pixelSize,
                                  bool bold,
                                  QWidget *parent = nullptr);

/// A rounded panel: `tint` at `fillOpacity`, a 1 px border of it at `borderOpacity`.
[[nodiscard]] QFrame *tintedPanel(const QColor &tint,
                                  double fillOpacity,
                                  double borderOpacity,
                                  int radius,
                                  QWidget *parent = nullptr);

/// The thin grey line that closes a block of the page.
[[nodiscard]] QFrame *sectionDivider(QWidget *parent = nullptr);

/// The kit's animated bike, 120 wide, centred in a 24-px margin.
[[nodiscard]] QWidget *loadingBike(QWidget *parent = nullptr);

} // namespace tavrolo::training_details_view
