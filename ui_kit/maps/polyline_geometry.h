#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace tavrolo::maps {

/// Distance from p to the segment a-b, in the points' unit.
[[nodiscard]] double distanceToSegment(QPointF p, QPointF a, QPointF b);

/// The point of the segment a-b nearest to p.
[[nodiscard]] QPointF nearestOnSegment(QPointF p, QPointF a, QPointF b);

/// Douglas-Peucker: the indices of the points kept so that no dropped point lies farther than
/// tolerance from the kept line; the first and the last are always kept.
[[nodiscard]] std::vector<int> simplifiedIndices(std::span<const QPointF> points, double tolerance);

/// The segments of many lines by grid cell, for finding the lines near a point without
/// visiting every segment.
class SegmentGrid
{
public:
    struct Segment
    {
        int line = 0;
        int index = 0; ///< the segment from point index to index + 1
    };

    explicit SegmentGrid(double cellSize);

    /// Adds the segments of one line; lines are numbered in the order they are added.
    void addLine(std::span<const QPointF> points);

    /// The segments in the cells a circle of the radius round p touches (each once, lines in
    /// any order).
    [[nodiscard]] std::vector<Segment> near(QPointF p, double radius) const;

    [[nodiscard]] int lineCount() const { return m_lines; }

private:
    [[nodiscard]] static std::int64_t key(std::int64_t column, std::int64_t row);

    double m_cellSize;
    int m_lines = 0;
    std::unordered_map<std::int64_t, std::vector<Segment>> m_cells;
};

/// A line as hit-tested: points in a pixel frame, its half width plus tolerance counts as a hit.
struct HitLine
{
    std::span<const QPointF> points;
    double hitRadius = 0.0;
};

/// The lines whose stroke covers p, topmost (last) first, each once.
[[nodiscard]] std::vector<int> hitLines(std::span<const HitLine> lines, QPointF p);

/// The same through a grid built over the same lines with a cell size of at least the largest
/// hit radius.
[[nodiscard]] std::vector<int>
hitLines(std::span<const HitLine> lines, const SegmentGrid &grid, QPointF p);

} // namespace tavrolo::maps
