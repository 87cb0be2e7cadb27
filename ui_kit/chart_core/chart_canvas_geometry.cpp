/*
 * Converts between chart values and pixels, and builds on that to find the spot or rod under a
 * position, to thin dense lines, and to shape steps, curves and rounded corners. Spots have to be
 * in ascending x: the touch search is binary, and the thinning treats neighbouring spots in one
 * pixel column as a group. Dense lines can be reduced in two ways: decimateSpotsPerPixel keeps
 * real spots and the gaps, while columnEnvelope reduces a run to one vertical span per column and
 * does not look for gaps. The functions share no state beyond the frame they are given.
 */
#include "ui_kit/chart_core/chart_canvas_geometry.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {

namespace {

// At most four spots are kept per column, so a column of four or fewer has nothing to drop.
constexpr std::size_t decimationThreshold = 4;

// Avoids a division by zero when all values are equal; the minimum then maps to the edge of the
// plot where the axis starts.
double spanOrOne(double span)
{
    return span > 0 && std::isfinite(span) ? span : 1.0;
}

double groupWidth(const ChartBarGroup &group)
{
    double width = 0;
    for (const ChartBarRod &rod : group.rods)
        width += rod.width;
    // The max keeps the unsigned subtraction from wrapping, so a group without rods has width 0.
    return width
           + chartRodSpacing * static_cast<double>(std::max<std::size_t>(group.rods.size(), 1) - 1);
}

// The two y values may come in either order, as rods can grow down and the axis can be inverted.
// Sorting them keeps the height from being negative, so that growing the rect by a margin in
// touchedRod really widens it.
QRectF verticalSpan(double left, double width, double y1, double y2)
{
    return QRectF(QPointF(left, std::min(y1, y2)), QPointF(left + width, std::max(y1, y2)));
}

// Appends the spots of one pixel column: first, lowest, highest, last in their order.
void flushColumn(std::span<const ChartSpot> column, std::vector<ChartSpot> &out)
{
    if (column.size() <= decimationThreshold) {
        out.insert(out.end(), column.begin(), column.end());
        return;
    }
    std::size_t low = 0;
    std::size_t high = 0;
    for (std::size_t i = 1; i < column.size(); ++i) {
        if (column[i].y < column[low].y)
            low = i;
        if (column[i].y > column[high].y)
            high = i;
    }
    // The indices are in ascending order, so duplicates are always neighbours and comparing with
    // the previous one is enough. For the y values 3, 9, 1, 4, 5 the lowest is at 2 and the
    // highest at 1, and the indices 0, 1, 2 and 4 are kept.
    std::array<std::size_t, 4> kept{0, std::min(low, high), std::max(low, high), column.size() - 1};
    // Starts at an index that no spot has, so the first spot is not taken for a duplicate.
    std::size_t previous = column.size();
    for (const std::size_t index : kept) {
        if (index != previous)
            out.push_back(column[index]);
        previous = index;
    }
}

// The first spot that is no gap from the index on, if any.
std::optional<std::size_t> nextSpot(std::span<const ChartSpot> spots, std::size_t from)
{
    for (std::size_t i = from; i < spots.size(); ++i) {
        if (!spots[i].isGap())
            return i;
    }
    return std::nullopt;
}

// The last spot that is no gap before the index, if any.
std::optional<std::size_t> previousSpot(std::span<const ChartSpot> spots, std::size_t before)
{
    // The index is tested before it is decremented, so the unsigned counter ends at 0 and a start
    // of 0 finds nothing.
    for (std::size_t i = before; i-- > 0;) {
        if (!spots[i].isGap())
            return i;
    }
    return std::nullopt;
}

// A binary search over spots in ascending x that steps over gaps: the index of the first
// spot whose x is not below the target (the size when there is none).
std::size_t firstSpotAtOrAfter(std::span<const ChartSpot> spots, double target)
{
    std::size_t low = 0;
    std::size_t high = spots.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        // If the middle is a gap, the next real spot below high decides for it. When there is
        // none, or its x is not below the target, everything from the middle up to it can be
        // dropped. The result may be the index of a gap: for x values 1, gap, 5 and a target of 3
        // it is 1, from where previousSpot finds the 1 and nextSpot the 5.
        const auto spot = nextSpot(spots.first(high), middle);
        if (!spot)
            high = middle;
        else if (spots[*spot].x < target)
            low = *spot + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

double ChartCanvasFrame::xToPixel(double x) const
{
    // With the plot 200 pixels wide from 50 and a range of 0 to 10, an x of 2.5 lands on pixel
    // 100.
    return plot.left() + (x - minX) / spanOrOne(maxX - minX) * plot.width();
}

double ChartCanvasFrame::yToPixel(double y) const
{
    const double fraction = (y - minY) / spanOrOne(maxY - minY);
    // Pixel y grows downwards, so the normal axis measures up from the bottom and the inverted one
    // down from the top.
    return invertedY ? plot.top() + fraction * plot.height()
                     : plot.bottom() - fraction * plot.height();
}

double ChartCanvasFrame::pixelToX(double pixelX) const
{
    const double width = plot.width() > 0 ? plot.width() : 1.0;
    // The span is used as it is here: with an empty range every pixel maps to minX.
    return minX + (pixelX - plot.left()) / width * (maxX - minX);
}

// Finds at most one spot per line, judged by horizontal distance only, and returns them nearest
// first.
std::vector<ChartTouchedSpot> touchedSpotsAlongX(std::span<const ChartLineSeries> lines,
                                                 const ChartCanvasFrame &frame,
                                                 QPointF position,
                                                 double threshold)
{
    const double target = frame.pixelToX(position.x());
    std::vector<std::pair<double, ChartTouchedSpot>> found;
    for (std::size_t s = 0; s < lines.size(); ++s) {
        const auto &spots = lines[s].spots;
        // As x ascends, the nearest spot is one of the two real neighbours of this index, so no
        // others need measuring.
        const std::size_t after = firstSpotAtOrAfter(spots, target);
        std::optional<std::size_t> nearest;
        double nearestDistance = threshold;
        for (const auto candidate : {previousSpot(spots, after), nextSpot(spots, after)}) {
            if (!candidate)
                continue;
            const double distance = std::abs(frame.xToPixel(spots[*candidate].x) - position.x());
            // The first candidate may lie exactly at the threshold, while the second has to be
            // strictly closer; on a tie the left spot wins.
            if (distance <= nearestDistance && (!nearest || distance < nearestDistance)) {
                nearest = candidate;
                nearestDistance = distance;
            }
        }
        if (nearest)
            found.push_back({nearestDistance,
                             {.seriesIndex = static_cast<int>(s),
                              .spotIndex = static_cast<int>(*nearest),
                              .spot = spots[*nearest],
                              .color = lines[s].color}});
    }
    // The stable sort keeps lines at equal distance in series order.
    std::ranges::stable_sort(found, {}, &std::pair<double, ChartTouchedSpot>::first);
    std::vector<ChartTouchedSpot> touched;
    touched.reserve(found.size());
    for (auto &entry : found)
        touched.push_back(std::move(entry.second));
    return touched;
}

QRectF rodRect(const ChartBarGroup &group, std::size_t rodIndex, const ChartCanvasFrame &frame)
{
    // The group is centred on its x, and the rods follow from its left edge with the spacing
    // between them.
    double left = frame.xToPixel(static_cast<double>(group.x)) - groupWidth(group) / 2;
    for (std::size_t i = 0; i < rodIndex && i < group.rods.size(); ++i)
        left += group.rods[i].width + chartRodSpacing;
    // An index beyond the rods throws here; the loop above is bounded separately.
    const ChartBarRod &rod = group.rods.at(rodIndex);
    return verticalSpan(left, rod.width, frame.yToPixel(rod.fromY), frame.yToPixel(rod.toY));
}

QRectF stackSegmentRect(const QRectF &rod,
                        const ChartRodStackSegment &segment,
                        const ChartCanvasFrame &frame)
{
    return verticalSpan(
        rod.left(), rod.width(), frame.yToPixel(segment.fromY), frame.yToPixel(segment.toY));
}

std::optional<ChartTouchedRod> touchedRod(std::span<const ChartBarGroup> groups,
                                          const ChartCanvasFrame &frame,
                                          QPointF position,
                                          double margin)
{
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t r = 0; r < groups[g].rods.size(); ++r) {
            const QRectF rect = rodRect(groups[g], r, frame);
            // The margin makes thin or very short rods easier to hit. Where widened rods overlap,
            // the first in group and rod order is returned.
            if (!rect.adjusted(-margin, -margin, margin, margin).contains(position))
                continue;
            ChartTouchedRod touched{.groupIndex = static_cast<int>(g),
                                    .rodIndex = static_cast<int>(r),
                                    .rod = groups[g].rods[r]};
            const auto &segments = touched.rod.stackSegments;
            for (std::size_t s = 0; s < segments.size(); ++s) {
                const QRectF part = stackSegmentRect(rect, segments[s], frame);
                // The loop goes on after a match, so a position on the edge shared by two segments
                // counts for the later one. In the margin above or below the rod's segments none
                // matches.
                if (position.y() >= part.top() && position.y() <= part.bottom())
                    touched.stackSegmentIndex = static_cast<int>(s);
            }
            return touched;
        }
    }
    return std::nullopt;
}

std::vector<ChartSpot> decimateSpotsPerPixel(std::span<const ChartSpot> spots,
                                             const ChartCanvasFrame &frame)
{
    // Up to two spots per pixel are returned unchanged: on a 300-pixel plot thinning starts at 601
    // spots.
    if (spots.size() <= static_cast<std::size_t>(std::max(frame.plot.width(), 0.0)) * 2)
        return {spots.begin(), spots.end()};
    std::vector<ChartSpot> out;
    out.reserve(static_cast<std::size_t>(frame.plot.width()) * 4 + 16);
    std::size_t columnStart = 0;
    double column = std::nan("");
    // Runs one index past the end so that the last column is flushed too.
    for (std::size_t i = 0; i <= spots.size(); ++i) {
        const bool end = i == spots.size();
        const bool gap = !end && spots[i].isGap();
        const double pixel = end || gap ? std::nan("") : std::floor(frame.xToPixel(spots[i].x));
        if (i > columnStart && (end || gap || pixel != column)) {
            flushColumn(spots.subspan(columnStart, i - columnStart), out);
            columnStart = i;
        }
        // The gap is copied after the column before it and starts a new one, even if the next spot
        // has the same pixel. Spots in columns 7, 7, gap, 7 are flushed as two, the gap, then one.
        if (gap) {
            out.push_back(spots[i]);
            columnStart = i + 1;
        }
        column = pixel;
    }
    return out;
}

bool isDenseRun(std::size_t spotCount, const ChartCanvasFrame &frame)
{
    return static_cast<double>(spotCount) > 2 * std::max(frame.plot.width(), 1.0);
}

std::vector<ChartColumnSpan> columnEnvelope(std::span<const ChartSpot> run,
                                            const ChartCanvasFrame &frame)
{
    std::vector<ChartColumnSpan> spans;
    spans.reserve(static_cast<std::size_t>(std::max(frame.plot.width(), 0.0)) + 2);
    double column = std::nan("");
    for (const ChartSpot &spot : run) {
        const QPointF pixel = frame.toPixel(spot);
        const double at = std::floor(pixel.x());
        // The column starts as NaN, which equals nothing, so the first spot always opens a span
        // and back() below is valid.
        if (at != column) {
            // The segment from the column before crosses into this one.
            const double joined = spans.empty() ? pixel.y() : spans.back().lastY;
            // If the last column ended at y 40 and this one begins at 55, the span covers 40 to 55
            // and the line has no hole. The half pixel puts it in the middle of the column.
            spans.push_back(
                {at + 0.5, std::min(joined, pixel.y()), std::max(joined, pixel.y()), pixel.y()});
            column = at;
            continue;
        }
        spans.back().top = std::min(spans.back().top, pixel.y());
        spans.back().bottom = std::max(spans.back().bottom, pixel.y());
        spans.back().lastY = pixel.y();
    }
    return spans;
}

std::vector<QPointF> stepLinePoints(std::span<const QPointF> points)
{
    std::vector<QPointF> corners;
    if (points.empty())
        return corners;
    // The empty case has returned already; otherwise the unsigned size would wrap here.
    corners.reserve(points.size() * 2 - 1);
    corners.push_back(points.front());
    // Each level is held until the next x and then jumps: (0, 5) and (10, 8) become (0, 5), (10,
    // 5), (10, 8).
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A level that does not change needs no corner.
        if (points[i].y() != points[i - 1].y())
            corners.emplace_back(points[i].x(), points[i - 1].y());
        corners.push_back(points[i]);
    }
    return corners;
}

std::vector<ChartCurveControls>
curveControls(std::span<const QPointF> points, double smoothness, bool preventOvershooting)
{
    std::vector<ChartCurveControls> controls;
    if (points.size() < 2)
        return controls;
    // The tangent runs from the point before to the point after, scaled by the smoothness; at the
    // ends the point itself stands in for the missing neighbour. For x values 0, 10, 20 and a
    // smoothness of 0.4 it is 8 at the middle, so the controls lie 4 to either side. Both segments
    // at a point use the same tangent, which joins them without a kink unless clamping moves a
    // control.
    const auto tangent = [&](std::size_t i) {
        const QPointF &before = points[i == 0 ? 0 : i - 1];
        const QPointF &after = points[std::min(i + 1, points.size() - 1)];
        return (after - before) * smoothness;
    };
    controls.reserve(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        QPointF first = points[i] + tangent(i) / 2;
        QPointF second = points[i + 1] - tangent(i + 1) / 2;
        if (preventOvershooting) {
            const double low = std::min(points[i].y(), points[i + 1].y());
            const double high = std::max(points[i].y(), points[i + 1].y());
            // A cubic Bézier curve stays within the hull of its end and control points, so
            // controls held between the two y values keep the curve from rising above or dipping
            // below its spots.
            first.setY(std::clamp(first.y(), low, high));
            second.setY(std::clamp(second.y(), low, high));
            // Unevenly spaced spots (a short step beside a long one) would otherwise pull a
            // control past its neighbour and loop the curve back.
            const double left = std::min(points[i].x(), points[i + 1].x());
            const double right = std::max(points[i].x(), points[i + 1].x());
            first.setX(std::clamp(first.x(), left, right));
            second.setX(std::clamp(second.x(), left, right));
        }
        controls.push_back({first, second});
    }
    return controls;
}

ChartRodCorners rodCorners(const QRectF &rect, double topRadius, double bottomRadius)
{
    // Two corners side by side can each take at most half the width, and neither may be taller
    // than the rod: a rect 4 wide and 1 high limits a radius of 3 to 1. The outer max keeps the
    // clamp bounds in order for a rect of negative size.
    const double limit = std::max(0.0, std::min(rect.width() / 2, rect.height()));
    return {std::clamp(topRadius, 0.0, limit), std::clamp(bottomRadius, 0.0, limit)};
}

} // namespace tavrolo::chart_core
