#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSizeF>

#include <functional>

class QPainter;

namespace tavrolo::clock_graph::internal {

/// What a painted face depends on besides its own drawing: the canvas, the device pixels per
/// logical one, where the canvas starts within a device pixel, and a value of the caller's
/// (format and colour).
struct DialFaceKey
{
    QSizeF canvas;
    double scale = 1.0;
    QPointF pixelOffset;
    int variant = 0;
    QRgb color = 0;

    bool operator==(const DialFaceKey &) const = default;
};

/// Draws what `paint` draws on a canvas, from an image kept for the last few keys: a clock face
/// of a hundred antialiased ticks and a dozen numbers costs a single image draw once made. A
/// painter that rotates or shears gets `paint` directly.
void drawCachedFace(QPainter &painter,
                    QSizeF canvas,
                    int variant,
                    QRgb color,
                    const std::function<void(QPainter &)> &paint);

} // namespace tavrolo::clock_graph::internal
