#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

namespace tavrolo::testing {

/// A pale street-map-like tile as PNG bytes, for fake tile servers: a fill with a grid of roads.
inline QByteArray streetTilePng()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 6));
    for (int at = 32; at < 256; at += 64) {
        painter.drawLine(at, 0, at, 256);
        painter.drawLine(0, at, 256, at);
    }
    painter.setPen(QPen(QColor(0xD0, 0xCC, 0xC4), 1));
    painter.drawRect(0, 0, 255, 255);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace tavrolo::testing
