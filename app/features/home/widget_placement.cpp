/*
 * Finds free cells for widgets on a grid dashboard. Existing layouts are turned into a
 * GridOccupancy, which is built once per search and then asked about each candidate cell, from the
 * top row down and from left to right. When the scan finds nothing, the widget goes to column 0
 * below the lowest existing one. Rows may lie far apart without cost, because only the edges of
 * widgets are stored.
 */
#include "features/home/widget_placement.h"

#include "common/ui_util.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavrolo::home {

namespace {
using widget_spec::TavroloWidgetSpecV2;

// Row and column spans as 64-bit half-open intervals, so no layout number can overflow.
struct Span
{
    std::int64_t begin = 0;
    std::int64_t end = 0;
};

// A negative height counts as 0 and gives an empty span; y 3 with height 2 gives rows 3 up to but
// not including 5.
Span rowsOf(const widget_spec::WidgetLayout &layout)
{
    return {layout.y, std::int64_t{layout.y} + std::max(layout.height, 0)};
}

// The occupancy of the existing widgets as horizontal bands between their top and bottom
// edges, each with its occupied columns as a bit set: a widget of any height costs two
// bands, never one entry per row.
class GridOccupancy
{
public:
    // One bit per column in 64-bit words, rounded up: 12 columns take one word per band, 65 take
    // two.
    GridOccupancy(const std::vector<TavroloWidgetSpecV2> &existing, int columnCount)
        : m_words(static_cast<std::size_t>(std::max(columnCount, 0) + 63) / 64)
        , m_columnCount(std::max(columnCount, 0))
    {
        for (const auto &widget : existing) {
            const Span rows = rowsOf(widget.layout());
            m_edges.push_back(rows.begin);
            m_edges.push_back(rows.end);
        }
        // The edges must be complete, sorted and unique before the bands are sized and filled,
        // since a band is addressed by the position of its edge.
        std::sort(m_edges.begin(), m_edges.end());
        m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
        m_bands.assign(m_edges.size() * m_words, 0);
        for (const auto &widget : existing)
            occupy(widget.layout());
    }

    // A widget without area overlaps nothing. Columns to the right of the grid are not looked at
    // here; canPlaceWidget tests the width on its own.
    [[nodiscard]] bool isFree(GridPosition place, int width, int height) const
    {
        if (width <= 0 || height <= 0 || m_edges.empty())
            return true;
        const std::int64_t end = std::int64_t{place.row} + height;
        // Finds the band that contains the row, which starts at the last edge not below it. With
        // edges 0, 2, 5 and row 3, upper_bound gives 5 and the step back gives 2; a height of 1
        // then ends the loop before edge 5. A row above the first edge starts at the first band.
        auto band = std::upper_bound(m_edges.begin(), m_edges.end(), std::int64_t{place.row});
        if (band != m_edges.begin())
            --band;
        for (; band != m_edges.end() && *band < end; ++band) {
            if (overlaps(static_cast<std::size_t>(band - m_edges.begin()), place.column, width))
                return false;
        }
        return true;
    }

private:
    // Marks the widget's columns in every band it spans, cut to the grid's columns; a widget
    // wholly outside them marks nothing.
    void occupy(const widget_spec::WidgetLayout &layout)
    {
        const Span rows = rowsOf(layout);
        const std::int64_t first = std::max<std::int64_t>(layout.x, 0);
        const std::int64_t last =
            std::min<std::int64_t>(std::int64_t{layout.x} + layout.width, m_columnCount);
        if (rows.begin >= rows.end || first >= last)
            return;
        // The widget's top was added as an edge by the constructor, so this finds exactly that
        // band.
        auto band = std::lower_bound(m_edges.begin(), m_edges.end(), rows.begin);
        for (; band != m_edges.end() && *band < rows.end; ++band) {
            const auto index = static_cast<std::size_t>(band - m_edges.begin());
            for (std::int64_t column = first; column < last; ++column)
                m_bands[index * m_words + column / 64] |= std::uint64_t{1} << (column % 64);
        }
    }

    [[nodiscard]] bool overlaps(std::size_t index, int column, int width) const
    {
        const std::int64_t last =
            std::min<std::int64_t>(std::int64_t{column} + width, m_columnCount);
        for (std::int64_t c = column; c < last; ++c) {
            if (m_bands[index * m_words + c / 64] & (std::uint64_t{1} << (c % 64)))
                return true;
        }
        return false;
    }

    // Band i runs from m_edges[i] to m_edges[i + 1] (the last band is always empty).
    std::vector<std::int64_t> m_edges;
    std::size_t m_words;
    std::int64_t m_columnCount;
    std::vector<std::uint64_t> m_bands;
};

// Column 10 with width 2 fits into 12 columns, width 3 does not; the sum is 64-bit so that it
// cannot overflow.
bool fitsColumns(GridPosition place, int width, int columnCount)
{
    return std::int64_t{place.column} + width <= columnCount;
}
} // namespace

int gridColumnCount(std::optional<double> logicalWidth)
{
    if (!logicalWidth)
        return 12;
    if (common::isMobileSize(*logicalWidth))
        return 2;
    // A width of 1000 gives 9 columns; 800 gives 7, which the minimum below raises to 8.
    const double columns = std::floor(*logicalWidth / 110.0);
    // Written as a negated comparison so that NaN, which compares false, is caught here too and
    // never reaches the cast to int.
    if (!(columns < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return std::max(8, static_cast<int>(columns));
}

GridPosition findOptimalPositionForWidget(const TavroloWidgetSpecV2 &widget,
                                          const std::vector<TavroloWidgetSpecV2> &existing,
                                          int columnCount)
{
    const int width = widget.layout().width;
    const int height = widget.layout().height;
    const GridOccupancy occupancy(existing, columnCount);
    // The last column where the widget still fits: 8 for width 4 in 12 columns. For a widget wider
    // than the grid it is negative, so no cell is tried and the fallback below answers.
    const std::int64_t lastColumn = std::int64_t{columnCount} - width;
    for (int row = 0; row < placementScanRows; ++row) {
        for (std::int64_t column = 0; column <= lastColumn; ++column) {
            const GridPosition place{static_cast<int>(column), row};
            if (occupancy.isFree(place, width, height))
                return place;
        }
    }
    return findBestPositionForWidget(existing);
}

GridPosition findBestPositionForWidget(const std::vector<TavroloWidgetSpecV2> &existing)
{
    // Starting at 0 gives row 0 for an empty dashboard and keeps widgets that end above row 0 from
    // pulling the answer negative.
    std::int64_t bottom = 0;
    for (const auto &widget : existing)
        bottom = std::max(bottom, rowsOf(widget.layout()).end);
    return {0, static_cast<int>(std::min<std::int64_t>(bottom, std::numeric_limits<int>::max()))};
}

// Every entry of existing blocks its cells, so a widget being moved must be left out of the list
// or it collides with its own old place.
bool canPlaceWidget(const TavroloWidgetSpecV2 &widget,
                    GridPosition place,
                    const std::vector<TavroloWidgetSpecV2> &existing,
                    int columnCount)
{
    const int width = widget.layout().width;
    if (!fitsColumns(place, width, columnCount))
        return false;
    return GridOccupancy(existing, columnCount).isFree(place, width, widget.layout().height);
}

} // namespace tavrolo::home
