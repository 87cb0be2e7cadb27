/*
 * Keeps an ordered list of child widgets and places them in wrapped lines without a QLayout. The
 * height query, the size hint and the actual placing share one calculation, so the height asked of
 * the parent layout matches the lines drawn at that width. Adding or inserting a child announces a
 * new size hint, while a resize, a layout request or new gaps also move the children at once.
 */
#include "ui_kit/kit/wrap_row.h"

#include "ui_kit/kit/flow_positions.h"

#include <QChildEvent>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace tavrolo::kit {

WrapRow::WrapRow(double spacing, double runSpacing, QWidget *parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_runSpacing(runSpacing)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void WrapRow::addWidget(QWidget *child)
{
    child->setParent(this);
    m_children.append(child);
    updateGeometry();
}

void WrapRow::setSpacing(double spacing, double runSpacing)
{
    if (spacing == m_spacing && runSpacing == m_runSpacing)
        return;
    m_spacing = spacing;
    m_runSpacing = runSpacing;
    relayout();
}

void WrapRow::insertWidget(int index, QWidget *child)
{
    // Changing the parent comes first: a row that held the child until now drops it from its own
    // list in childEvent.
    child->setParent(this);
    // A child given again keeps one place.
    m_children.removeAll(child);
    // The clamp runs after the removal, so the upper bound is the length of the list without this
    // child.
    m_children.insert(std::clamp(index, 0, static_cast<int>(m_children.size())), child);
    updateGeometry();
}

void WrapRow::relayout()
{
    updateGeometry();
    // The children are placed here as well, because a resize event follows only if the parent
    // layout really changes this widget's size.
    arrange(width(), true);
}

int WrapRow::arrange(int width, bool move) const
{
    // A hidden child takes no place in the lines.
    std::vector<QWidget *> shown;
    std::vector<QSizeF> sizes;
    for (QWidget *child : m_children) {
        // isVisibleTo also counts children while the row itself is still hidden, so the size hint
        // is right before the first show.
        if (!child->isVisibleTo(this))
            continue;
        shown.push_back(child);
        sizes.emplace_back(child->sizeHint());
    }
    const auto boxes = flowBoxes(sizes, width, {.spacing = m_spacing, .runSpacing = m_runSpacing});
    if (move) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            shown[i]->setGeometry(QRect(boxes[i].topLeft().toPoint(), boxes[i].size().toSize()));
    }
    return static_cast<int>(std::ceil(flowBottom(boxes)));
}

int WrapRow::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize WrapRow::sizeHint() const
{
    int width = 0;
    for (const QWidget *child : m_children) {
        // A gap is added after each shown child, the last included: widths 40 and 60 with spacing
        // 8 give 116.
        if (child->isVisibleTo(this))
            width += child->sizeHint().width() + static_cast<int>(m_spacing);
    }
    return {width, arrange(std::max(width, 1), false)};
}

QSize WrapRow::minimumSizeHint() const
{
    return {0, 0};
}

void WrapRow::childEvent(QChildEvent *event)
{
    // A child being deleted is only compared, never used.
    if (event->removed()) {
        m_children.removeIf([removed = event->child()](const QWidget *child) {
            return static_cast<const QObject *>(child) == removed;
        });
    }
    QWidget::childEvent(event);
}

bool WrapRow::event(QEvent *event)
{
    // A child's size changed (its polish, a new text): the lines and the height they take follow.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void WrapRow::resizeEvent(QResizeEvent * /*event*/)
{
    arrange(width(), true);
}

} // namespace tavrolo::kit
