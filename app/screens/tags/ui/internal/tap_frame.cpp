/*
 * Paints a rounded box and sorts its clicks into taps and releases for the parents; the free
 * functions supply a divider, a see-through scroll area and the theme.
 */
#include "screens/tags/ui/internal/tap_frame.h"

#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

namespace tavrolo::tags_ui::internal {

TapFrame::TapFrame(std::function<void()> onTap, double radius, QWidget *parent)
    : kit::TapArea(std::move(onTap), parent)
    , m_radius(radius)
{}

void TapFrame::setFill(QColor fill)
{
    m_fill = fill;
    update();
}

void TapFrame::setBorder(QColor border)
{
    m_border = border;
    update();
}

void TapFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(m_fill);
    // A fully transparent border means no pen, while the fill still paints.
    painter.setPen(m_border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(m_border, 1.0));
    // Half a pixel in on each side keeps the 1-px border within the widget: 80 by 60 is drawn from
    // 0.5 to 79.5 and from 0.5 to 59.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

void TapFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that does not tap goes on to the parents: a frame without an action may lie in
    // a tappable card.
    if (isTapRelease(*event)) {
        tap();
        return;
    }
    // The base handler ignores the event, which makes Qt offer it to the parent.
    QWidget::mouseReleaseEvent(event);
}

QWidget *makeDivider(QWidget *parent)
{
    return kit::makeFilledDivider(kit::ThemeService::current().app.scheme.outlineVariant, parent);
}

QScrollArea *clearRowsArea(QWidget *rows, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(rows);
    area->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns this fill on.
    rows->setAutoFillBackground(false);
    return area;
}

const kit::ThemeTokens &theme()
{
    return kit::ThemeService::current();
}

} // namespace tavrolo::tags_ui::internal
