#pragma once

#include "ui_kit/clock_graph/internal/four_pixel_ink.h"

#include <QPointF>
#include <QSize>

#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace tavrolo::clock_graph::internal {

/// The byte weights of the nested widths of a stroke all around a circle, worked out the first
/// time a row is asked for. Within their sweep, arcs on one circle (every range on a ring of the
/// clock) cover their pixels alike, so they share these instead of working each pixel out anew.
/// Coordinates are the layer's pixels.
class RingWeights
{
public:
    /// Over an image of `imageSize`, the ring of `radius` around `centre`.
    RingWeights(QPointF centre, float radius, std::span<const float> widths, QSize imageSize);

    [[nodiscard]] bool isFor(QPointF centre, float radius, std::span<const float> widths) const;

    /// The weights of row `y`, one plane of bytes per width. Only the four pixels from a column
    /// the ring reaches on the row may be read.
    struct Row
    {
        const std::uint8_t *first = nullptr;
        /// Added to a column left of `split` and right of it, they give its place in a plane.
        std::ptrdiff_t leftShift = 0;
        std::ptrdiff_t rightShift = 0;
        int split = 0;
        std::ptrdiff_t planeSize = 0;
        /// The pixel centres the ring reaches, less the centre's x: those within `far` of it
        /// but not within `near` (negative when the row is short of the ring's hole); none when
        /// `far` is negative.
        double far = -1;
        double near = -1;

        /// Where the weights of column `x` for `width` are kept; those of the columns after it
        /// on the same side of the ring follow.
        [[nodiscard]] const std::uint8_t *at(int x, int width) const;
    };

    [[nodiscard]] const Row &row(int y);

private:
    /// The columns of a row that the ring reaches, at most two runs, and where they are kept.
    struct Runs
    {
        std::array<int, 2> from{};
        std::array<int, 2> to{};
        std::array<std::ptrdiff_t, 2> offset{};
        int count = 0;
        double far = -1;
        double near = -1;
    };

    [[nodiscard]] Runs runsOfRow(int y) const;
    void fillRow(int y);

    QPointF m_centre;
    float m_radius = 0;
    std::array<float, maxLayers> m_widths{};
    int m_count = 0;
    int m_top = 0;
    std::vector<Runs> m_rows;
    std::vector<Row> m_views;
    std::vector<std::uint8_t> m_filled;
    std::unique_ptr<std::uint8_t[]> m_weights;
    Row m_none;
};

inline const RingWeights::Row &RingWeights::row(int y)
{
    const auto index = static_cast<std::size_t>(y - m_top);
    if (y < m_top || index >= m_views.size())
        return m_none;
    if (m_filled[index] == 0)
        fillRow(y);
    return m_views[index];
}

inline const std::uint8_t *RingWeights::Row::at(int x, int width) const
{
    return first + (x < split ? leftShift : rightShift) + x + width * planeSize;
}

} // namespace tavrolo::clock_graph::internal
