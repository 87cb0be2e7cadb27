/*
 * Fades from one content widget to the next by deriving two opacities from one animation that runs
 * from 0 to 1. setCurrent moves the old content to m_leaving, adopts the new one and starts the
 * animation; its ticks go through apply, and finish restores full opacity and deletes the leaving
 * content. Both contents sit in QPointers, which turn null when a widget is deleted, so the
 * helpers accept null.
 */
#include "ui_kit/kit/content_cross_fade.h"

#include "ui_kit/kit/motion.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace tavrolo::kit {

namespace {

void setOpacity(QWidget *widget, double opacity)
{
    if (!widget) {
        return;
    }
    if (opacity >= 1.0) {
        // A settled content paints directly, not through an offscreen pass.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    // The effect is reused from tick to tick; setGraphicsEffect would delete the one it replaces.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

ContentCrossFade::ContentCrossFade(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        apply(value.toDouble());
    });
    connect(m_animation, &QVariantAnimation::finished, this, &ContentCrossFade::finish);
}

void ContentCrossFade::setCurrent(QWidget *content, bool animate)
{
    // stop() does not emit finished, so finish does not run here and the leaving content has to be
    // deleted by hand.
    m_animation->stop();
    // A switch that is still running ends where it is: its leaving content goes now.
    delete m_leaving;
    m_leaving = m_current;
    m_current = content;
    if (content) {
        content->setParent(this);
        content->setGeometry(rect());
        content->show();
        content->raise();
    }
    const Motion motion = Motion::of(MotionKind::CrossFade);
    if (!animate || !m_leaving || motion.duration.count() == 0) {
        apply(1.0);
        finish();
        return;
    }
    // The leaving content takes no input while it fades.
    m_leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setDuration(static_cast<int>(motion.duration.count()));
    m_animation->setEasingCurve(motion.easing);
    // Applied before the start, so that the new content is not painted opaque first.
    apply(0.0);
    m_animation->start();
}

void ContentCrossFade::settle()
{
    m_animation->stop();
    finish();
}

void ContentCrossFade::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *child : {m_current.data(), m_leaving.data()}) {
        if (child) {
            child->setGeometry(rect());
        }
    }
}

void ContentCrossFade::apply(double progress)
{
    // At 0.25 the new content has opacity 0.25 and the old one 0.75.
    m_progress = progress;
    setOpacity(m_current, progress);
    setOpacity(m_leaving, 1.0 - progress);
}

void ContentCrossFade::finish()
{
    m_progress = 1.0;
    setOpacity(m_current, 1.0);
    delete m_leaving;
}

} // namespace tavrolo::kit
