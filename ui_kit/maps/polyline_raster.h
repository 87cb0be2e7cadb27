#pragma once

#include <QColor>
#include <QPointF>

#include <cstdint>
#include <span>
#include <vector>

class QImage;
class QPainter;

namespace tavrolo::maps {

/// Wide antialiased polylines with round caps and joins composed straight into an ARGB32
/// premultiplied image, within a shade of what QPainter's stroker draws there and many times
/// faster: each pixel's coverage is its distance to the line, in vector code, worked out tile by
/// tile once all lines are given. Its working memory stays for the next picture.
class PolylineRaster
{
public:
    PolylineRaster();
    PolylineRaster(const PolylineRaster &) = delete;
    PolylineRaster &operator=(const PolylineRaster &) = delete;
    ~PolylineRaster();

    /// Draws where the painter does from now on, if it draws as the raster does: into an ARGB32
    /// premultiplied image, composing over, opaque and unclipped, with a transform that only
    /// scales evenly and moves. Otherwise false, and the raster draws nothing.
    [[nodiscard]] bool attach(const QPainter &painter);
    /// Draws into the whole image from now on, at `scale` device pixels to the logical one and
    /// the logical origin at `origin` in device pixels, while the image lives.
    void attach(QImage &image, double scale, QPointF origin);
    /// Draws nowhere, dropping what is queued.
    void detach();

    /// Whether strokes of the logical width are drawn here: QPainter draws those of a device
    /// pixel or less as hairlines of its own look.
    [[nodiscard]] bool draws(double width) const { return width * m_scale > 1.0; }

    /// Queues the polyline through the logical points, drawn over what is queued before it as one
    /// stroke: where it crosses itself its colour is laid once. Non-finite points are left out; a
    /// line whose points all coincide is a dot of the width.
    void stroke(std::span<const QPointF> points, double width, const QColor &color);

    /// Draws the queued strokes into the image in their order; needed before anything else
    /// draws there.
    void flush();

private:
    struct Segment;
    struct Tile;

    struct TileRange
    {
        int firstColumn = 0;
        int lastColumn = 0;
        int firstRow = 0;
        int lastRow = 0;
    };

    [[nodiscard]] TileRange tilesOf(const Segment &segment) const;
    void drawTile(Tile &tile, int index) const;
    void cover(Tile &tile, const Segment &segment) const;
    void compose(Tile &tile, std::uint32_t premultiplied) const;

    std::uint8_t *m_pixels = nullptr;
    std::ptrdiff_t m_bytesPerLine = 0;
    int m_width = 0;
    int m_height = 0;
    double m_scale = 1.0;
    QPointF m_origin;
    int m_tileColumns = 0;
    int m_tileRows = 0;
    /// The queued strokes' premultiplied colours and segments.
    std::vector<std::uint32_t> m_colours;
    std::vector<Segment> m_segments;
    /// The segments each tile holds part of, in order: those of tile i at
    /// m_tileOrder[m_tileStarts[i]] up to m_tileOrder[m_tileStarts[i + 1]].
    std::vector<std::uint32_t> m_tileStarts;
    std::vector<std::uint32_t> m_tileOrder;
    std::vector<std::uint32_t> m_placed;
    std::vector<QPointF> m_devicePoints;
};

} // namespace tavrolo::maps
