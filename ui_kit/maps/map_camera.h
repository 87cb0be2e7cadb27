#pragma once

#include "ui_kit/maps/geo_point.h"
#include "ui_kit/maps/web_mercator.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::maps {

/// Where the map looks: the centre of the view and a fractional zoom within limits.
struct MapCamera
{
    GeoPoint center;
    double zoom = 3.0;
    double minZoom = 3.0;
    double maxZoom = 18.0;

    bool operator==(const MapCamera &) const = default;

    /// The same camera with the zoom moved by step and kept within the limits.
    [[nodiscard]] MapCamera zoomedBy(double step) const;
    /// The same camera at the zoom, kept within the limits.
    [[nodiscard]] MapCamera atZoom(double newZoom) const;
};

/// The screen position of a point in a view of the size.
[[nodiscard]] QPointF geoToScreen(const MapCamera &camera, QSizeF view, const GeoPoint &point);

/// The position under a screen point of a view of the size.
[[nodiscard]] GeoPoint screenToGeo(const MapCamera &camera, QSizeF view, QPointF screen);

/// The camera moved so that the content under from ends up under to.
[[nodiscard]] MapCamera pannedBy(const MapCamera &camera, QSizeF view, QPointF from, QPointF to);

/// The camera zoomed by step while the position under anchor stays under it.
[[nodiscard]] MapCamera
zoomedAround(const MapCamera &camera, QSizeF view, QPointF anchor, double step);

/// The bounding box of the points; none without points.
[[nodiscard]] std::optional<GeoBounds> boundsOf(std::span<const GeoPoint> points);

struct FitOptions
{
    /// Pixels kept free on every side.
    double padding = 28.0;
    double minZoom = 3.0;
    double maxZoom = 17.0;
    /// The zoom when every point is the same.
    double singlePointZoom = 15.0;
};

/// The centre and zoom (not rounded) showing the box within the padded view.
[[nodiscard]] MapCamera
fitBounds(const MapCamera &camera, const GeoBounds &bounds, QSizeF view, const FitOptions &options);

/// A tile in view and the screen rectangle it covers.
struct VisibleTile
{
    TileId id;
    QRectF screenRect;
};

/// The tiles of the camera's integer zoom that cover the view, row by row; columns wrap round
/// the world, rows beyond the poles are left out.
[[nodiscard]] std::vector<VisibleTile> visibleTiles(const MapCamera &camera, QSizeF view);

} // namespace tavrolo::maps
