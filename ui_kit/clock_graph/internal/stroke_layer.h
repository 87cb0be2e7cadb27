#pragma once

#include "ui_kit/clock_graph/internal/ring_weights.h"

#include <QColor>
#include <QImage>
#include <QPointF>

#include <initializer_list>
#include <span>
#include <vector>

class QPainter;

namespace tavrolo::clock_graph::internal {

/// Round-capped antialiased strokes composed one after the other into an image the size of
/// the painter's device area, then drawn in one go: thousands of thick arcs cost a fraction of
/// what stroking each through QPainter does. Coordinates are the painter's logical ones.
///
/// Strokes are queued and composed when the layer is drawn, in bands of rows at once when there
/// is enough work: each band composes every stroke's part within its rows in the order given,
/// so the bytes are those of composing the strokes one after the other.
class StrokeLayer
{
public:
    /// A layer over the canvas at the painter's current translation and scale (a rotated or
    /// sheared painter is not supported), in device pixels.
    StrokeLayer(const QPainter &painter, QSizeF canvas);
    StrokeLayer(const StrokeLayer &) = delete;
    StrokeLayer &operator=(const StrokeLayer &) = delete;
    ~StrokeLayer();

    /// An arc of the circle around `centre` from `startDegrees` over `spanDegrees`, in
    /// QPainter::drawArc's convention (counterclockwise from three o'clock). Nested widths of
    /// one colour compose as strokes of each width drawn in turn.
    void strokeArc(QPointF centre,
                   double radius,
                   double startDegrees,
                   double spanDegrees,
                   std::initializer_list<double> widths,
                   const QColor &color);
    void strokeLine(QPointF from, QPointF to, double width, const QColor &color);

    /// Composes the queued strokes in `bands` bands of rows, or as many as their work is worth
    /// when 0 (the default).
    void setBands(int bands) { m_bands = bands; }

    /// Composes what is queued, then draws the layer with the painter's translation; leaves
    /// the painter as it was.
    void drawOnto(QPainter &painter);

private:
    struct Arc;
    struct Line;
    struct Stroke;
    struct Band;

    /// Composes `premultiplied` over the pixels of `rows` within the band that
    /// `spansOfRow(y, visit)` passes to `visit(fromX, toX)` for each row y, with the
    /// `layerCount` layers of weights that `weightsOfSpan(from, fours, planes, stride)` puts in
    /// `planes` for the fours of pixels from column `from` on: layer l of four i at
    /// planes[l · stride + i].
    template<typename Spans, typename Weights>
    void compose(QRectF rows,
                 Band &band,
                 QRgb premultiplied,
                 int layerCount,
                 Spans spansOfRow,
                 Weights weightsOfSpan) const;
    void drawArc(const Arc &arc, Band &band) const;
    void drawLine(const Line &line, Band &band) const;
    /// Composes the queued strokes into the image and empties the queue.
    void flush();
    [[nodiscard]] int bandsWorthDrawing() const;
    [[nodiscard]] static std::vector<Stroke> &spareQueue();
    /// The weights of the ring around `centre` (in pixels), made on first use.
    [[nodiscard]] RingWeights &ringOf(QPointF centre, float radius, std::span<const float> widths);
    [[nodiscard]] QPointF toPixels(QPointF logical) const;

    QImage m_image;
    /// Taken once before bands are composed, which must not detach the image.
    uchar *m_pixels = nullptr;
    qsizetype m_bytesPerLine = 0;
    /// The layer's top left corner in whole device pixels, and the painter's origin in the layer.
    QPointF m_devicePosition;
    QPointF m_originInLayer;
    double m_scale = 1.0;
    /// Queued arcs point at these: a ring is only replaced once they are composed.
    std::vector<RingWeights> m_rings;
    std::size_t m_replacedRings = 0;
    std::vector<Stroke> m_strokes;
    int m_bands = 0;
};

} // namespace tavrolo::clock_graph::internal
