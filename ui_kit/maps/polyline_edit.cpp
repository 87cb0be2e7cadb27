/*
 * Compares two lists of lines to find the one run of points that changed, widens that run to the
 * segments it touches, and tells whether a line can be repainted piecewise. The result of
 * changedStretch, with the line's point count, is what redrawnStretch takes. Nothing here keeps
 * state.
 */
#include "ui_kit/maps/polyline_edit.h"

#include <algorithm>

namespace tavrolo::maps {

namespace {

bool sameLook(const MapPolyline &a, const MapPolyline &b)
{
    return a.width == b.width && a.color == b.color && a.borderWidth == b.borderWidth
           && a.borderColor == b.borderColor && a.hitValue == b.hitValue;
}

} // namespace

std::optional<LineStretch> changedStretch(const std::vector<MapPolyline> &before,
                                          const std::vector<MapPolyline> &after)
{
    if (before.size() != after.size())
        return std::nullopt;
    std::optional<LineStretch> changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const MapPolyline &was = before[i];
        const MapPolyline &is = after[i];
        // The scans below index both point lists by one count, so unequal sizes must leave here.
        if (!sameLook(was, is) || was.points.size() != is.points.size())
            return std::nullopt;
        const std::size_t count = is.points.size();
        std::size_t first = 0;
        while (first < count && was.points[first] == is.points[first])
            ++first;
        if (first == count)
            continue;
        if (changed)
            return std::nullopt;
        // With points 1 and 3 of 0..4 differing, the stretch is 1..3, the equal point 2 included.
        std::size_t last = count - 1;
        while (last > first && was.points[last] == is.points[last])
            --last;
        changed = LineStretch{i, first, last};
    }
    return changed;
}

LineStretch redrawnStretch(const LineStretch &changed, std::size_t pointCount)
{
    // Of five points, 1..3 becomes 0..4, while 0..4 stays as it is.
    return {changed.line,
            changed.first > 0 ? changed.first - 1 : 0,
            pointCount > 0 ? std::min(changed.last + 1, pointCount - 1) : 0};
}

bool drawsSeamless(const MapPolyline &line)
{
    return line.color.alpha() == 255 && line.borderWidth <= 0.0;
}

} // namespace tavrolo::maps
