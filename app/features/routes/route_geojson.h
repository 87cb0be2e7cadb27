#pragma once

#include "features/routes/route_path_builder.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace tavrolo::routes {

/// The first feature's line of a GeoJSON feature collection as a routed path: each
/// coordinate [longitude, latitude, elevation?] taken as it comes. Fails with a format error
/// for any other shape.
[[nodiscard]] RoutePathBuildOutcome parseGeoJsonResponse(const nlohmann::ordered_json &data);

/// The waypoints as [longitude, latitude] lists, in order.
[[nodiscard]] nlohmann::ordered_json
longitudeLatitudeList(const std::vector<RoutePointInput> &waypoints);

} // namespace tavrolo::routes
