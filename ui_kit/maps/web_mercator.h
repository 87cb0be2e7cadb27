#pragma once

#include "ui_kit/maps/geo_point.h"

#include <QPointF>

namespace tavrolo::maps {

/// Pixels along one side of a tile.
inline constexpr double tileSize = 256.0;
/// Latitudes beyond this count as this: the square Web Mercator world ends there.
inline constexpr double maxMercatorLatitude = 85.0;

struct TileId
{
    int z = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TileId &) const = default;
};

std::size_t qHash(const TileId &tile, std::size_t seed = 0);

[[nodiscard]] double clampLatitude(double latitude);

/// ln(tan(φ/2 + π/4)) of the clamped latitude.
[[nodiscard]] double mercatorY(double latitude);

/// Pixels of the whole world at a fractional zoom: 256 · 2^zoom.
[[nodiscard]] double worldSize(double zoom);

/// The point's position in the world image at the zoom, origin top left.
[[nodiscard]] QPointF toWorldPixel(const GeoPoint &point, double zoom);

[[nodiscard]] GeoPoint fromWorldPixel(QPointF pixel, double zoom);

/// The tile at the integer zoom holding the point.
[[nodiscard]] TileId tileAt(const GeoPoint &point, int zoom);

} // namespace tavrolo::maps
