#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace tavrolo::metric_picker {

/// The colour of a variable's domain in the current theme.
[[nodiscard]] QColor variableColor(const QString &variable);
/// The theme's on-surface colour at an opacity.
[[nodiscard]] QColor onSurfaceAt(double opacity);
[[nodiscard]] QColor primaryAt(double opacity);

/// The compact badge of a metric the system computes itself, left-aligned in the box, vertically
/// centred; returns its width.
double paintProducedBadge(QPainter &painter, const QRectF &box);

} // namespace tavrolo::metric_picker
