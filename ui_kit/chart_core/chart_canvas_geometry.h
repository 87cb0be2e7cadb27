#pragma once

#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

/// The plot rectangle and the chart ranges it shows; maps chart units to pixels and back.
struct ChartCanvasFrame
{
    QRectF plot{};
    double minX = 0.0;
    double maxX = 1.0;
    double minY = 0.0;
    double maxY = 1.0;
    /// minY at the top of the plot and maxY at its bottom.
    bool invertedY = false;

    [[nodiscard]] double xToPixel(double x) const;
    [[nodiscard]] double yToPixel(double y) const;

    [[nodiscard]] QPointF toPixel(const ChartSpot &spot) const
    {
        return {xToPixel(spot.x), yToPixel(spot.y)};
    }

    [[nodiscard]] double pixelToX(double pixelX) const;
};

/// The nearest spot of each series whose x lies within the threshold in pixels of the touch,
/// whatever its y; nearest first, earlier series first on equal distance.
[[nodiscard]] std::vector<ChartTouchedSpot>
touchedSpotsAlongX(std::span<const ChartLineSeries> lines,
                   const ChartCanvasFrame &frame,
                   QPointF position,
                   double threshold);

/// Space between the rods of one group in pixels.
inline constexpr double chartRodSpacing = 2.0;

/// The pixel rectangle of a rod of a group (rods sit side by side, centred on the group's x).
[[nodiscard]] QRectF
rodRect(const ChartBarGroup &group, std::size_t rodIndex, const ChartCanvasFrame &frame);
/// The pixel rectangle of a rod's stack segment.
[[nodiscard]] QRectF stackSegmentRect(const QRectF &rod,
                                      const ChartRodStackSegment &segment,
                                      const ChartCanvasFrame &frame);

/// The rod (and its stack segment) under the touch, its rectangle grown by the margin.
[[nodiscard]] std::optional<ChartTouchedRod> touchedRod(std::span<const ChartBarGroup> groups,
                                                        const ChartCanvasFrame &frame,
                                                        QPointF position,
                                                        double margin);

/// The spots that draw the same line at pixel width: per pixel column of a run the first,
/// lowest, highest and last spot; gaps stay. Short lines come back unchanged.
[[nodiscard]] std::vector<ChartSpot> decimateSpotsPerPixel(std::span<const ChartSpot> spots,
                                                           const ChartCanvasFrame &frame);

/// The pixels a dense run covers in one pixel column: from its highest to its lowest spot,
/// joined to the last spot of the column before.
struct ChartColumnSpan
{
    double x = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    /// The pixel y of the column's last spot, where the next column joins.
    double lastY = 0.0;

    bool operator==(const ChartColumnSpan &) const = default;
};

/// A run holds more spots than twice the plot's pixel columns: it is drawn as the band of
/// its column spans rather than segment by segment.
[[nodiscard]] bool isDenseRun(std::size_t spotCount, const ChartCanvasFrame &frame);

/// The column spans of a run of spots without gaps, left to right (spots in ascending x).
[[nodiscard]] std::vector<ChartColumnSpan> columnEnvelope(std::span<const ChartSpot> run,
                                                          const ChartCanvasFrame &frame);

/// The corners of a step line through the pixel points: from each point level to the next
/// point's x, then up or down to it.
[[nodiscard]] std::vector<QPointF> stepLinePoints(std::span<const QPointF> points);

/// The two control points of the cubic from point i to i + 1 of a run of pixel points.
struct ChartCurveControls
{
    QPointF first{};
    QPointF second{};
};

/// Controls along the direction from each point's left to its right neighbour, scaled by the
/// smoothness; without overshoot a control never passes the x or y of the points it joins.
[[nodiscard]] std::vector<ChartCurveControls>
curveControls(std::span<const QPointF> points, double smoothness, bool preventOvershooting);

/// The corner radii of a rod rectangle, limited to half its width and its height.
struct ChartRodCorners
{
    double top = 0.0;
    double bottom = 0.0;
};

[[nodiscard]] ChartRodCorners rodCorners(const QRectF &rect, double topRadius, double bottomRadius);

} // namespace tavrolo::chart_core
