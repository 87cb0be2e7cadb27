/*
 * Lays chips out in wrapping lines and reports the height they need. Measuring and moving share
 * place(), so the height given to a layout matches the positions applied on resize.
 */
#include "screens/common_components/filter_editor/filter_chip_flow.h"

#include "ui_kit/kit/flow_positions.h"

namespace tavrolo::filter_editor {

namespace {
constexpr double chipFlowSpacing = 8.0;
}

void FilterChipFlow::setChips(std::vector<QWidget *> chips)
{
    m_chips = std::move(chips);
    for (QWidget *chip : m_chips) {
        if (chip->parentWidget() != this) {
            // setParent() hides a widget, so a newly taken chip has to be shown again.
            chip->setParent(this);
            chip->show();
        }
    }
    // Placed now because a new set of chips need not change the flow's size and so may bring no
    // resize event.
    place(width(), true);
    updateGeometry();
}

int FilterChipFlow::heightForWidth(int width) const
{
    return place(width, false);
}

QSize FilterChipFlow::sizeHint() const
{
    // Measures at 400 until the flow has a width.
    return {400, place(width() > 0 ? width() : 400, false)};
}

void FilterChipFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

int FilterChipFlow::place(int width, bool apply) const
{
    std::vector<QSizeF> sizes;
    for (const QWidget *chip : m_chips)
        sizes.emplace_back(chip->sizeHint());
    const std::vector<QRectF> boxes = kit::flowBoxes(
        sizes, std::max(width, 1), {.spacing = chipFlowSpacing, .runSpacing = chipFlowSpacing});
    if (apply) {
        for (std::size_t i = 0; i < m_chips.size(); ++i)
            m_chips[i]->setGeometry(boxes[i].toRect());
    }
    return int(std::ceil(kit::flowBottom(boxes)));
}

} // namespace tavrolo::filter_editor
