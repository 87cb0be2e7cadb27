#pragma once

#include "ui_kit/maps/geo_point.h"

#include <QColor>
#include <QVariant>

#include <vector>

namespace tavrolo::maps {

/// A line on the map, drawn with round caps and joins.
struct MapPolyline
{
    std::vector<GeoPoint> points;
    double width = 4.0;
    QColor color{0xFF, 0x21, 0x96, 0xF3};
    /// Drawn under the line on both sides; 0 for none.
    double borderWidth = 0.0;
    QColor borderColor{Qt::transparent};
    /// What a hit on this line reports; an invalid value makes the line ignore the pointer.
    QVariant hitValue;
};

} // namespace tavrolo::maps
