#pragma once

#include "ui_kit/maps/map_camera.h"
#include "ui_kit/maps/map_polyline.h"
#include "ui_kit/maps/polyline_edit.h"
#include "ui_kit/maps/polyline_geometry.h"
#include "ui_kit/maps/polyline_raster.h"

#include <QImage>
#include <QVariantList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
    /// Lines of more points than this in all are worth projecting away from the window's
    /// thread (a 12-hour track takes tens of milliseconds).
    static constexpr std::size_t projectAwayPoints = 10'000;

    /// The lines in world pixels of one integer zoom, simplified, with their segment grid.
    struct Projection
    {
        std::vector<std::vector<QPointF>> lines;
        std::unique_ptr<SegmentGrid> grid;
    };

    /// The projection a paint at the integer zoom draws; safe on any thread.
    [[nodiscard]] static std::shared_ptr<const Projection>
    project(const std::vector<MapPolyline> &polylines, int zoom);

    /// The integer zoom a camera is drawn at.
    [[nodiscard]] static int integerZoom(double zoom);

    /// New lines. When they differ from the present ones in one stretch of one line only (a
    /// dragged point), repaints keep the rest in images and draw just that stretch anew. Lines
    /// of the same points (another colour or width) keep their projections.
    void setPolylines(std::vector<MapPolyline> polylines);

    /// Counts the changes of the lines' points.
    [[nodiscard]] std::uint64_t revision() const { return m_revision; }

    /// The integer zoom a paint at the camera lacks a projection for, when the lines are long
    /// enough to project it away and it is neither kept nor awaited.
    [[nodiscard]] std::optional<int> zoomToProjectAway(const MapCamera &camera) const;
    /// The owner projects the zoom elsewhere: until it is added, paints and hit tests use the
    /// nearest zoom kept, or draw no line.
    void awaitProjection(int zoom);
    /// Keeps a projection made elsewhere; one made for the points of another revision is
    /// dropped. Returns whether it was kept.
    bool addProjection(std::uint64_t revision, int zoom, std::shared_ptr<const Projection> made);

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
    /// The projection of other lines of the same points: line i is line sources[i] of it.
    [[nodiscard]] static std::shared_ptr<const Projection>
    picked(const Projection &projection, const std::vector<std::size_t> &sources);
    /// The projection drawn at the integer zoom: its own, or while it is awaited the nearest
    /// kept one (null without any); with the zoom it was made for.
    [[nodiscard]] std::pair<const Projection *, int> drawnProjection(int zoom) const;
    /// These return whether the lines were drawn from the projection of the camera's zoom.
    bool render(QPainter &painter, const MapCamera &camera, QSizeF view) const;
    bool renderLines(QPainter &painter,
                     const MapCamera &camera,
                     QSizeF view,
                     std::size_t from,
                     std::size_t to) const;
    void paintEdited(QPainter &painter, const MapCamera &camera, QSizeF view) const;
    /// The kept raster drawing where the painter does, or null where the painter must draw.
    [[nodiscard]] PolylineRaster *rasterFor(const QPainter &painter) const;

    std::vector<MapPolyline> m_polylines;
    std::uint64_t m_revision = 0;
    mutable std::map<int, std::shared_ptr<const Projection>> m_projections;
    std::set<int> m_awaited;
    /// The lines as last drawn round the view, for repaints and small pans.
    mutable QImage m_frame;
    mutable std::optional<MapCamera> m_frameCamera;
    /// Whether the kept image reaches past the view: from the map's first move on.
    mutable bool m_framesWithMargin = false;
    std::optional<LineStretch> m_edited;
    mutable std::optional<EditFrame> m_editFrame;
    /// Kept with its working memory, which a picture of many lines would otherwise ask for anew.
    mutable std::unique_ptr<PolylineRaster> m_raster;
};

} // namespace tavrolo::maps
