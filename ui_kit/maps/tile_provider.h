#pragma once

#include "ui_kit/maps/web_mercator.h"

#include <QImage>
#include <QObject>

namespace tavrolo::maps {

/// Where a map gets its tiles. A request is answered by tileReady (at once when the tile is at
/// hand), or by tileFailed; cancel drops a request that is no longer needed.
class TileProvider : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void request(const TileId &tile) = 0;
    virtual void cancel(const TileId &tile) = 0;

signals:
    void tileReady(const tavrolo::maps::TileId &tile, const QImage &image);
    void tileFailed(const tavrolo::maps::TileId &tile);
};

} // namespace tavrolo::maps
