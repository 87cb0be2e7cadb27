#pragma once

#include "ui_kit/maps/map_polyline.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::maps {

/// Points first..last of one line, both included.
struct LineStretch
{
    std::size_t line = 0;
    std::size_t first = 0;
    std::size_t last = 0;

    bool operator==(const LineStretch &) const = default;
};

/// The one stretch of points that differs between two lists of lines, when nothing else does:
/// the same number of lines, each equal in look and hit value, all but one equal in points,
/// and that one with as many points as before. None otherwise, or when nothing changed.
[[nodiscard]] std::optional<LineStretch> changedStretch(const std::vector<MapPolyline> &before,
                                                        const std::vector<MapPolyline> &after);

/// The stretch a repaint redraws for a change: one point more on each side, so the
/// segments into the changed points are drawn anew.
[[nodiscard]] LineStretch redrawnStretch(const LineStretch &changed, std::size_t pointCount);

/// Whether the stretch can be drawn over the rest of its line without seams: an opaque line
/// without border.
[[nodiscard]] bool drawsSeamless(const MapPolyline &line);

} // namespace tavrolo::maps
