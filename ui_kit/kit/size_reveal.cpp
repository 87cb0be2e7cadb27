/*
 * Drives one progress value from 0 to 1 and derives from it the child's opacity, its visibility
 * and this widget's fixed extent along the axis. setRevealed either applies the end value at once
 * or starts the animation, whose values reach the child through apply. resizeEvent and eventFilter
 * keep the child at its full hint along the axis, so the narrower widget cuts it off instead of
 * squeezing it.
 */
#include "ui_kit/kit/size_reveal.h"

#include "ui_kit/kit/motion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::kit {

SizeReveal::SizeReveal(QWidget *child, Qt::Orientation axis, QWidget *parent, MotionKind motion)
    : QWidget(parent)
    , m_child(child)
    , m_axis(axis)
    , m_motion(motion)
    , m_animation(new QVariantAnimation(this))
{
    m_child->setParent(this);
    m_child->installEventFilter(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        apply(value.toDouble());
    });
    // Begins hidden with no extent along the axis and no input, in line with m_revealed being
    // false.
    apply(0.0);
    setEnabled(false);
}

void SizeReveal::setRevealed(bool revealed, bool animate)
{
    if (revealed == m_revealed)
        return;
    m_revealed = revealed;
    // Input goes at once when hiding: a click into the fading group does nothing.
    setEnabled(revealed);
    if (!revealed && m_child->isAncestorOf(QWidget::focusWidget()))
        QWidget::focusWidget()->clearFocus();
    const Motion motion = Motion::of(m_motion);
    m_animation->stop();
    if (!animate || motion.duration.count() == 0) {
        apply(revealed ? 1.0 : 0.0);
        return;
    }
    {
        // A stopped animation re-evaluates at its last time when its values change: silenced,
        // or the group would jump to the new end before it starts.
        const QSignalBlocker silenced(m_animation);
        // Starts from the progress now shown, so a change of direction halfway goes on without a
        // jump.
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(revealed ? 1.0 : 0.0);
        m_animation->setEasingCurve(revealed ? motion.easing : QEasingCurve(QEasingCurve::Linear));
        // The time shrinks with the distance left: for a 200 ms motion turned round at progress
        // 0.25, hiding takes 50 ms and revealing again would take 150 ms.
        m_animation->setDuration(
            static_cast<int>(std::lround(static_cast<double>(motion.duration.count())
                                         * std::abs((revealed ? 1.0 : 0.0) - m_progress))));
    }
    m_animation->start();
}

QSize SizeReveal::sizeHint() const
{
    // Only the animated axis is scaled; a child 101 px wide gives 51 at progress 0.5. The other
    // axis keeps the child's own hint.
    QSize hint = m_child->sizeHint();
    if (m_axis == Qt::Horizontal)
        hint.setWidth(static_cast<int>(std::lround(hint.width() * m_progress)));
    else
        hint.setHeight(static_cast<int>(std::lround(hint.height() * m_progress)));
    return hint;
}

QSize SizeReveal::minimumSizeHint() const
{
    return sizeHint();
}

void SizeReveal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize full = m_child->sizeHint();
    // The child keeps its full size and is clipped from its end edge.
    m_child->setGeometry(0,
                         0,
                         m_axis == Qt::Horizontal ? full.width() : width(),
                         m_axis == Qt::Horizontal ? height() : full.height());
}

bool SizeReveal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child && event->type() == QEvent::LayoutRequest) {
        // The same progress with a new child hint gives a new fixed extent. The child is then
        // resized here as well, because resizeEvent does not come when this widget's own size
        // stays the same, as it does at progress 0.
        apply(m_progress);
        const QSize full = m_child->sizeHint();
        m_child->resize(m_axis == Qt::Horizontal ? full.width() : width(),
                        m_axis == Qt::Horizontal ? height() : full.height());
    }
    return QWidget::eventFilter(watched, event);
}

void SizeReveal::apply(double progress)
{
    // Stored first, since sizeHint below reads it.
    m_progress = progress;
    if (progress >= 1.0) {
        // A settled group paints directly, not through an offscreen pass on every paint.
        m_child->setGraphicsEffect(nullptr);
    } else {
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_child->graphicsEffect());
        if (!fade) {
            fade = new QGraphicsOpacityEffect(m_child);
            m_child->setGraphicsEffect(fade);
        }
        fade->setOpacity(progress);
    }
    m_child->setVisible(progress > 0.0);
    const QSize hint = sizeHint();
    if (m_axis == Qt::Horizontal)
        setFixedWidth(hint.width());
    else
        setFixedHeight(hint.height());
    updateGeometry();
}

} // namespace tavrolo::kit
