/*
 * Works out what a route map shows, as plain values that need no widget: lines, markers, the box
 * for the camera and the route point nearest to a tap. Lines and markers are returned in drawing
 * order, so later entries cover earlier ones. Indices that come with the content are checked
 * against the number of points before they are used.
 */
#include "screens/routes/ui/route_map_layers.h"

#include "features/routes/route_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tavrolo::routes {

namespace {

constexpr QRgb routeBlue = 0xFF3B82F6;
constexpr QRgb selectionOrange = 0xFFF97316;
constexpr QRgb startGreen = 0xFF22C55E;
constexpr QRgb endRed = 0xFFEF4444;
constexpr double fitMargin = 0.15;
constexpr double meanEarthRadius = 6371008.8;

// The end is inclusive, hence the extra one: 2 to 4 copies three points. Callers must check the
// indices with isValidStretch first, as nothing is checked here.
std::vector<maps::GeoPoint> stretch(std::span<const maps::GeoPoint> points, int start, int end)
{
    return {points.begin() + start, points.begin() + end + 1};
}

maps::MapPolyline line(std::vector<maps::GeoPoint> points, double width, QColor color)
{
    maps::MapPolyline polyline;
    polyline.points = std::move(points);
    polyline.width = width;
    polyline.color = color;
    return polyline;
}

bool isPointIndex(std::optional<int> index, int count)
{
    return index && *index >= 0 && *index < count;
}

/// A fast flat-earth distance in metres, only good for ranking nearby points.
double equirectangularMeters(const maps::GeoPoint &a, const maps::GeoPoint &b)
{
    constexpr double toRadians = std::numbers::pi / 180.0;
    const double meanLatitude = (a.latitude + b.latitude) * 0.5 * toRadians;
    // Takes the short way round the globe: from 179.9 to -179.9 the raw difference of -359.8
    // becomes 0.2 degrees.
    const double dLon = std::remainder(b.longitude - a.longitude, 360.0);
    // A degree of longitude shrinks towards the poles, so it is scaled by the cosine of the mean
    // latitude.
    const double x = dLon * toRadians * std::cos(meanLatitude);
    const double y = (b.latitude - a.latitude) * toRadians;
    return std::hypot(x, y) * meanEarthRadius;
}

double geodesicMeters(const maps::GeoPoint &a, const maps::GeoPoint &b)
{
    return pointDistanceMeters({a.latitude, a.longitude}, {b.latitude, b.longitude});
}

} // namespace

// Three comparisons are enough to put both ends inside the route. Equal ends pass as a stretch of
// one point, and a count of 0 lets nothing through.
bool isValidStretch(int start, int end, int count)
{
    return start >= 0 && end < count && end >= start;
}

std::vector<maps::MapPolyline> routeMapLines(const RouteMapContent &content)
{
    std::vector<maps::MapPolyline> lines;
    const auto &points = content.points;
    if (points.empty())
        return lines;
    const int count = static_cast<int>(points.size());
    // With section overlays the route itself steps back to a thin, faint line, light on a dark
    // theme and dark on a light one, so that the section colours stand out.
    if (content.sectionOverlays.empty()) {
        lines.push_back(line(points, 3.0, QColor::fromRgba(routeBlue)));
    } else {
        QColor faint = content.darkTheme ? QColor(Qt::white) : QColor(Qt::black);
        faint.setAlphaF(content.darkTheme ? 0.25F : 0.18F);
        lines.push_back(line(points, 2.0, faint));
    }
    for (const SectionOverlay &overlay : content.sectionOverlays) {
        if (isValidStretch(overlay.startIndex, overlay.endIndex, count))
            lines.push_back(
                line(stretch(points, overlay.startIndex, overlay.endIndex), 4.0, overlay.color));
    }
    // A selection given backwards, such as 8 to 3, draws no line here, while routeMapMarkers still
    // marks both of its ends.
    if (content.selectedStartIndex && content.selectedEndIndex
        && isValidStretch(*content.selectedStartIndex, *content.selectedEndIndex, count)) {
        lines.push_back(
            line(stretch(points, *content.selectedStartIndex, *content.selectedEndIndex),
                 5.0,
                 QColor::fromRgba(selectionOrange)));
    }
    return lines;
}

std::vector<RouteMapMarker> routeMapMarkers(const RouteMapContent &content)
{
    std::vector<RouteMapMarker> markers;
    const auto &points = content.points;
    if (points.empty())
        return markers;
    markers.push_back({points.front(), 14, QColor::fromRgba(startGreen), 0, {}});
    // On a route of one point, or one that ends where it began, this marker covers the start
    // marker.
    markers.push_back({points.back(), 14, QColor::fromRgba(endRed), 0, {}});
    const int count = static_cast<int>(points.size());
    // An index outside the points draws no marker rather than reading past the route.
    for (const std::optional<int> index : {content.selectedStartIndex, content.selectedEndIndex}) {
        if (isPointIndex(index, count))
            markers.push_back({points[static_cast<std::size_t>(*index)],
                               16,
                               QColor::fromRgba(selectionOrange),
                               2,
                               QColor(Qt::white)});
    }
    return markers;
}

std::optional<maps::GeoBounds> routeMapFitBox(std::span<const maps::GeoPoint> points)
{
    if (points.size() < 2)
        return std::nullopt;
    const auto [south, north] =
        std::minmax_element(points.begin(), points.end(), [](const auto &a, const auto &b) {
            return a.latitude < b.latitude;
        });
    const auto [west, east] =
        std::minmax_element(points.begin(), points.end(), [](const auto &a, const auto &b) {
            return a.longitude < b.longitude;
        });
    // Latitudes from 47.0 to 47.2 get a margin of 0.03 on each side, so the box runs from 46.97 to
    // 47.23.
    const double latitudeMargin = (north->latitude - south->latitude) * fitMargin;
    const double longitudeMargin = (east->longitude - west->longitude) * fitMargin;
    return maps::GeoBounds{.north = north->latitude + latitudeMargin,
                           .south = south->latitude - latitudeMargin,
                           .east = east->longitude + longitudeMargin,
                           .west = west->longitude - longitudeMargin};
}

// Makes two passes: the first finds the smallest flat distance, the second measures only the
// points close to it with the costlier geodesic. With fewer than two points there is nothing to
// compare and the answer is 0.
int nearestRoutePointIndex(std::span<const maps::GeoPoint> points, const maps::GeoPoint &tap)
{
    if (points.size() < 2)
        return 0;
    // The flat distance ranks points cheaply; only those it cannot tell apart from the nearest
    // (the ellipsoid differs from the sphere by under 1 %, and whole metres round by half a
    // metre) are measured on the ellipsoid, in route order, so the winner is the same.
    std::vector<double> flat(points.size());
    double nearestFlat = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        flat[i] = equirectangularMeters(tap, points[i]);
        if (!std::isnan(flat[i]))
            nearestFlat = std::min(nearestFlat, flat[i]);
    }
    // With the nearest point 100 m away by flat distance the limit is 105, so a point at 104 m is
    // still measured exactly and one at 106 m is skipped.
    const double limit = nearestFlat * 1.03 + 2.0;
    int best = 0;
    double bestMeters = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Written as a negation so that a NaN distance is skipped too. If every distance is NaN,
        // index 0 is returned.
        if (!(flat[i] <= limit))
            continue;
        const double meters = geodesicMeters(tap, points[i]);
        // Strictly less, so the earlier of two equally near points is kept.
        if (meters < bestMeters) {
            best = static_cast<int>(i);
            bestMeters = meters;
        }
    }
    return best;
}

} // namespace tavrolo::routes
