#pragma once

#include "tavrolo_ui_library/maps/map_camera.h"
#include "tavrolo_ui_library/maps/map_polyline.h"
#include "tavrolo_ui_library/maps/polyline_edit.h"
#include "tavrolo_ui_library/maps/polyline_geometry.h"
#include "tavrolo_ui_library/maps/polyline_raster.h"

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

    /// New lines. When they differ from the present ones in one stretch of one line only (a
    /// dragged point), repaints keep the rest in images and draw just that stretch anew.
    void setPolylines(std::vector<MapPolyline> polylines);

    /// The stretch repaints draw anew over kept images, while the lines change in it alone.
    [[nodiscard]] const std::optional<LineStretch> &editedStretch() const { return m_edited; }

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

    /// The images round the edited stretch for one camera: the lines drawn before it with the
    /// rest of its own line, and the lines drawn after it.
    struct EditFrame
    {
        MapCamera camera;
        QSize pixels;
        QImage below;
        QImage above;
    };

    [[nodiscard]] const Projection &projectionFor(int zoom) const;
    void render(QPainter &painter, const MapCamera &camera, QSizeF view) const;
    void renderLines(QPainter &painter,
                     const MapCamera &camera,
                     QSizeF view,
                     std::size_t from,
                     std::size_t to) const;
    void paintEdited(QPainter &painter, const MapCamera &camera, QSizeF view) const;
    /// The kept raster drawing where the painter does, or null where the painter must draw.
    [[nodiscard]] PolylineRaster *rasterFor(const QPainter &painter) const;

    std::vector<MapPolyline> m_polylines;
    mutable std::map<int, Projection> m_projections;
    /// The lines as last drawn round the view, for repaints and small pans.
    mutable QImage m_frame;
    mutable std::optional<MapCamera> m_frameCamera;
    std::optional<LineStretch> m_edited;
    mutable std::optional<EditFrame> m_editFrame;
    /// Kept with its working memory, which a picture of many lines would otherwise ask for anew.
    mutable std::unique_ptr<PolylineRaster> m_raster;
};

} // namespace tavrolo::maps
