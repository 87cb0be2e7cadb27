/*
 * Drives a chip's scale from three animations, for entry, exit and hover, each running from 0 to
 * 1. Every step of an animation asks for a repaint, and paintEvent() then reads all three,
 * multiplies them into one factor and lets the subclass draw through the scaled painter. Since the
 * factors multiply, a chip can be growing in, hovered and leaving at once without a jump.
 */
#include "ui_kit/kit/animated_chip.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace tavrolo::kit {

double animatedChipScale(double entry, double exit, double hover, bool hoverGrows)
{
    // A settled, hovered chip gives 1.0 · 1.0 · 1.05 = 1.05, and a finished exit gives 0 whatever
    // the others are. The easing curves leave 0..1 on purpose: entry passes 1 for a moment, and
    // exit first dips below 0, so the chip swells slightly before it shrinks.
    const double hoverScale = hoverGrows ? 1.0 + 0.05 * hover : 1.0;
    return (0.95 + 0.05 * entry) * (1.0 - exit) * hoverScale;
}

AnimatedChip::AnimatedChip(QWidget *parent)
    : QWidget(parent)
    , m_entry(makeAnimation(300, QEasingCurve::OutBack))
    , m_exit(makeAnimation(250, QEasingCurve::InBack))
    , m_hover(makeAnimation(150, QEasingCurve::OutCubic))
{
    setAttribute(Qt::WA_Hover);
    m_entry->start();
}

QVariantAnimation *AnimatedChip::makeAnimation(int durationMs, int easing)
{
    // The chip is the parent and so deletes the animation. The easing comes as an int, which
    // spares the header the QEasingCurve include, and is cast back below.
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::Type(easing));
    connect(animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    return animation;
}

namespace {

double progressOf(const QVariantAnimation *animation)
{
    // A stopped animation that never ran rests at its start; its current value is then empty.
    const QVariant value = animation->currentValue();
    return value.isValid() ? value.toDouble() : 0.0;
}

} // namespace

double AnimatedChip::scale() const
{
    return animatedChipScale(
        progressOf(m_entry), progressOf(m_exit), progressOf(m_hover), m_hoverGrows);
}

double AnimatedChip::hoverProgress() const
{
    return progressOf(m_hover);
}

void AnimatedChip::setHoverGrows(bool grows)
{
    m_hoverGrows = grows;
    update();
}

void AnimatedChip::animateRemoval(std::function<void()> done)
{
    // Drops every connection from the exit animation to this chip, so a second call replaces the
    // earlier done instead of running both. That also removes the repaint connection, which is why
    // the next line makes it again.
    m_exit->disconnect(this, nullptr);
    connect(m_exit, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_exit, &QVariantAnimation::finished, this, [this, done = std::move(done)] {
        // The animation also finishes after growing back, and done must not run a second time
        // then.
        if (m_exit->direction() == QAbstractAnimation::Backward)
            return;
        const QPointer<AnimatedChip> self(this);
        if (done)
            done();
        // An owner that drops the item deletes the chip, at the latest by the next turn.
        QTimer::singleShot(0, self, [self] {
            // Played backwards, the exit value falls from 1 to 0 and the scale climbs from nothing
            // to full size.
            self->m_exit->setDirection(QAbstractAnimation::Backward);
            self->m_exit->start();
        });
    });
    // An earlier removal that was not carried through leaves the direction at Backward.
    m_exit->setDirection(QAbstractAnimation::Forward);
    m_exit->start();
}

void AnimatedChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double factor = scale();
    // Moves the origin to the centre, scales and moves back, so the centre stays put. At factor
    // 0.95 a chip 100 wide is drawn from 2.5 to 97.5.
    painter.translate(centre);
    painter.scale(factor, factor);
    painter.translate(-centre);
    paintChip(painter, QRectF(rect()));
}

void AnimatedChip::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_hover->setDirection(QAbstractAnimation::Forward);
    // A running animation just turns round at its present value, so a quick pass of the pointer
    // causes no jump. Calling start() is needed only once it has stopped.
    if (m_hover->state() != QAbstractAnimation::Running)
        m_hover->start();
}

void AnimatedChip::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_hover->setDirection(QAbstractAnimation::Backward);
    if (m_hover->state() != QAbstractAnimation::Running)
        m_hover->start();
}

} // namespace tavrolo::kit
