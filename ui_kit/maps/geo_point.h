#pragma once

#include <QtGlobal>

#include <cstddef>

namespace tavrolo::maps {

/// A position on the WGS-84 ellipsoid in degrees.
struct GeoPoint
{
    double latitude = 0.0;
    double longitude = 0.0;

    bool operator==(const GeoPoint &) const = default;
};

/// The smallest box holding a set of points.
struct GeoBounds
{
    double north = 0.0;
    double south = 0.0;
    double east = 0.0;
    double west = 0.0;

    bool operator==(const GeoBounds &) const = default;
};

std::size_t qHash(const GeoPoint &point, std::size_t seed = 0);

} // namespace tavrolo::maps
