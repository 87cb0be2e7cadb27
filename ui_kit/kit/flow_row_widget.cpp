/*
 * Derives a widget's height from its wrapped boxes, using the same placement that subclasses paint
 * with, so measured and painted lines agree at equal widths.
 */
#include "ui_kit/kit/flow_row_widget.h"

#include <cmath>

namespace tavrolo::kit {

FlowRowWidget::FlowRowWidget(FlowStyle style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{}

std::vector<QRectF> FlowRowWidget::placedBoxes(double width) const
{
    return flowBoxes(itemSizes(width), width, m_style);
}

int FlowRowWidget::heightForWidth(int width) const
{
    // Rounded up, as 20.25 cut to 20 would clip the lowest box.
    return static_cast<int>(std::ceil(flowBottom(placedBoxes(width))));
}

QSize FlowRowWidget::sizeHint() const
{
    const int width = preferredWidth();
    return {width, heightForWidth(width)};
}

} // namespace tavrolo::kit
