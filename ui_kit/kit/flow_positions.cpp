/*
 * Wraps boxes into lines and measures the result. flowPositions finds the corners, flowBoxes joins
 * them with the sizes and may centre each line, and flowBottom gives the height the boxes take.
 */
#include "ui_kit/kit/flow_positions.h"

#include <algorithm>

namespace tavrolo::kit {

namespace {

/// A line is the run of boxes that share a top.
void centreLines(std::vector<QRectF> &boxes, double width)
{
    std::size_t start = 0;
    while (start < boxes.size()) {
        std::size_t end = start;
        // Exact comparison of doubles works because flowPositions gives the boxes of one line the
        // very same y.
        while (end + 1 < boxes.size() && boxes[end + 1].top() == boxes[start].top())
            ++end;
        // With a width of 100 and a last box ending at 70, the line moves by 15. A line wider than
        // the width stays at the left.
        const double shift = std::max(0.0, (width - boxes[end].right()) / 2.0);
        for (std::size_t i = start; i <= end; ++i)
            boxes[i].translate(shift, 0);
        start = end + 1;
    }
}

} // namespace

std::vector<QPointF>
flowPositions(const std::vector<QSizeF> &sizes, double maxWidth, double spacing, double runSpacing)
{
    std::vector<QPointF> positions;
    positions.reserve(sizes.size());
    double x = 0.0;
    double y = 0.0;
    double lineHeight = 0.0;
    for (const QSizeF &size : sizes) {
        // At maxWidth 100 and spacing 10, a 40 wide box after a 60 wide one would end at 110, so
        // it wraps. The x > 0 test keeps an oversized first box from leaving an empty line above
        // it.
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

std::vector<QRectF>
flowBoxes(const std::vector<QSizeF> &sizes, double maxWidth, const FlowStyle &style)
{
    const auto corners = flowPositions(sizes, maxWidth, style.spacing, style.runSpacing);
    std::vector<QRectF> boxes;
    boxes.reserve(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        boxes.emplace_back(corners[i], sizes[i]);
    if (style.centredLines)
        centreLines(boxes, maxWidth);
    return boxes;
}

double flowBottom(const std::vector<QRectF> &boxes)
{
    double bottom = 0.0;
    for (const QRectF &box : boxes)
        bottom = std::max(bottom, box.bottom());
    return bottom;
}

} // namespace tavrolo::kit
