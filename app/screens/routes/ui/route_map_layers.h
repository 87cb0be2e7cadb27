#pragma once

#include "ui_kit/maps/geo_point.h"
#include "ui_kit/maps/map_polyline.h"

#include <QColor>

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::routes {

/// A stretch of a route drawn in its own colour; both indices inclusive.
struct SectionOverlay
{
    QColor color{};
    int startIndex = 0;
    int endIndex = 0;

    bool operator==(const SectionOverlay &) const = default;
};

/// What a route map draws over its tiles.
struct RouteMapContent
{
    std::vector<maps::GeoPoint> points{};
    std::vector<SectionOverlay> sectionOverlays{};
    std::optional<int> selectedStartIndex{};
    std::optional<int> selectedEndIndex{};
    bool darkTheme = false;
};

/// A round marker centred on a point.
struct RouteMapMarker
{
    maps::GeoPoint point{};
    int diameter = 14;
    QColor fill{};
    /// 0 for none.
    int borderWidth = 0;
    QColor border{};

    bool operator==(const RouteMapMarker &) const = default;
};

inline constexpr double routeMapOpeningZoom = 14.0;
inline constexpr double routeMapFitPadding = 40.0;

/// Whether start..end (inclusive) is a stretch of a route of `count` points.
[[nodiscard]] bool isValidStretch(int start, int end, int count);

/// The lines bottom to top: the route, the valid section overlays in order, the valid selection.
[[nodiscard]] std::vector<maps::MapPolyline> routeMapLines(const RouteMapContent &content);

/// The markers bottom to top: start, end, then the selection's ends that are valid indices.
[[nodiscard]] std::vector<RouteMapMarker> routeMapMarkers(const RouteMapContent &content);

/// The box the camera fits after the first frame: the points' bounds widened by 15 % of each
/// span on every side. None below two points.
[[nodiscard]] std::optional<maps::GeoBounds> routeMapFitBox(std::span<const maps::GeoPoint> points);

/// The index of the route point nearest to the tap by the whole-metre geodesic distance; the
/// first of equally near points wins. 0 without points.
[[nodiscard]] int nearestRoutePointIndex(std::span<const maps::GeoPoint> points,
                                         const maps::GeoPoint &tap);

} // namespace tavrolo::routes
