/*
 * Draws an icon as one character of the icon font and leaves the painter's font and pen as it
 * found them.
 */
#include "ui_kit/kit/icon_painter.h"

#include "ui_kit/kit/kit_fonts.h"

#include <QPainter>

#include <cmath>

namespace tavrolo::kit {

void paintIcon(QPainter &painter, Icon icon, const QRectF &box, double size, const QColor &color)
{
    if (icon.isNull())
        return;
    painter.save();
    // The font takes whole pixels, so a size of 17.6 is drawn at 18.
    painter.setFont(iconFont(static_cast<int>(std::lround(size))));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, icon.text());
    painter.restore();
}

} // namespace tavrolo::kit
