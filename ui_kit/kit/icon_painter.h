#pragma once

#include "ui_kit/kit/icons.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace tavrolo::kit {

/// Draws the glyph `size` logical pixels high, centred in the box.
void paintIcon(QPainter &painter, Icon icon, const QRectF &box, double size, const QColor &color);

} // namespace tavrolo::kit
