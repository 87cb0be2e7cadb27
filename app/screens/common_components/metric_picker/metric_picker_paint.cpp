/*
 * Supplies theme-dependent colours and paints the badge of metrics the system produces. The theme
 * is read on every call, so a repaint picks up the current one.
 */
#include "screens/common_components/metric_picker/metric_picker_paint.h"

#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/domain_color_mapping.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tavrolo::metric_picker {

QColor variableColor(const QString &variable)
{
    return QColor::fromRgba(
        kit_core::getColorForVariable(variable, kit::ThemeService::current().brightness()).argb);
}

QColor onSurfaceAt(double opacity)
{
    // The opacity replaces the colour's own alpha instead of scaling it, and has to lie between 0
    // and 1.
    QColor color = kit::ThemeService::current().app.scheme.onSurface;
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor primaryAt(double opacity)
{
    QColor color = kit::ThemeService::current().app.scheme.primary;
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

double paintProducedBadge(QPainter &painter, const QRectF &box)
{
    const kit::TextStyle style = kit::ThemeService::current().app.text.labelSmall.withSize(10);
    const QString text = QStringLiteral("Tavrolo");
    const QFontMetricsF metrics(style.font());
    // Only the left edge and the vertical centre of the box count; the width follows the text,
    // with 5 pixels on each side. Text 40 wide gives a pill of 50, which is also the returned
    // value.
    const QRectF pill(box.left(), box.center().y() - 8, metrics.horizontalAdvance(text) + 10, 16);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(primaryAt(0.15));
    // A radius of half the height makes the ends fully round.
    painter.drawRoundedRect(pill, 8, 8);
    painter.setFont(style.font());
    painter.setPen(primaryAt(1.0));
    painter.drawText(pill, Qt::AlignCenter, text);
    painter.restore();
    return pill.width();
}

} // namespace tavrolo::metric_picker
