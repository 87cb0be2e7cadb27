#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPen>
#include <QPointF>
#include <QString>

#include <span>

class QFontMetricsF;
class QImage;
class QPainter;

namespace tavrolo::kit {

/// The colour with its alpha set to the opacity, held within 0 to 1.
[[nodiscard]] QColor withOpacity(QColor color, double opacity);

/// The colour with its alpha multiplied by the factor (0 to 1).
[[nodiscard]] QColor withOpacityScaled(QColor color, double factor);

/// Gradient stops that keep a hard switch: Qt merges stops at one position, so a stop at the
/// position of the one before moves just behind it (stops run from 0 to 1 and stay ordered).
[[nodiscard]] QGradientStops hardGradientStops(std::span<const QColor> colors,
                                               std::span<const double> positions);

/// A pen whose dashes and gaps measure the given logical pixels, whatever its width (a QPen
/// counts them in pen widths).
[[nodiscard]] QPen
pixelDashPen(const QColor &color, double width, std::span<const double> dashPixels);

/// The width of a text whose digits sit in cells of equal width (the widest digit's advance),
/// so figures line up from row to row.
[[nodiscard]] double tabularTextWidth(const QFontMetricsF &metrics, const QString &text);

/// Blurs an alpha-only or a premultiplied ARGB image in place with a normal kernel of the given
/// sigma (in image pixels), three sigmas wide on each side; pixels beyond the edge count as
/// transparent. Soft shadows are drawn through it.
void gaussianBlur(QImage &image, double sigma);

/// Draws a text from its baseline start with every digit centred in an equal cell.
void drawTabularText(QPainter &painter, QPointF baselineStart, const QString &text);

} // namespace tavrolo::kit
