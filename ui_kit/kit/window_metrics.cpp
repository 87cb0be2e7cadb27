/*
 * Keeps one object per window, found as its direct child or made on demand, whose event filter
 * reads the window's width on resize and show and signals when that width passes into another size
 * class.
 */
#include "ui_kit/kit/window_metrics.h"

#include "common/ui_util.h"

#include <QEvent>
#include <QWidget>

namespace tavrolo::kit {

WindowMetrics *WindowMetrics::of(QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *existing = window->findChild<WindowMetrics *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new WindowMetrics(window);
}

WindowMetrics::WindowMetrics(QWidget *window)
    : QObject(window)
    , m_width(window->width())
{
    window->installEventFilter(this);
}

bool WindowMetrics::isMobileSize() const
{
    return common::isMobileSize(m_width);
}

bool WindowMetrics::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        updateWidth(static_cast<QWidget *>(watched)->width());
    return QObject::eventFilter(watched, event);
}

void WindowMetrics::updateWidth(double width)
{
    const double old = m_width;
    // The new width is stored before the signal, so a slot that asks for the form factor gets the
    // new one.
    m_width = width;
    if (isPhone(old) != isPhone(width) || common::isMobileSize(old) != common::isMobileSize(width))
        emit formFactorChanged();
}

} // namespace tavrolo::kit
