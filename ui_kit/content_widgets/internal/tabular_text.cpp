/*
 * Makes fonts of a given or fitted size and draws single lines, either tabular from a baseline or
 * elided in a box. Tabular text is both measured and drawn by the kit's tabular functions, so use
 * the pair together.
 */
#include "ui_kit/content_widgets/internal/tabular_text.h"

#include "ui_kit/content_widgets/progress_layout.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/text_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tavrolo::content_widgets {

QFont sizedFont(double pixelSize, int weight)
{
    return kit::TextStyle{.pixelSize = std::max(1.0, pixelSize), .weight = weight}.font();
}

double tabularWidth(const QFont &font, const QString &text)
{
    return kit::tabularTextWidth(QFontMetricsF(font), text);
}

QFont fittedFont(const QFont &font, const QString &text, double width, double height)
{
    const QFontMetricsF metrics(font);
    const double size =
        fittedFontSize(font.pixelSize(), tabularWidth(font, text), metrics.height(), width, height);
    QFont fitted = font;
    // The fraction is cut off, not rounded, so the font does not exceed the fitted size: 11.8
    // becomes 11. At least 1 px is kept, as Qt refuses 0.
    fitted.setPixelSize(std::max(1, static_cast<int>(size)));
    return fitted;
}

void paintTabular(QPainter &painter,
                  const QFont &font,
                  const QColor &color,
                  QPointF baselineStart,
                  const QString &text)
{
    // The font and pen stay set on the painter afterwards.
    painter.setFont(font);
    painter.setPen(color);
    kit::drawTabularText(painter, baselineStart, text);
}

void paintElided(QPainter &painter,
                 const QFont &font,
                 const QColor &color,
                 const QRectF &box,
                 Qt::Alignment alignment,
                 const QString &text)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    // Vertical centring is added here, so callers choose just the horizontal side.
    painter.drawText(box,
                     static_cast<int>(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, box.width()));
}

} // namespace tavrolo::content_widgets
