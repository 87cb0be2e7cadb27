/*
 * Turns route points into what the elevation chart needs and maps a tap back to a distance,
 * without keeping any state. The spots come first: the y range and the tap conversion both work on
 * them, while the bands share only their kilometre axis.
 */
#include "screens/routes/ui/route_elevation_profile.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::routes {

namespace {

widget_spec::ArgbColor argbWithOpacity(QColor color, double opacity)
{
    // Opacity becomes a rounded 8-bit alpha: 0.25 gives 63.75, stored as 64.
    color.setAlpha(static_cast<int>(std::lround(opacity * 255.0)));
    return {color.rgba()};
}

} // namespace

std::vector<chart_core::ChartSpot>
routeElevationSpots(std::span<const samplestore::RoutePoint> points)
{
    std::vector<chart_core::ChartSpot> spots;
    spots.reserve(points.size());
    for (const samplestore::RoutePoint &point : points) {
        if (point.elevation && point.distanceFromStart)
            spots.push_back({*point.distanceFromStart / 1000.0, *point.elevation});
    }
    return spots;
}

ElevationYRange routeElevationYRange(std::span<const chart_core::ChartSpot> spots)
{
    if (spots.empty())
        return {};
    const auto [low, high] = std::minmax_element(
        spots.begin(), spots.end(), [](const auto &a, const auto &b) { return a.y < b.y; });
    // Elevations from 100 to 300 m get a pad of 11 and a range of 89 to 311. The extra metre keeps
    // a flat route from ending up with a range of no height.
    const double pad = (high->y - low->y) * 0.05 + 1.0;
    return {low->y - pad, high->y + pad};
}

std::vector<chart_core::ChartVerticalBand>
routeElevationBands(std::span<const ElevationSectionBand> sections,
                    std::optional<double> selectionStartKm,
                    std::optional<double> selectionEndKm)
{
    std::vector<chart_core::ChartVerticalBand> bands;
    for (const ElevationSectionBand &section : sections)
        bands.push_back({section.startKm, section.endKm, argbWithOpacity(section.color, 0.3)});
    if (selectionStartKm && selectionEndKm) {
        bands.push_back({std::min(*selectionStartKm, *selectionEndKm),
                         std::max(*selectionStartKm, *selectionEndKm),
                         argbWithOpacity(QColor::fromRgba(0xFFF97316), 0.25)});
    }
    return bands;
}

double
routeElevationTapDistance(std::span<const chart_core::ChartSpot> spots, double x, double width)
{
    if (spots.empty())
        return 0.0;
    // Taps beyond either edge land on the route's ends, and a width of zero is replaced by 1 to
    // avoid dividing by it. On a route from 0 to 10 km, x 120 of width 480 gives 2.5 km.
    const double fraction = std::clamp(x / (width > 0.0 ? width : 1.0), 0.0, 1.0);
    const double first = spots.front().x;
    return first + (spots.back().x - first) * fraction;
}

} // namespace tavrolo::routes
