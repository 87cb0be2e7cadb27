#pragma once

#include "ui_kit/maps/geo_point.h"
#include "ui_kit/maps/map_camera.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <tuple>

class QPainter;

namespace tavrolo::maps {

/// A marker the map draws itself: a disc with an optional border and a centred label.
struct PaintedMarkerLook
{
    int diameter = 24;
    QColor fill{};
    QColor border{};
    double borderWidth = 0.0;
    QString label{};
    QColor labelColor{Qt::white};
    QFont labelFont{};

    bool operator==(const PaintedMarkerLook &) const = default;
};

/// A painted marker where it is drawn, for the hit test.
struct PaintedMarkerHit
{
    int id = 0;
    QPointF center{};
    double radius = 0.0;
};

/// The marker under the point: the last of the list (drawn on top) whose disc holds it.
[[nodiscard]] std::optional<int> topmostPaintedMarkerAt(std::span<const PaintedMarkerHit> markers,
                                                        QPointF at);

/// Painted markers by id. The markers but the one moved last are kept drawn in an image until
/// the camera, the size or another marker changes, so moving one marker (a drag) repaints one
/// marker over that image instead of thousands.
class PaintedMarkerLayer final
{
public:
    void add(int id, const PaintedMarkerLook &look, const GeoPoint &point, bool draggable);

    [[nodiscard]] bool contains(int id) const { return m_entries.contains(id); }

    [[nodiscard]] bool isDraggable(int id) const;
    [[nodiscard]] std::optional<GeoPoint> position(int id) const;
    void setPosition(int id, const GeoPoint &point);
    void setLook(int id, const PaintedMarkerLook &look);
    void clear();

    /// The topmost marker under the screen point of a view of the size.
    [[nodiscard]] std::optional<int>
    markerAt(const MapCamera &camera, QSizeF view, QPointF at) const;

    void paint(QPainter &painter, const MapCamera &camera, QSize view);

private:
    struct Entry
    {
        PaintedMarkerLook look;
        GeoPoint point;
        bool draggable = false;
    };

    struct CacheKey
    {
        MapCamera camera;
        QSize view;
        double pixelRatio = 1.0;
        std::uint64_t revision = 0;
        std::optional<int> loose;

        bool operator==(const CacheKey &) const = default;
    };

    void drawMarker(QPainter &painter, const Entry &entry, QPointF center, double pixelRatio);
    [[nodiscard]] const QImage &disc(const PaintedMarkerLook &look, double pixelRatio);

    std::map<int, Entry> m_entries;
    /// Bumped by every change the cached image must show.
    std::uint64_t m_revision = 0;
    /// The marker moved last: drawn over the cached image, not into it.
    std::optional<int> m_loose;
    QImage m_cache;
    std::optional<CacheKey> m_cacheKey;
    /// Discs without labels by look; a route of thousands of markers uses two.
    std::map<std::tuple<int, QRgb, QRgb, double, double>, QImage> m_discs;
};

} // namespace tavrolo::maps
