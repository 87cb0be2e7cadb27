/*
 * Computes the geometry of a list of equally high bar rows and finds the row under a y position,
 * without holding state. Drawing and hit testing share the same row height, so the row found is
 * the row painted.
 */
#include "screens/common_components/query_widgets/bar_list/bar_row_list_layout.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::query_widgets {

BarRowMetrics barRowMetrics(double height, int rowCount)
{
    // Avoids dividing by zero; all measures are then zero.
    if (rowCount <= 0)
        return {};
    BarRowMetrics metrics;
    metrics.rowHeight = height / rowCount;
    // A 40 px row gets 7.2 px padding and a bar cut from 25.6 to 18 px; an 8 px row gets 3 and 6,
    // more than its height.
    metrics.verticalPadding = std::clamp(metrics.rowHeight * 0.18, 3.0, 9.0);
    metrics.barThickness = std::clamp(metrics.rowHeight - 2.0 * metrics.verticalPadding, 6.0, 18.0);
    return metrics;
}

BarColumnWidths barColumnWidths(double width)
{
    return {std::clamp(width * 0.2, 56.0, 116.0), std::clamp(width * 0.2, 64.0, 120.0)};
}

BarRowGeometry barRowGeometry(double width, double height, int rowCount, int index, double fraction)
{
    const BarRowMetrics metrics = barRowMetrics(height, rowCount);
    const BarColumnWidths columns = barColumnWidths(width);
    BarRowGeometry geometry;
    const double top = metrics.rowHeight * index;
    geometry.row = QRectF(0.0, top, width, metrics.rowHeight);
    const double left = barRowHorizontalPadding;
    const double right = width - barRowHorizontalPadding;
    geometry.label = QRectF(left, top, columns.label, metrics.rowHeight);
    geometry.value = QRectF(right - columns.value, top, columns.value, metrics.rowHeight);
    const double trackLeft = geometry.label.right() + barRowGap;
    // A width of 400 leaves a track from 94 to 306. At 148 px or less the columns use up the room
    // and the track is empty.
    const double trackWidth = std::max(0.0, geometry.value.left() - barRowGap - trackLeft);
    const double trackTop = top + (metrics.rowHeight - metrics.barThickness) / 2.0;
    geometry.track = QRectF(trackLeft, trackTop, trackWidth, metrics.barThickness);
    // NaN and infinity give an empty bar.
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    geometry.fill = QRectF(trackLeft, trackTop, trackWidth * clamped, metrics.barThickness);
    return geometry;
}

std::optional<int> barRowAt(double y, double height, int rowCount)
{
    if (rowCount <= 0 || y < 0.0 || y >= height)
        return std::nullopt;
    const BarRowMetrics metrics = barRowMetrics(height, rowCount);
    // Rounding in the division could yield rowCount for a y just under the height, hence the cap.
    return std::min(rowCount - 1, static_cast<int>(y / metrics.rowHeight));
}

std::vector<TavroloBarRow> barRowsInDisplayOrder(std::vector<TavroloBarRow> rows, bool reverse)
{
    if (reverse)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// An empty hover equals no index, so the first tap shows the pill.
std::optional<int> hoveredAfterTap(std::optional<int> hovered, int tapped)
{
    if (hovered == tapped)
        return std::nullopt;
    return tapped;
}

} // namespace tavrolo::query_widgets
