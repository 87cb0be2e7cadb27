/*
 * Picks the file and tint for a variant and brightness, and renders a picture into an image.
 * renderSvg fits the picture's view box with containRect, draws it and then recolours what was
 * painted if it has a tint.
 */
#include "ui_kit/kit/loading/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tavrolo::kit {

QString svgAssetPath(TavroloSvgVariant variant, Brightness brightness)
{
    const bool light = brightness == Brightness::Light;
    // Sleep has one file for both themes, so its case keeps this starting value.
    const char *name = "tavrolo_icon_sleep.svg";
    switch (variant) {
    case TavroloSvgVariant::Bike:
        name = light ? "tavrolo_bike_black.svg" : "tavrolo_bike.svg";
        break;
    case TavroloSvgVariant::Sleep:
        break;
    case TavroloSvgVariant::AiAssistant:
        name = light ? "ai_assistant.svg" : "ai_assistant_white.svg";
        break;
    case TavroloSvgVariant::Shoe:
        name = light ? "tavrolo_shoe_black.svg" : "tavrolo_shoe.svg";
        break;
    }
    return QStringLiteral(":/tavrolo/kit/icons/") + QLatin1String(name);
}

std::optional<QColor> svgTint(TavroloSvgVariant variant, Brightness brightness)
{
    if (variant != TavroloSvgVariant::AiAssistant)
        return std::nullopt;
    return QColor::fromRgba(brightness == Brightness::Light ? 0xFFC2185B : 0xFFFECACA);
}

QRectF containRect(QSizeF aspect, const QRectF &area)
{
    // An empty aspect has no ratio to keep, so the whole area is used.
    if (aspect.isEmpty())
        return area;
    // An aspect of 200 by 100 in an area of 120 by 120 becomes 120 by 60, placed 30 down.
    const QSizeF fitted = aspect.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted};
}

QImage
renderSvg(QSvgRenderer &renderer, QSize size, qreal pixelRatio, const std::optional<QColor> &tint)
{
    // The buffer counts device pixels while painting uses logical ones: size 120 at ratio 2 is 240
    // pixels wide.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    // A fresh QImage holds undefined pixels, and the tint relies on unpainted ones having alpha 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, containRect(renderer.viewBoxF().size(), QRectF(QPointF(), size)));
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(), size), *tint);
    }
    return image;
}

} // namespace tavrolo::kit
