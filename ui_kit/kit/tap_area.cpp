#include "ui_kit/kit/tap_area.h"

#include <QMouseEvent>

namespace tavrolo::kit {

TapArea::TapArea(QWidget *parent)
    : QWidget(parent)
{}

TapArea::TapArea(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setTapAction(std::move(onTap));
}

void TapArea::setTapAction(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TapArea::tap()
{
    // A copy, so that an action which replaces the area's action runs to its end.
    if (const auto onTap = m_onTap)
        onTap();
}

bool TapArea::isTapRelease(const QMouseEvent &event) const
{
    return m_onTap && event.button() == Qt::LeftButton
           && rect().contains(event.position().toPoint());
}

void TapArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (isTapRelease(*event))
        tap();
}

} // namespace tavrolo::kit
