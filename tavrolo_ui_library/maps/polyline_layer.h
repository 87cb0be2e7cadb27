#pragma once

#include "tavrolo_ui_library/maps/map_camera.h"
#include "tavrolo_ui_library/maps/map_polyline.h"
#include "tavrolo_ui_library/maps/polyline_geometry.h"

#include <QImage>
#include <QVariantList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace tavrolo::maps {

/// The lines of a map: projected and simplified once per integer zoom (kept for the zooms
/// used), indexed by a segment grid for hit tests, painted in order.
class PolylineLayer
{
public:
    /// Pixels a simplified line may stray from the full one.
    static constexpr double simplifyTolerance = 0.5;
    /// Pixels beyond a line's stroke that still count as a hit.
    static constexpr double hitSlop = 2.0;

    void setPolylines(std::vector<MapPolyline> polylines);

    [[nodiscard]] const std::vector<MapPolyline> &polylines() const { return m_polylines; }

    /// Draws the lines; a repaint at the same zoom and size within a pan of 256 px draws the
    /// kept image of the last, moved.
    void paint(QPainter &painter, const MapCamera &camera, QSizeF view) const;

    /// The indices of the lines whose stroke covers the screen point, topmost first.
    [[nodiscard]] std::vector<int>
    hitTest(const MapCamera &camera, QSizeF view, QPointF screen) const;

    /// The hit values of hitTest, skipping lines without one.
    [[nodiscard]] QVariantList
    hitValues(const MapCamera &camera, QSizeF view, QPointF screen) const;

private:
    /// The lines in world pixels of one integer zoom.
    struct Projection
    {
        std::vector<std::vector<QPointF>> lines;
        std::vector<HitLine> hitLines;
        std::unique_ptr<SegmentGrid> grid;
    };

    [[nodiscard]] const Projection &projectionFor(int zoom) const;
    void render(QPainter &painter, const MapCamera &camera, QSizeF view) const;

    std::vector<MapPolyline> m_polylines;
    mutable std::map<int, Projection> m_projections;
    /// The lines as last drawn round the view, for repaints and small pans.
    mutable QImage m_frame;
    mutable std::optional<MapCamera> m_frameCamera;
};

} // namespace tavrolo::maps
