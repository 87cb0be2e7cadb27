/*
 * Holds the coverage bytes of several stroke widths around one circle. The constructor only lays
 * out storage: for each image row the ring may touch, up to two runs of columns, and for each
 * width one plane of bytes. fillRow computes a row's weights, so it has to run before that row is
 * read. The views give readers the shifts that lead from a column to its byte.
 */
#include "ui_kit/clock_graph/internal/ring_weights.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace tavrolo::clock_graph::internal {

// Four weights are read as one little-endian word, the first pixel's in its lowest byte.
static_assert(std::endian::native == std::endian::little);

namespace {

/// How far from the circle the widest of `widths` still covers a pixel centre, as strokes work
/// it out.
double reachOf(std::span<const float> widths)
{
    // Half the width plus half a pixel for the soft edge; the span must not be empty.
    return std::ranges::max(widths) / 2.0 + 0.5;
}

} // namespace

RingWeights::RingWeights(QPointF centre,
                         float radius,
                         std::span<const float> widths,
                         QSize imageSize)
    : m_centre(centre)
    , m_radius(radius)
    , m_count(static_cast<int>(std::min(widths.size(), m_widths.size())))
{
    std::copy_n(widths.begin(), m_count, m_widths.begin());
    const double outer = radius + reachOf(widths);
    m_top = std::max(0, static_cast<int>(std::floor(centre.y() - outer)) - 1);
    const int bottom =
        std::min(imageSize.height() - 1, static_cast<int>(std::ceil(centre.y() + outer)) + 1);
    std::ptrdiff_t size = 0;
    for (int y = m_top; y <= bottom; ++y) {
        Runs runs = runsOfRow(y);
        for (int i = 0; i < runs.count; ++i) {
            // A pixel of slack at either end, and the three past the last that its four reach.
            runs.from.at(i) = std::max(0, runs.from.at(i) - 1);
            runs.to.at(i) = std::min(imageSize.width() - 1, runs.to.at(i) + 1) + 3;
            // Chosen so that column x lies at offset + x. A run from column 6 to 17 that starts at
            // byte 24 has offset 18, and its first byte is 18 + 6 = 24.
            runs.offset.at(i) = size - runs.from.at(i);
            size += std::max(0, runs.to.at(i) - runs.from.at(i) + 1);
        }
        m_rows.push_back(runs);
    }
    // The bytes allocated next are left uninitialised; a zero here marks a row whose weights are
    // not computed yet.
    m_filled.assign(m_rows.size(), 0);
    m_weights =
        std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size * m_count));
    m_views.reserve(m_rows.size());
    // Built after the allocation because each view holds its address. A row with one run gets the
    // same shift on both sides, so its split of 0 does no harm.
    for (const Runs &runs : m_rows)
        m_views.push_back({.first = m_weights.get(),
                           .leftShift = runs.offset[0],
                           .rightShift = runs.offset.at(std::max(0, runs.count - 1)),
                           .split = runs.count > 1 ? runs.from[1] : 0,
                           .planeSize = size,
                           .far = runs.far,
                           .near = runs.near});
}

bool RingWeights::isFor(QPointF centre, float radius, std::span<const float> widths) const
{
    // The count is compared first, which keeps the comparison of widths inside the stored array.
    return centre == m_centre && radius == m_radius && widths.size() == std::size_t(m_count)
           && std::equal(widths.begin(), widths.end(), m_widths.begin());
}

// Cuts the row at the outer and inner edge of the widest stroke. For centre (50, 50), radius 40
// and width 4 the edges are at 42.5 and 37.5, so row 49 gives columns 7 to 13 and 87 to 93. Rows
// beyond the outer edge have no run.
RingWeights::Runs RingWeights::runsOfRow(int y) const
{
    const double reach = reachOf(std::span(m_widths.data(), m_count));
    const double outer = m_radius + reach;
    const double inner = m_radius - reach;
    const double dy = y + 0.5 - m_centre.y();
    Runs runs;
    if (std::abs(dy) >= outer)
        return runs;
    const double far = std::sqrt(outer * outer - dy * dy);
    // A row that misses the hole, or a ring without one, gets -far here, which joins both sides
    // into one run below.
    const double near = std::abs(dy) < inner ? std::sqrt(inner * inner - dy * dy) : -far;
    runs.far = far;
    runs.near = near;
    const auto add = [&](double left, double right) {
        runs.from.at(runs.count) = static_cast<int>(std::floor(m_centre.x() + left));
        runs.to.at(runs.count) = static_cast<int>(std::ceil(m_centre.x() + right));
        ++runs.count;
    };
    if (near < 0) {
        add(-far, far);
        return runs;
    }
    add(-far, -near);
    add(near, far);
    return runs;
}

// Expects a row within those laid out by the constructor, as y - m_top indexes them unchecked.
void RingWeights::fillRow(int y)
{
    m_filled[static_cast<std::size_t>(y - m_top)] = 1;
    const Runs &runs = m_rows[static_cast<std::size_t>(y - m_top)];
    const std::ptrdiff_t planeSize = m_views.front().planeSize;
    const auto cx = static_cast<float>(m_centre.x());
    const float py = static_cast<float>(y) + 0.5F - static_cast<float>(m_centre.y());
    for (int run = 0; run < runs.count; ++run) {
        std::uint8_t *first = m_weights.get() + runs.offset.at(run);
        const int from = runs.from.at(run);
        const int to = runs.to.at(run);
        if (to - from < 3)
            continue; // off the image
        // Fours from the first column on, the last one ending at the run's end.
        for (int x = from;; x = std::min(x + 4, to - 3)) {
            const FourDistances distances = distancesFromCircle(fourCentres(x, cx), py, m_radius);
            // The distances serve every width; only the reach differs. Two pixels from the circle,
            // a width of 4 covers 2.5 - 2 = 0.5, stored as 128.
            for (int width = 0; width < m_count; ++width) {
                const FourWeights weights = fourWeights(distances, m_widths.at(width) / 2 + 0.5F);
                std::memcpy(first + x + width * planeSize, &weights, sizeof weights);
            }
            if (x == to - 3)
                break;
        }
    }
}

} // namespace tavrolo::clock_graph::internal
