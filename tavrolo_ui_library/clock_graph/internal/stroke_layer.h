#pragma once

#include "tavrolo_ui_library/clock_graph/internal/ring_weights.h"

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
class StrokeLayer
{
public:
    /// A layer over the canvas at the painter's current translation and scale (a rotated or
    /// sheared painter is not supported), in device pixels.
    StrokeLayer(const QPainter &painter, QSizeF canvas);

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

    /// Draws the layer with the painter's translation; leaves the painter as it was.
    void drawOnto(QPainter &painter) const;

private:
    /// Composes `color` over the pixels that `spansOfRow(y, visit)` passes to
    /// `visit(fromX, toX)` for every row of `rows`, with the `layerCount` layers of weights that
    /// `weightsOfSpan(from, fours, planes, stride)` puts in `planes` for the fours of pixels from
    /// column `from` on: layer l of four i at planes[l · stride + i].
    template<typename Spans, typename Weights>
    void compose(
        QRectF rows, const QColor &color, int layerCount, Spans spansOfRow, Weights weightsOfSpan);
    /// The weights of the ring around `centre` (in pixels), made on first use.
    [[nodiscard]] RingWeights &ringOf(QPointF centre, float radius, std::span<const float> widths);
    [[nodiscard]] QPointF toPixels(QPointF logical) const;

    QImage m_image;
    /// The layer's top left corner in whole device pixels, and the painter's origin in the layer.
    QPointF m_devicePosition;
    QPointF m_originInLayer;
    double m_scale = 1.0;
    std::vector<RingWeights> m_rings;
    std::size_t m_replacedRings = 0;
    std::vector<FourWeights> m_spanWeights;
};

} // namespace tavrolo::clock_graph::internal
