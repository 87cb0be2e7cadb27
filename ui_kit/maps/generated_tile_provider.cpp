/*
 * Answers each tile request at once with a freshly painted image. request emits tileReady before
 * it returns, so a directly connected slot runs inside the call.
 */
#include "ui_kit/maps/generated_tile_provider.h"

#include <QPainter>

namespace tavrolo::maps {

void GeneratedTileProvider::request(const TileId &tile)
{
    // Counted before the signal, so a slot reading requestCount sees this request included.
    ++m_requests;
    emit tileReady(tile, draw(tile));
}

QImage GeneratedTileProvider::draw(const TileId &tile)
{
    const int side = static_cast<int>(tileSize);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Alternate two land tones so tile edges show.
    image.fill((tile.x + tile.y) % 2 == 0 ? QColor(0xF2, 0xEF, 0xE9) : QColor(0xEA, 0xE6, 0xDC));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0xAA, 0xD3, 0xDF), 6));
    painter.drawLine(0, side / 3, side, side / 2);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 4));
    painter.drawLine(side / 4, 0, side / 2, side);
    painter.setPen(QColor(0x99, 0x99, 0x99));
    // A one-pixel outline reaches one pixel past the rectangle's size, so side - 1 keeps the right
    // and bottom edges inside the image.
    painter.drawRect(0, 0, side - 1, side - 1);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(QRect(0, 0, side, side),
                     Qt::AlignCenter,
                     QStringLiteral("%1/%2/%3").arg(tile.z).arg(tile.x).arg(tile.y));
    return image;
}

} // namespace tavrolo::maps
