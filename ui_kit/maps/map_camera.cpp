/*
 * Converts between screen and geographic positions and derives new cameras for panning, zooming
 * and fitting, plus the list of tiles to draw. The functions share one model: world pixels at the
 * camera's zoom, with the camera's centre in the middle of the view. Cameras are values, so each
 * operation returns a changed copy and leaves its argument alone.
 */
#include "ui_kit/maps/map_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tavrolo::maps {

MapCamera MapCamera::zoomedBy(double step) const
{
    return atZoom(zoom + step);
}

MapCamera MapCamera::atZoom(double newZoom) const
{
    MapCamera moved = *this;
    moved.zoom = std::clamp(newZoom, minZoom, maxZoom);
    return moved;
}

QPointF geoToScreen(const MapCamera &camera, QSizeF view, const GeoPoint &point)
{
    // Both positions must be projected at the same zoom for the difference to be in screen pixels.
    // A point at the camera's centre gives zero offset and lands mid-view.
    const QPointF offset =
        toWorldPixel(point, camera.zoom) - toWorldPixel(camera.center, camera.zoom);
    return offset + QPointF(view.width() / 2, view.height() / 2);
}

GeoPoint screenToGeo(const MapCamera &camera, QSizeF view, QPointF screen)
{
    const QPointF world = toWorldPixel(camera.center, camera.zoom) + screen
                          - QPointF(view.width() / 2, view.height() / 2);
    return fromWorldPixel(world, camera.zoom);
}

MapCamera pannedBy(const MapCamera &camera, QSizeF view, QPointF from, QPointF to)
{
    MapCamera moved = camera;
    const QPointF centre(view.width() / 2, view.height() / 2);
    // The centre moves against the drag: dragging 100 pixels to the right makes the position 100
    // pixels left of the middle the new centre.
    moved.center = screenToGeo(camera, view, centre + from - to);
    moved.center.latitude = clampLatitude(moved.center.latitude);
    return moved;
}

MapCamera zoomedAround(const MapCamera &camera, QSizeF view, QPointF anchor, double step)
{
    const GeoPoint underAnchor = screenToGeo(camera, view, anchor);
    // The zoom may stop at a limit, so the lines below use zoomed.zoom rather than camera.zoom +
    // step. At the limit the centre then stays put.
    MapCamera zoomed = camera.zoomedBy(step);
    // Keep underAnchor under the anchor: move the centre by the anchor's offset at the new zoom.
    const QPointF anchorWorld = toWorldPixel(underAnchor, zoomed.zoom);
    const QPointF centreWorld = anchorWorld - anchor + QPointF(view.width() / 2, view.height() / 2);
    zoomed.center = fromWorldPixel(centreWorld, zoomed.zoom);
    return zoomed;
}

std::optional<GeoBounds> boundsOf(std::span<const GeoPoint> points)
{
    if (points.empty())
        return std::nullopt;
    // Starting from the first point rather than from zeros keeps latitude 0, longitude 0 from
    // being pulled into the box.
    GeoBounds bounds{points.front().latitude,
                     points.front().latitude,
                     points.front().longitude,
                     points.front().longitude};
    for (const GeoPoint &point : points) {
        bounds.north = std::max(bounds.north, point.latitude);
        bounds.south = std::min(bounds.south, point.latitude);
        bounds.east = std::max(bounds.east, point.longitude);
        bounds.west = std::min(bounds.west, point.longitude);
    }
    return bounds;
}

namespace {

/// log2 of the available pixels over the fraction of the world; infinite for a zero fraction.
double zoomForFraction(double availablePixels, double fraction)
{
    // Infinity lets std::min in fitBounds pick the other axis when the points differ in one
    // direction only.
    if (fraction <= 0.0)
        return std::numeric_limits<double>::infinity();
    // With tileSize pixels available and a quarter of the world to show, the result is log2(4) =
    // 2.
    return std::log2(availablePixels / (fraction * tileSize));
}

} // namespace

MapCamera
fitBounds(const MapCamera &camera, const GeoBounds &bounds, QSizeF view, const FitOptions &options)
{
    // A view of 40 with a padding of 28 would give -16; the floor of 1 keeps the logarithm
    // defined.
    const double availableWidth = std::max(view.width() - 2 * options.padding, 1.0);
    const double availableHeight = std::max(view.height() - 2 * options.padding, 1.0);
    const double longitudeFraction = std::abs(bounds.east - bounds.west) / 360.0;
    const double latitudeFraction =
        std::abs(mercatorY(bounds.north) - mercatorY(bounds.south)) / (2 * std::numbers::pi);
    const double zoom = std::min(zoomForFraction(availableWidth, longitudeFraction),
                                 zoomForFraction(availableHeight, latitudeFraction));
    MapCamera fitted = camera;
    fitted.center = {(bounds.north + bounds.south) / 2, (bounds.east + bounds.west) / 2};
    // Infinity remains only when both extents are zero, and singlePointZoom is then used as given.
    fitted.zoom = std::isinf(zoom) ? options.singlePointZoom
                                   : std::clamp(zoom, options.minZoom, options.maxZoom);
    return fitted;
}

std::vector<VisibleTile> visibleTiles(const MapCamera &camera, QSizeF view)
{
    // Capping at 30 keeps the shift 1 << z below within int.
    const int z = std::clamp(static_cast<int>(std::floor(camera.zoom)), 0, 30);
    // Tiles exist for whole zooms only, so zoom 3.5 shows tiles of zoom 3 enlarged by about 1.41.
    const double scale = std::exp2(camera.zoom - z);
    const double shown = tileSize * scale;
    const QPointF topLeft =
        toWorldPixel(camera.center, camera.zoom) - QPointF(view.width() / 2, view.height() / 2);
    const int firstColumn = static_cast<int>(std::floor(topLeft.x() / shown));
    // If the right edge falls exactly at 2.0 tiles, the last column is 1; at 2.1 it is 2.
    const int lastColumn = static_cast<int>(std::ceil((topLeft.x() + view.width()) / shown)) - 1;
    const int firstRow = std::max(static_cast<int>(std::floor(topLeft.y() / shown)), 0);
    const int tiles = 1 << z;
    const int lastRow =
        std::min(static_cast<int>(std::ceil((topLeft.y() + view.height()) / shown)) - 1, tiles - 1);
    std::vector<VisibleTile> result;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // The remainder of a negative column is negative in C++, hence the added tiles: with 8
            // tiles, column -1 becomes 7. The rectangle keeps the unwrapped column, so repeated
            // copies of the world sit side by side.
            const int wrapped = ((column % tiles) + tiles) % tiles;
            const QRectF rect(
                column * shown - topLeft.x(), row * shown - topLeft.y(), shown, shown);
            result.push_back({TileId{z, wrapped, row}, rect});
        }
    }
    return result;
}

} // namespace tavrolo::maps
