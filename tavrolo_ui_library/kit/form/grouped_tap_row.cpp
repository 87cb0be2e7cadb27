/*
 * Turns a mouse release inside the row into a call of the stored action, and paints the row's
 * fill.
 */
#include "tavrolo_ui_library/kit/form/grouped_tap_row.h"

#include "tavrolo_ui_library/kit/form/grouped_fill.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavrolo::kit {

GroupedTapRow::GroupedTapRow(QWidget *parent)
    : QWidget(parent)
{}

void GroupedTapRow::tap()
{
    // The copy keeps the running action alive even if it sets another one on the row.
    if (const auto onTap = m_onTap)
        onTap();
}

void GroupedTapRow::setTapAction(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void GroupedTapRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        tap();
}

void GroupedTapRow::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    paintGroupedRowFill(painter, this);
}

} // namespace tavrolo::kit
