/*
 * Measures distances from points to segments, thins polylines and finds the lines under a point;
 * the thinning and the hit tests both rest on nearestOnSegment. A SegmentGrid files segments by
 * cell as lines are added. One hitLines walks the lines directly, the other asks the grid for
 * candidates round the point and measures those exactly. The grid's line numbers index the
 * caller's span, so lines must be added in the span's order.
 */
#include "ui_kit/maps/polyline_geometry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace tavrolo::maps {

QPointF nearestOnSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    // A segment of no length would divide by zero below; its one point is the nearest.
    if (lengthSquared <= 0.0)
        return a;
    // The clamp holds the foot of the perpendicular between the ends. For a (0,0), b (10,0) and p
    // (13,4), t is 1.3, cut to 1, so b is nearest, at distance 5.
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / lengthSquared, 0.0, 1.0);
    return a + t * ab;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = p - nearestOnSegment(p, a, b);
    return std::hypot(d.x(), d.y());
}

namespace {

// Squared, so the simplification of a long track compares without a root per point.
double squaredDistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = p - nearestOnSegment(p, a, b);
    return QPointF::dotProduct(d, d);
}

} // namespace

std::vector<int> simplifiedIndices(std::span<const QPointF> points, double tolerance)
{
    const int count = static_cast<int>(points.size());
    // Nothing lies between the ends to drop, and front() and back() below need a non-empty vector.
    if (count <= 2) {
        std::vector<int> all(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            all[static_cast<std::size_t>(i)] = i;
        return all;
    }
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    // An explicit stack: long tracks would recurse too deep.
    std::vector<std::pair<int, int>> ranges{{0, count - 1}};
    while (!ranges.empty()) {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        // Below any squared distance, so a point lying on the segment is still picked; a range
        // without inner points leaves the index at -1 and is not split.
        double farthest = -1.0;
        int farthestIndex = -1;
        for (int i = first + 1; i < last; ++i) {
            const auto at = [&](int k) { return points[static_cast<std::size_t>(k)]; };
            const double distance = squaredDistanceToSegment(at(i), at(first), at(last));
            if (distance > farthest) {
                farthest = distance;
                farthestIndex = i;
            }
        }
        // A tolerance of 0.5 splits only above 0.25; a point exactly at the tolerance is dropped.
        if (farthestIndex >= 0 && farthest > tolerance * tolerance) {
            keep[static_cast<std::size_t>(farthestIndex)] = true;
            ranges.emplace_back(first, farthestIndex);
            ranges.emplace_back(farthestIndex, last);
        }
    }
    std::vector<int> kept;
    for (int i = 0; i < count; ++i) {
        if (keep[static_cast<std::size_t>(i)])
            kept.push_back(i);
    }
    return kept;
}

// The lower bound keeps the divisions by the cell size from a zero or negative divisor.
SegmentGrid::SegmentGrid(double cellSize)
    : m_cellSize(std::max(cellSize, 1e-9))
{}

std::int64_t SegmentGrid::key(std::int64_t column, std::int64_t row)
{
    // The mask keeps a negative row's sign bits out of the column: column 2, row -1 gives
    // 0x2FFFFFFFF. Both numbers must fit 32 bits for keys to stay distinct.
    return (column << 32) ^ (row & 0xFFFFFFFF);
}

void SegmentGrid::addLine(std::span<const QPointF> points)
{
    // An empty line takes a number too, though it files no segment, so later numbers still match.
    const int line = m_lines++;
    // A lone point is a segment of length 0.
    const std::size_t segments = points.size() == 1 ? 1 : points.size() - (points.empty() ? 0 : 1);
    for (std::size_t i = 0; i < segments; ++i) {
        const QPointF end = i + 1 < points.size() ? points[i + 1] : points[i];
        // Normalized, so a segment running left or up still gives first <= last for the loops.
        const QRectF box = QRectF(points[i], end).normalized();
        const auto firstColumn = static_cast<std::int64_t>(std::floor(box.left() / m_cellSize));
        const auto lastColumn = static_cast<std::int64_t>(std::floor(box.right() / m_cellSize));
        const auto firstRow = static_cast<std::int64_t>(std::floor(box.top() / m_cellSize));
        const auto lastRow = static_cast<std::int64_t>(std::floor(box.bottom() / m_cellSize));
        // Fills the whole bounding box, including cells a diagonal misses. With cells of 64,
        // (10,10) to (100,70) goes into columns 0..1 and rows 0..1.
        for (auto column = firstColumn; column <= lastColumn; ++column) {
            for (auto row = firstRow; row <= lastRow; ++row)
                m_cells[key(column, row)].push_back({line, static_cast<int>(i)});
        }
    }
}

std::vector<SegmentGrid::Segment> SegmentGrid::near(QPointF p, double radius) const
{
    std::vector<Segment> found;
    const auto firstColumn = static_cast<std::int64_t>(std::floor((p.x() - radius) / m_cellSize));
    const auto lastColumn = static_cast<std::int64_t>(std::floor((p.x() + radius) / m_cellSize));
    const auto firstRow = static_cast<std::int64_t>(std::floor((p.y() - radius) / m_cellSize));
    const auto lastRow = static_cast<std::int64_t>(std::floor((p.y() + radius) / m_cellSize));
    for (auto column = firstColumn; column <= lastColumn; ++column) {
        for (auto row = firstRow; row <= lastRow; ++row) {
            const auto cell = m_cells.find(key(column, row));
            if (cell != m_cells.end())
                found.insert(found.end(), cell->second.begin(), cell->second.end());
        }
    }
    return found;
}

namespace {

bool segmentCovers(const HitLine &line, int index, QPointF p)
{
    const auto i = static_cast<std::size_t>(index);
    // Past the last point the end falls back to the start, matching the segment addLine files for
    // a lone point.
    const QPointF end = i + 1 < line.points.size() ? line.points[i + 1] : line.points[i];
    return distanceToSegment(p, line.points[i], end) <= line.hitRadius;
}

bool lineCovers(const HitLine &line, QPointF p)
{
    if (line.points.size() == 1)
        return segmentCovers(line, 0, p);
    // Written as i + 1 because size() - 1 would wrap round for an empty line, which covers
    // nothing.
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
        if (segmentCovers(line, static_cast<int>(i), p))
            return true;
    }
    return false;
}

} // namespace

std::vector<int> hitLines(std::span<const HitLine> lines, QPointF p)
{
    std::vector<int> hits;
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        if (lineCovers(lines[static_cast<std::size_t>(i)], p))
            hits.push_back(i);
    }
    return hits;
}

std::vector<int> hitLines(std::span<const HitLine> lines, const SegmentGrid &grid, QPointF p)
{
    // The largest radius makes one query reach far enough for all lines; segmentCovers then
    // applies each line's own.
    double radius = 0.0;
    for (const HitLine &line : lines)
        radius = std::max(radius, line.hitRadius);
    // Falling order puts the topmost line first, and a line already in the set skips further
    // distance tests.
    std::set<int, std::greater<>> hits;
    for (const SegmentGrid::Segment &segment : grid.near(p, radius)) {
        const HitLine &line = lines[static_cast<std::size_t>(segment.line)];
        if (!hits.contains(segment.line) && segmentCovers(line, segment.index, p))
            hits.insert(segment.line);
    }
    return {hits.begin(), hits.end()};
}

} // namespace tavrolo::maps
