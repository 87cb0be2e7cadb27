/*
 * Places boxes in a single pass, keeping the next free x and the height of the current line.
 */
#include "tavrolo_ui_library/kit/flow_positions.h"

#include <algorithm>

namespace tavrolo::kit {

std::vector<QPointF>
flowPositions(const std::vector<QSizeF> &sizes, double maxWidth, double spacing, double runSpacing)
{
    std::vector<QPointF> positions;
    positions.reserve(sizes.size());
    double x = 0.0;
    double y = 0.0;
    double lineHeight = 0.0;
    for (const QSizeF &size : sizes) {
        // At a maximum of 100 and spacing 10, widths 40 and 50 end exactly at 100 and share a
        // line; a third box wraps.
        if (x > 0.0 && x + size.width() > maxWidth) {
            x = 0.0;
            y += lineHeight + runSpacing;
            lineHeight = 0.0;
        }
        positions.emplace_back(x, y);
        x += size.width() + spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return positions;
}

} // namespace tavrolo::kit
