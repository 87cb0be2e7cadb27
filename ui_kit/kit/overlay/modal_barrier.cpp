/*
 * Paints a black layer of adjustable strength and, while it is active, turns mouse presses on it
 * into a callback.
 */
#include "ui_kit/kit/overlay/modal_barrier.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavrolo::kit {

QColor barrierColor(double alpha, double opacity)
{
    const double share = std::clamp(alpha, 0.0, 1.0) * std::clamp(opacity, 0.0, 1.0);
    // At alpha 0.4 and opacity 0.5 the share is 0.2, which gives 51 of 255.
    return {0, 0, 0, static_cast<int>(std::lround(share * 255))};
}

ModalBarrier::ModalBarrier(double alpha, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_alpha(alpha)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("modal_barrier"));
    setActive(true);
}

void ModalBarrier::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void ModalBarrier::setActive(bool active)
{
    m_active = active;
    // Inactive, the barrier lets presses reach the widgets below, even while it is still painted
    // during a fade.
    setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    setAccessibleName(active ? QStringLiteral("Dismiss") : QString());
}

void ModalBarrier::paintEvent(QPaintEvent *)
{
    const QColor color = barrierColor(m_alpha, m_opacity);
    if (color.alpha() > 0)
        QPainter(this).fillRect(rect(), color);
}

void ModalBarrier::mousePressEvent(QMouseEvent *event)
{
    // Accepted even without a callback, so that the press does not travel on to the parent.
    event->accept();
    if (m_active && m_onTap)
        m_onTap();
}

} // namespace tavrolo::kit
