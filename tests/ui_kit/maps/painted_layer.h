#pragma once

#include "ui_kit/maps/map_camera.h"
#include "ui_kit/maps/polyline_layer.h"

#include <QImage>
#include <QPainter>
#include <QSize>

namespace tavrolo::maps {

/// The layer as it paints a white viewport of the size under the camera.
inline QImage paintedLayer(const PolylineLayer &layer, const MapCamera &camera, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    layer.paint(painter, camera, size);
    return image;
}

} // namespace tavrolo::maps
