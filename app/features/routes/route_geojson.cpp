/*
 * Turns a routing response in GeoJSON form into a route path, and waypoints back into coordinate
 * lists. The parser narrows step by step from collection to feature, geometry and coordinates, and
 * returns a failure at the first mismatch, so no partial path gets out. Both directions swap axes,
 * because GeoJSON puts longitude first.
 */
#include "features/routes/route_geojson.h"

namespace tavrolo::routes {
namespace {

common::Failure<RoutePathBuildError> formatError(const char *message)
{
    return common::Failure{RoutePathBuildError{QString::fromLatin1(message)}};
}

} // namespace

RoutePathBuildOutcome parseGeoJsonResponse(const nlohmann::ordered_json &data)
{
    if (!data.is_object() || !data.contains("features") || !data["features"].is_array()
        || data["features"].empty())
        return formatError("OpenRouteService response had no route.");
    const auto &feature = data["features"][0];
    if (!feature.is_object())
        return formatError("OpenRouteService route format is invalid.");
    const auto geometry = feature.find("geometry");
    if (geometry == feature.end() || !geometry->is_object() || !geometry->contains("coordinates")
        || !(*geometry)["coordinates"].is_array() || (*geometry)["coordinates"].size() < 2)
        return formatError("OpenRouteService route has too few points.");
    RoutePathBuildResult result{{}, RoutePathBuildSource::OpenRouteService, std::nullopt};
    for (const auto &entry : (*geometry)["coordinates"]) {
        if (!entry.is_array() || entry.size() < 2)
            return formatError("OpenRouteService coordinate is invalid.");
        // Checks values past the third too, so the number reads below cannot meet another type.
        for (const auto &value : entry) {
            if (!value.is_number())
                return formatError("OpenRouteService coordinate is not a number.");
        }
        // [13.4, 52.5, 34] becomes latitude 52.5, longitude 13.4 and elevation 34; with two values
        // the elevation stays unset.
        RoutePointInput point{entry[1].get<double>(), entry[0].get<double>(), std::nullopt};
        if (entry.size() > 2)
            point.elevation = entry[2].get<double>();
        result.coordinates.push_back(point);
    }
    return result;
}

nlohmann::ordered_json longitudeLatitudeList(const std::vector<RoutePointInput> &waypoints)
{
    auto list = nlohmann::ordered_json::array();
    // The inner braces build a nested two-number array, one per waypoint.
    for (const RoutePointInput &point : waypoints)
        list.push_back({point.longitude, point.latitude});
    return list;
}

} // namespace tavrolo::routes
