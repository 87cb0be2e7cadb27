/*
 * Projects degrees of latitude and longitude into a square Web Mercator image and back. Forward,
 * latitude passes through mercatorY and is scaled by worldSize; tileAt then cuts that pixel into
 * tile numbers. A round trip needs the same zoom both ways.
 */
#include "ui_kit/maps/web_mercator.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrolo::maps {

namespace {

constexpr double degreesToRadians = std::numbers::pi / 180.0;

} // namespace

std::size_t qHash(const GeoPoint &point, std::size_t seed)
{
    return ::qHashMulti(seed, point.latitude, point.longitude);
}

std::size_t qHash(const TileId &tile, std::size_t seed)
{
    return ::qHashMulti(seed, tile.z, tile.x, tile.y);
}

double clampLatitude(double latitude)
{
    return std::clamp(latitude, -maxMercatorLatitude, maxMercatorLatitude);
}

double mercatorY(double latitude)
{
    // Clamping first keeps the logarithm from diverging towards the poles.
    return std::log(
        std::tan(clampLatitude(latitude) * degreesToRadians / 2 + std::numbers::pi / 4));
}

double worldSize(double zoom)
{
    return tileSize * std::exp2(zoom);
}

QPointF toWorldPixel(const GeoPoint &point, double zoom)
{
    const double size = worldSize(zoom);
    // Longitude is neither wrapped nor clamped: 190 lands right of the image.
    const double x = (point.longitude + 180.0) / 360.0 * size;
    // Subtracting from 1 flips the axis, since rows grow southwards; at zoom 0 the equator gives
    // 128.
    const double y = (1.0 - mercatorY(point.latitude) / std::numbers::pi) / 2.0 * size;
    return {x, y};
}

GeoPoint fromWorldPixel(QPointF pixel, double zoom)
{
    const double size = worldSize(zoom);
    const double longitude = pixel.x() / size * 360.0 - 180.0;
    const double mercator = (1.0 - 2.0 * pixel.y() / size) * std::numbers::pi;
    const double latitude =
        (2.0 * std::atan(std::exp(mercator)) - std::numbers::pi / 2) / degreesToRadians;
    return {latitude, longitude};
}

TileId tileAt(const GeoPoint &point, int zoom)
{
    const QPointF pixel = toWorldPixel(point, zoom);
    // Longitude 180 at zoom 2 gives column 4, clamped to 3. The shift needs zoom from 0 to 30.
    const int last = (1 << zoom) - 1;
    return {zoom,
            std::clamp(static_cast<int>(std::floor(pixel.x() / tileSize)), 0, last),
            std::clamp(static_cast<int>(std::floor(pixel.y() / tileSize)), 0, last)};
}

} // namespace tavrolo::maps
