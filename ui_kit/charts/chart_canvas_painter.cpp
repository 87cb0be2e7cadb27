/*
 * Paints a whole chart in layers: the grid, then, clipped to the plot, bands, bars, fills between
 * series, lines and extra lines, and last the tick labels outside the plot. Nothing is kept
 * between calls; the data and the frame that maps it to pixels are handed down to each step. A
 * line is cut into runs at its gaps, and a run too dense to show its shape is filled by pixel
 * columns instead of being stroked as an outline. Helpers that change the clip, the transform or
 * the label font put them back, while pens and brushes are simply set anew by the next step.
 */
#include "ui_kit/charts/chart_canvas_painter.h"

#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/chart_core/chart_data_utils.h"
#include "ui_kit/chart_core/chart_label_layout.h"
#include "ui_kit/charts/chart_annotation_painter.h"
#include "ui_kit/charts/internal/qcolor_of.h"
#include "ui_kit/kit/painting.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tavrolo::charts {

using chart_core::ChartCanvasData;
using chart_core::ChartCanvasFrame;
using chart_core::ChartLineSeries;
using chart_core::ChartSpot;
using internal::qColorOf;

namespace {

// The space between the plot's edge and a label's anchor, on the labelled sides alike.
constexpr double labelGap = 4.0;
// Counted in segments: a full piece has one point more than this.
constexpr std::size_t polylineChunk = 32;
// Device rows of one piece of an upright grid line.
constexpr double gridPieceRows = 32.0;

std::vector<QPointF> pixelsOf(std::span<const ChartSpot> run, const ChartCanvasFrame &frame)
{
    std::vector<QPointF> points;
    points.reserve(run.size());
    for (const ChartSpot &spot : run)
        points.push_back(frame.toPixel(spot));
    return points;
}

// The pixel points a run is drawn through: the spots, or a step line's corners.
std::vector<QPointF> linePixelsOf(std::span<const ChartSpot> run,
                                  const ChartLineSeries &line,
                                  const ChartCanvasFrame &frame)
{
    // Corners are worked out from pixel points, after the mapping, so the stroke and the area
    // below it follow the same steps.
    std::vector<QPointF> points = pixelsOf(run, frame);
    return line.isStepLine ? chart_core::stepLinePoints(points) : points;
}

// The open path through a run, straight or curved.
QPainterPath runPath(const std::vector<QPointF> &points, const ChartLineSeries &line)
{
    // The points must not be empty, as the path starts at the first one.
    QPainterPath path(points.front());
    // Two points have no bend to smooth, and a step line keeps its corners even when it is also
    // marked curved.
    if (!line.curved || line.isStepLine || points.size() < 3) {
        for (std::size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        return path;
    }
    const auto controls =
        chart_core::curveControls(points, line.curveSmoothness, line.preventCurveOvershooting);
    // Each pair of controls belongs to the segment from point i to point i + 1, so there may be at
    // most one pair fewer than there are points.
    for (std::size_t i = 0; i < controls.size(); ++i)
        path.cubicTo(controls[i].first, controls[i].second, points[i + 1]);
    return path;
}

// One list of pixel points per gap-free run, in order along the line; paintFill pairs the lists of
// two series by their index.
std::vector<std::vector<QPointF>> runsOf(const ChartLineSeries &line, const ChartCanvasFrame &frame)
{
    std::vector<std::vector<QPointF>> runs;
    const auto spots = chart_core::decimateSpotsPerPixel(line.spots, frame);
    for (const auto run : chart_core::gapFreeRuns(spots))
        runs.push_back(pixelsOf(run, frame));
    return runs;
}

// A plain dot, drawn once with antialiasing and then stamped at each spot.
QImage plainDotImage(const QColor &color, double radius, double pixelRatio)
{
    // One pixel is left free on each side for the soft edge. A radius of 3 gives a side of 8,
    // which is 12 device pixels at a ratio of 1.5, with the centre at 4.
    const double side = 2 * radius + 2;
    const int pixels = static_cast<int>(std::ceil(side * pixelRatio));
    QImage image(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter dot(&image);
    dot.setRenderHint(QPainter::Antialiasing);
    dot.setPen(Qt::NoPen);
    dot.setBrush(color);
    dot.drawEllipse(QPointF(side / 2, side / 2), radius, radius);
    return image;
}

void paintDots(QPainter &painter, const ChartLineSeries &line, const ChartCanvasFrame &frame)
{
    if (!line.showDots)
        return;
    // The stamp is made at the target's own pixel ratio, so it is not scaled up and blurred when
    // drawn.
    const double pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage stamp = line.dotPainter
                             ? QImage()
                             : plainDotImage(qColorOf(line.dotColor.value_or(line.color)),
                                             line.dotRadius,
                                             pixelRatio);
    // The distance from the stamp's corner to its centre; it must match the free pixel that
    // plainDotImage adds around the dot.
    const QPointF stampOffset(line.dotRadius + 1, line.dotRadius + 1);
    std::optional<QPoint> lastPixel;
    for (const ChartSpot &spot : line.spots) {
        if (spot.isGap())
            continue;
        const QPointF center = frame.toPixel(spot);
        // A custom painter gets each spot that is not a gap, even several on one pixel, because
        // its dots may differ from spot to spot.
        if (line.dotPainter) {
            line.dotPainter->paint(painter, center, spot, line.color);
            continue;
        }
        // A dot on the pixel of the dot before would cover it exactly.
        if (lastPixel == center.toPoint())
            continue;
        // Only the dot just before is remembered. Centres at x 10.2 and 10.4 on the same row both
        // round to 10, so the second is skipped, while a later return to that pixel is drawn
        // again.
        lastPixel = center.toPoint();
        painter.drawImage(center - stampOffset, stamp);
    }
}

// A dense run is the band its spots cover per pixel column, widened by the pen: a bar of one
// pixel per column, neighbours of the same extent joined into one (a step line's long levels).
// Each fill wakes the rasterizer's threads, and one outline of thousands of edges fills far
// slower still.
void fillDenseRun(QPainter &painter,
                  std::span<const ChartSpot> run,
                  const ChartLineSeries &line,
                  const ChartCanvasFrame &frame)
{
    // With a width of 2, a span at x 10.5 from 20 to 24 becomes a bar from 10 to 11 across and 19
    // to 25 down. A level stretch, whose top equals its bottom, still gets the pen's full width as
    // its height.
    const auto spans = chart_core::columnEnvelope(run, frame);
    const double half = line.width / 2;
    QList<QRectF> columns;
    columns.reserve(static_cast<qsizetype>(spans.size()));
    for (const auto &span : spans) {
        const QRectF column(
            span.x - 0.5, span.top - half, 1.0, span.bottom - span.top + line.width);
        // Bars join only when they touch and match exactly in top and bottom: 10 to 11 and 11 to
        // 12 become one bar from 10 to 12. A missing column breaks the chain.
        if (!columns.isEmpty() && columns.back().right() == column.left()
            && columns.back().top() == column.top() && columns.back().bottom() == column.bottom())
            columns.back().setRight(column.right());
        else
            columns.append(column);
    }
    // Whole pixel columns: without antialiasing they are plain fills.
    painter.save();
    // Must stay inside the save and restore, or the dots and lines that follow would lose their
    // smooth edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColorOf(line.color));
    painter.drawRects(columns);
    painter.restore();
}

// Solid lines go out in short polylines: the rasterizer strokes many small outlines much
// faster than one long self-crossing outline. Dashes keep one path so their phase runs on.
void strokeRun(QPainter &painter, const std::vector<QPointF> &points, const ChartLineSeries &line)
{
    // A step line ignores its curved flag here, just as it does in runPath.
    if ((line.curved && !line.isStepLine) || !line.dashPattern.empty()) {
        painter.strokePath(runPath(points, line),
                           kit::pixelDashPen(qColorOf(line.color), line.width, line.dashPattern));
        return;
    }
    QPen pen = kit::pixelDashPen(qColorOf(line.color), line.width, {});
    // The pieces are separate strokes with no pen join between them; round caps close the corner
    // where two of them meet.
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Neighbouring pieces share a point so that no segment is lost: 70 points go out as 0 to 32,
    // 32 to 64 and 64 to 69. A run of one point draws nothing, as there is no segment to stroke.
    for (std::size_t start = 0; start + 1 < points.size(); start += polylineChunk) {
        const std::size_t count = std::min(polylineChunk + 1, points.size() - start);
        painter.drawPolyline(points.data() + start, static_cast<int>(count));
    }
}

void paintArea(QPainter &painter,
               const std::vector<QPointF> &points,
               const ChartLineSeries &line,
               const ChartCanvasFrame &frame)
{
    // Takes the same path as the stroke, so the area's upper edge follows the line's curve or
    // steps. The points must not be empty and areaBelow must be set, as both are read unchecked.
    QPainterPath area = runPath(points, line);
    area.lineTo(points.back().x(), frame.plot.bottom());
    area.lineTo(points.front().x(), frame.plot.bottom());
    area.closeSubpath();
    painter.fillPath(area, qColorOf(*line.areaBelow));
}

// The premultiplied colour at a share of its coverage.
QRgb covered(QRgb colour, double share)
{
    // All four channels shrink together, which keeps a premultiplied colour valid; adding 0.5
    // rounds to the nearest step, so 101 at a share of 0.5 gives 51.
    const auto part = [share](int channel) { return static_cast<int>(channel * share + 0.5); };
    return qRgba(
        part(qRed(colour)), part(qGreen(colour)), part(qBlue(colour)), part(qAlpha(colour)));
}

// A dense run's area is the band from each pixel column's top down to the axis, laid out as an
// image of whole device pixels with the top pixel shaded by its coverage. The outline through
// thousands of spots would take the rasterizer hundreds of milliseconds, most of it handing
// batches of spans to its thread pool and waiting for them. False where the painter's
// transform is not a whole-pixel scale and shift; the outline is filled then.
bool fillDenseArea(QPainter &painter,
                   std::span<const ChartSpot> run,
                   const ChartLineSeries &line,
                   const ChartCanvasFrame &frame)
{
    // The device transform includes the screen's pixel ratio: a ratio of 2 passes the test below,
    // while 1.5 does not, nor does a rotation or a shift by part of a pixel.
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    const auto whole = [](double value) { return value == std::floor(value); };
    if (device.type() > QTransform::TxScale || scale != device.m22() || scale < 1 || !whole(scale)
        || !whole(device.dx()) || !whole(device.dy()))
        return false;
    const auto spans = chart_core::columnEnvelope(run, frame);
    // Nothing to fill counts as done, so the caller does not go on to the outline.
    if (spans.empty())
        return true;
    // Each column's edge, the gaps between columns joined straight from the last spot before.
    const double axis = frame.plot.bottom();
    const int first = static_cast<int>(std::floor(spans.front().x));
    const int columns = static_cast<int>(std::floor(spans.back().x)) - first + 1;
    // One edge per logical pixel column. The first and last columns have spans of their own and
    // the loop fills what lies between two spans, so no NaN should be left for the minimum and
    // maximum below; that relies on the spans being ordered by x.
    std::vector<double> edges(static_cast<std::size_t>(columns), std::nan(""));
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int at = static_cast<int>(std::floor(spans[i].x)) - first;
        edges[static_cast<std::size_t>(at)] = spans[i].top;
        if (i == 0)
            continue;
        const int before = static_cast<int>(std::floor(spans[i - 1].x)) - first;
        for (int gap = before + 1; gap < at; ++gap) {
            // From a last y of 10 in column 2 to a top of 18 in column 6, columns 3, 4 and 5 get
            // 12, 14 and 16.
            const double share = static_cast<double>(gap - before) / (at - before);
            edges[static_cast<std::size_t>(gap)] =
                spans[i - 1].lastY + share * (spans[i].top - spans[i - 1].lastY);
        }
    }
    const auto [lowest, highest] = std::ranges::minmax(edges);
    // The image reaches from the highest edge to the axis or beyond it, rounded outwards to whole
    // rows so that its pixels land on device pixels.
    const double top = std::floor(std::min(lowest, axis));
    const double bottom = std::ceil(std::max(highest, axis));
    const int ratio = static_cast<int>(scale);
    QImage image(columns * ratio,
                 static_cast<int>(bottom - top) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    // An edge that lies on a whole-pixel axis all along gives a height of 0 and so a null image,
    // with nothing to draw.
    if (image.isNull())
        return true;
    image.fill(Qt::transparent);
    const QRgb colour = qPremultiply(qColorOf(*line.areaBelow).rgba());
    auto *pixels = reinterpret_cast<QRgb *>(image.bits());
    // Rows are stepped by the image's own line length, counted in pixels of four bytes, not by its
    // width.
    const auto rowLength = static_cast<std::size_t>(image.bytesPerLine() / 4);
    for (int column = 0; column < columns; ++column) {
        const double edge = edges[static_cast<std::size_t>(column)];
        // Minimum and maximum let the edge lie on either side of the axis. With an edge at 20.25,
        // the axis at 30, a top of 20 and a ratio of 2, the fill runs from 0.5 to 20: row 0 gets
        // half the colour and rows 1 to 19 all of it.
        const double from = (std::min(edge, axis) - top) * ratio;
        const double to = (std::max(edge, axis) - top) * ratio;
        for (int y = static_cast<int>(std::floor(from)); y < static_cast<int>(std::ceil(to)); ++y) {
            const double share = std::min(to, y + 1.0) - std::max(from, static_cast<double>(y));
            const QRgb value = share >= 1 ? colour : covered(colour, share);
            QRgb *row = pixels + static_cast<std::size_t>(y) * rowLength;
            std::fill_n(row + static_cast<std::ptrdiff_t>(column) * ratio, ratio, value);
        }
    }
    // Without the ratio the image would be drawn that many times too large, as its size is in
    // device pixels and the position below is in logical ones.
    image.setDevicePixelRatio(scale);
    painter.drawImage(QPointF(first, top), image);
    return true;
}

// Within a run the area goes down first and the stroke over it; the dots come after all runs, so
// no later area or stroke covers them.
void paintLine(QPainter &painter, const ChartLineSeries &line, const ChartCanvasFrame &frame)
{
    // More spots than pixel columns show no curve and no step: a dense run of any solid line
    // is the band of its columns.
    const bool solid = line.dashPattern.empty();
    for (const auto run : chart_core::gapFreeRuns(line.spots)) {
        const bool dense = chart_core::isDenseRun(run.size(), frame);
        const bool band = solid && dense;
        // False means either that the run has no dense area or that fillDenseArea refused the
        // painter's transform, which is why areaBelow is tested again below. A dashed line can
        // still take this quick area, though its stroke needs the path.
        const bool areaDrawn = line.areaBelow && dense && fillDenseArea(painter, run, line, frame);
        std::vector<QPointF> points;
        // Points are built only for an outline or a stroke; a dense solid run whose area is
        // already filled needs neither.
        if ((line.areaBelow && !areaDrawn) || !band)
            points = linePixelsOf(chart_core::decimateSpotsPerPixel(run, frame), line, frame);
        if (line.areaBelow && !areaDrawn)
            paintArea(painter, points, line, frame);
        if (band)
            fillDenseRun(painter, run, line, frame);
        else
            strokeRun(painter, points, line);
    }
    paintDots(painter, line, frame);
}

// Left and right are the pixel ends of the fill, and the gradient runs between them, unaffected by
// height.
QBrush fillBrush(const chart_core::ChartFillBetween &fill, double left, double right)
{
    if (fill.gradient.empty())
        return qColorOf(fill.color);
    const std::size_t count = fill.gradient.size();
    // Given stops count only when there is one for each colour. Otherwise the colours are spread
    // evenly, three of them at 0, 0.5 and 1, and a lone colour sits at 0, which avoids dividing by
    // zero.
    const bool placed = fill.gradientStops.size() == count;
    std::vector<QColor> colors;
    std::vector<double> stops;
    for (std::size_t i = 0; i < count; ++i) {
        colors.push_back(qColorOf(fill.gradient[i]));
        const double even =
            count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        stops.push_back(placed ? fill.gradientStops[i] : even);
    }
    QLinearGradient gradient(QPointF(left, 0), QPointF(right, 0));
    gradient.setStops(kit::hardGradientStops(colors, stops));
    return gradient;
}

void paintFill(QPainter &painter,
               const ChartCanvasData &data,
               const chart_core::ChartFillBetween &fill,
               const ChartCanvasFrame &frame)
{
    // The series indices are used unchecked; paintChartCanvas passes on only the fills that
    // filterDrawableFills returned.
    const auto from = runsOf(data.lineSeries[static_cast<std::size_t>(fill.fromSeries)], frame);
    const auto to = runsOf(data.lineSeries[static_cast<std::size_t>(fill.toSeries)], frame);
    QPainterPath outline;
    // Runs are paired by position, and a run without a partner is left out: three against two give
    // two polygons.
    for (std::size_t r = 0; r < from.size() && r < to.size(); ++r) {
        QPolygonF polygon(from[r].begin(), from[r].end());
        // The second line is added backwards, so the outline goes out along one series and returns
        // along the other instead of crossing over itself.
        polygon.append(QPolygonF(to[r].rbegin(), to[r].rend()));
        outline.addPolygon(polygon);
        outline.closeSubpath();
    }
    // All pieces share one path and one brush, so a gradient spans the whole fill and does not
    // start again after a gap.
    const QRectF bounds = outline.boundingRect();
    painter.fillPath(outline, fillBrush(fill, bounds.left(), bounds.right()));
}

QPainterPath roundedRod(const QRectF &rect, const chart_core::ChartBarRod &rod)
{
    const auto corners = chart_core::rodCorners(rect, rod.topRadius, rod.bottomRadius);
    // The radii belong to the rod's value end and base end, not to the screen. A rod from 0 to -5
    // hangs down, so its top radius moves to the lower corners.
    const bool upward = rod.toY >= rod.fromY;
    const double top = upward ? corners.top : corners.bottom;
    const double bottom = upward ? corners.bottom : corners.top;
    QPainterPath path;
    path.moveTo(rect.left(), rect.top() + top);
    // Qt's angles grow anticlockwise, so the negative sweeps take the outline clockwise from the
    // left edge. A radius of 0 makes the arc's rectangle null; arcTo then adds nothing and the
    // corner stays square.
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * top, 2 * top), 180, -90);
    path.lineTo(rect.right() - top, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * top, rect.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - bottom);
    path.arcTo(
        QRectF(rect.right() - 2 * bottom, rect.bottom() - 2 * bottom, 2 * bottom, 2 * bottom),
        0,
        -90);
    path.lineTo(rect.left() + bottom, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.closeSubpath();
    return path;
}

void paintRod(QPainter &painter,
              const chart_core::ChartBarGroup &group,
              std::size_t index,
              const ChartCanvasFrame &frame)
{
    const auto &rod = group.rods[index];
    const QRectF rect = chart_core::rodRect(group, index, frame);
    // Square plain rods (the dense minute strips) skip the outline.
    if (rod.topRadius <= 0 && rod.bottomRadius <= 0 && rod.stackSegments.empty()
        && !rod.innerBorderColor) {
        painter.fillRect(rect, qColorOf(rod.color));
        return;
    }
    const QPainterPath outline = roundedRod(rect, rod);
    painter.fillPath(outline, qColorOf(rod.color));
    if (!rod.stackSegments.empty()) {
        painter.save();
        // Segments are plain rectangles, so the outline's clip gives them the rod's rounded
        // corners. Intersecting keeps the plot's clip in force as well; replacing it would let
        // segments spill out of the plot.
        painter.setClipPath(outline, Qt::IntersectClip);
        for (const auto &segment : rod.stackSegments)
            painter.fillRect(chart_core::stackSegmentRect(rect, segment, frame),
                             qColorOf(segment.color));
        painter.restore();
    }
    if (rod.innerBorderColor && rod.innerBorderWidth > 0) {
        // A stroke is centred on its path. Moving a border of width 2 in by 1 puts its outer side
        // on the rod's edge, so it does not make the rod wider.
        const double inset = rod.innerBorderWidth / 2;
        const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
        painter.strokePath(roundedRod(inner, rod),
                           QPen(qColorOf(*rod.innerBorderColor), rod.innerBorderWidth));
    }
}

void paintGrid(QPainter &painter,
               const ChartCanvasData &data,
               const ChartCanvasFrame &frame,
               const QColor &color,
               const chart_core::ChartSideTitles &left)
{
    if (!data.showGrid)
        return;
    const auto &style = data.gridStyle;
    painter.setPen(kit::pixelDashPen(
        style.color ? qColorOf(*style.color) : color, style.width, style.dashPattern));
    // The lines stand at the left labels' ticks.
    const double interval =
        chart_core::chartSideInterval(left, data.minY, data.maxY, frame.plot.height(), true);
    // The two false flags ask for no ticks at the ends of the range, where a line would run along
    // the plot's edge.
    for (const double y :
         chart_core::chartTickValues(data.minY, data.maxY, interval, false, false)) {
        // A half-pixel centre makes a line of width 1 fill one row at scale 1: 40.3 becomes 40.5
        // and covers 40 to 41, where a whole number would blur it over two rows.
        const double pixel = std::round(frame.yToPixel(y)) + 0.5;
        painter.drawLine(QPointF(frame.plot.left(), pixel), QPointF(frame.plot.right(), pixel));
    }
    if (!style.vertical)
        return;
    // A pattern with fewer than two entries counts as solid.
    const bool solid = style.dashPattern.size() < 2;
    const double rowsPerPixel = std::abs(painter.deviceTransform().m22());
    // The piece length is turned into logical units: 32 device rows are 16 units at a ratio of 2.
    // The fallback avoids dividing by zero.
    const double pieceLength = gridPieceRows / (rowsPerPixel > 0 ? rowsPerPixel : 1.0);
    for (const double x :
         chart_core::chartTickValues(data.minX, data.maxX, style.verticalInterval, false, false)) {
        const double pixel = std::round(frame.xToPixel(x)) + 0.5;
        // Dashes keep one line so their phase runs on.
        if (!solid) {
            painter.drawLine(QPointF(pixel, frame.plot.top()), QPointF(pixel, frame.plot.bottom()));
            continue;
        }
        // The raster engine hands a fill of more than about a hundred spans to its thread pool,
        // and a thin upright line takes a span or two per device row: a tall line would wake
        // the pool's threads each time. Pieces cut at whole rows cover the same pixels alike.
        double top = frame.plot.top();
        // Cuts fall on multiples of the piece length, not at steps from the plot's top. With a
        // length of 32, a plot from 10 to 100 is drawn as 10 to 32, 32 to 64, 64 to 96 and 96 to
        // 100.
        for (double cut = std::floor(top / pieceLength) + 1; top < frame.plot.bottom(); ++cut) {
            const double bottom = std::min(cut * pieceLength, frame.plot.bottom());
            // An empty piece is passed over, and the loop's own step moves on to the next cut.
            if (bottom <= top)
                continue;
            painter.drawLine(QPointF(pixel, top), QPointF(pixel, bottom));
            top = bottom;
        }
    }
}

// What paintSide needs to know about one side of the chart. It refers to the titles without owning
// them, so it must not outlive them; here it lives for a single call.
struct SideGeometry
{
    const chart_core::ChartSideTitles &titles;
    double min;
    double max;
    // True for the sides that label y values.
    bool vertical;
    bool leading; // left or top side
};

void paintLabel(QPainter &painter,
                const chart_core::ChartAxisLabel &label,
                QPointF anchor,
                const SideGeometry &side)
{
    const QFontMetricsF metrics(painter.font());
    const double width = kit::tabularTextWidth(metrics, label.text);
    painter.save();
    // The anchor becomes the origin, so the label turns about its tick and not about the painter's
    // corner.
    painter.translate(anchor + QPointF(0, label.offsetY));
    painter.rotate(label.angle * 180 / std::numbers::pi);
    QPointF start;
    // A left label ends at its anchor and a right one starts there. With an ascent of 10 and a
    // descent of 4 the baseline lies 3 below the tick, which centres the text on it.
    if (side.vertical)
        start = QPointF(side.leading ? -width : 0.0, metrics.ascent() / 2 - metrics.descent() / 2);
    else
        start = QPointF(label.angle != 0 ? -width : -width / 2, metrics.ascent());
    kit::drawTabularText(painter, start, label.text);
    painter.restore();
}

// A label's length along its axis: its height beside a vertical axis, its width under a
// horizontal one, the foot of its slant when it is turned.
double
spanAlongAxis(const chart_core::ChartAxisLabel &label, const QFontMetricsF &metrics, bool vertical)
{
    if (vertical)
        return metrics.height();
    // A turned label needs less room the steeper it stands: a height of 14 at 30 degrees takes 28.
    // Under a sine of 0.05, about 3 degrees, the division would grow without bound, so the label
    // counts as upright.
    const double sine = std::abs(std::sin(label.angle));
    if (sine > 0.05)
        return metrics.height() / sine;
    return kit::tabularTextWidth(metrics, label.text);
}

void paintSide(QPainter &painter,
               const SideGeometry &side,
               const ChartCanvasFrame &frame,
               const QSizeF &canvasSize)
{
    if (!side.titles.shown || !side.titles.labelBuilder)
        return;
    const double pixels = side.vertical ? frame.plot.height() : frame.plot.width();
    const double interval =
        chart_core::chartSideInterval(side.titles, side.min, side.max, pixels, side.vertical);
    const chart_core::ChartTitleMeta meta{side.min, side.max, pixels, interval};
    painter.save();
    // The side's own size must be set before the metrics are taken, or labels would be spaced for
    // one font and drawn in another.
    if (side.titles.fontSize) {
        QFont font = painter.font();
        font.setPointSizeF(*side.titles.fontSize);
        painter.setFont(font);
    }
    const QFontMetricsF metrics(painter.font());
    std::vector<chart_core::ChartAxisLabel> labels;
    std::vector<QPointF> anchors;
    std::vector<chart_core::ChartLabelSpan> spans;
    for (const double value : chart_core::chartTickValues(side.min,
                                                          side.max,
                                                          interval,
                                                          side.titles.includeMin,
                                                          side.titles.includeMax,
                                                          side.titles.tickOrigin.value_or(0.0))) {
        auto label = side.titles.labelBuilder(value, meta);
        // An empty text leaves out the tick before anything is stored, so it takes no room from
        // its neighbours.
        if (label.text.isEmpty())
            continue;
        QPointF anchor;
        if (side.vertical)
            anchor =
                QPointF(side.leading ? frame.plot.left() - labelGap : frame.plot.right() + labelGap,
                        frame.yToPixel(value));
        else
            anchor = QPointF(frame.xToPixel(value), frame.plot.bottom() + labelGap);
        const double extent = spanAlongAxis(label, metrics, side.vertical);
        // An upright bottom label at an end of the widget is moved in, whole.
        if (!side.vertical && label.angle == 0 && canvasSize.width() > 0)
            anchor.setX(chart_core::clampedLabelCenter(anchor.x(), extent, 0, canvasSize.width()));
        // The three lists grow together; an index into the spans must name the same label and
        // anchor.
        spans.push_back({side.vertical ? anchor.y() : anchor.x(), extent});
        labels.push_back(std::move(label));
        anchors.push_back(anchor);
    }
    // Painting waits until all labels are measured, because which ones stay depends on the spans
    // of the whole side.
    for (const std::size_t index : chart_core::nonOverlappingLabels(spans))
        paintLabel(painter, labels[index], anchors[index], side);
    painter.restore();
}

} // namespace

void paintChartCanvas(QPainter &painter,
                      const ChartCanvasData &data,
                      const ChartCanvasFrame &frame,
                      const ChartCanvasStyle &style)
{
    // Uses the data's own titles as they are; ChartCanvas calls the other form with titles fitted
    // to its size.
    paintChartCanvas(painter, data, frame, style, data.titles);
}

void paintChartCanvas(QPainter &painter,
                      const ChartCanvasData &data,
                      const ChartCanvasFrame &frame,
                      const ChartCanvasStyle &style,
                      const chart_core::ChartAxisTitles &titles)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintGrid(painter, data, frame, style.gridColor, titles.left);
    painter.save();
    // Keeps bars and lines that reach past the ranges inside the plot. The tick labels lie outside
    // it, so the restore has to come before them.
    painter.setClipRect(frame.plot);
    paintRangeAnnotations(painter, data.rangeAnnotations, frame);
    // A mixed chart draws its lines over its bars.
    for (const auto &group : data.barGroups) {
        for (std::size_t r = 0; r < group.rods.size(); ++r)
            paintRod(painter, group, r, frame);
    }
    for (const auto &fill : chart_core::filterDrawableFills(data.fills, data.lineSeries))
        paintFill(painter, data, fill, frame);
    for (const auto &line : data.lineSeries)
        paintLine(painter, line, frame);
    paintExtraLines(painter, data.extraLines, frame, style.labelFont);
    painter.restore();

    // Set only after the plot is done, since its layers leave other pens behind; paintSide
    // restores the painter, so a font size set for one side does not reach the next.
    painter.setFont(style.labelFont);
    painter.setPen(style.labelColor);
    paintSide(painter, {titles.left, data.minY, data.maxY, true, true}, frame, style.canvasSize);
    // Both upright sides read the same y range, so left and right labels can differ in text and
    // ticks but not in scale.
    paintSide(painter, {titles.right, data.minY, data.maxY, true, false}, frame, style.canvasSize);
    paintSide(
        painter, {titles.bottom, data.minX, data.maxX, false, false}, frame, style.canvasSize);
}

} // namespace tavrolo::charts
