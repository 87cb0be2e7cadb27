/*
 * Places boxes in wrapping rows and measures the result.
 */
#include "ui_kit/content_widgets/markdown_flow.h"

#include <algorithm>

namespace tavrolo::content_widgets {

QList<QRectF> layoutFlow(const QList<FlowItemSize> &items, double width)
{
    QList<QRectF> placed;
    placed.reserve(items.size());
    double top = 0.0;
    qsizetype runStart = 0;
    double x = 0.0;
    double runHeight = 0.0;
    // Heights are known only when a run ends, so its items are centred here, after being placed at
    // top 0. The last run needs this call too.
    const auto closeRun = [&] {
        for (qsizetype index = runStart; index < placed.size(); ++index)
            placed[index].moveTop(top + (runHeight - placed[index].height()) / 2);
        top += runHeight + markdownFlowSpacing;
        runStart = placed.size();
        x = 0.0;
        runHeight = 0.0;
    };
    for (const FlowItemSize &item : items) {
        const double itemWidth = std::min(item.width, width);
        // At width 100, items of 60 and 50 need 60 + 4 + 50 = 114, so the second opens a new run.
        if (runStart < placed.size() && x + itemWidth > width)
            closeRun();
        placed.append(QRectF(x, 0, itemWidth, item.height));
        x += itemWidth + markdownFlowSpacing;
        runHeight = std::max(runHeight, item.height);
    }
    if (runStart < placed.size())
        closeRun();
    return placed;
}

double flowHeight(const QList<QRectF> &placed)
{
    // Measured from the rectangles, so the spacing added after the last run does not count.
    double bottom = 0.0;
    for (const QRectF &rect : placed)
        bottom = std::max(bottom, rect.bottom());
    return bottom;
}

} // namespace tavrolo::content_widgets
