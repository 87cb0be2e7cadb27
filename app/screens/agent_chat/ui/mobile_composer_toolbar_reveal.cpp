/*
 * Folds a child widget away and back by driving one value between 0 and 1. The animation writes
 * m_value, and apply() turns it into the child's visibility, opacity and position and this
 * widget's own height. Resizes and layout requests of the child run apply() too, so the geometry
 * follows a toolbar that changes size while nothing is animating.
 */
#include "screens/agent_chat/ui/mobile_composer_toolbar_reveal.h"

#include "common/ui_util.h"
#include "screens/agent_chat/ui/composer_toolbar_rules.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::agent_chat {

MobileComposerToolbarReveal::MobileComposerToolbarReveal(bool collapsed,
                                                         QWidget *child,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_animation(new QVariantAnimation(this))
    , m_value(collapsed ? 0 : 1)
    , m_collapsed(collapsed)
{
    setObjectName(QStringLiteral("agent_chat_toolbar_reveal"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_child->setParent(this);
    m_child->installEventFilter(this);
    m_child->setGraphicsEffect(m_opacity);
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_value = v.toDouble();
        apply();
    });
    // The last valueChanged arrives while the animation still counts as running, which keeps the
    // child visible. This further pass, after it has stopped, is what hides a folded child.
    connect(m_animation, &QVariantAnimation::finished, this, [this] { apply(); });
    apply();
}

void MobileComposerToolbarReveal::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_animation->stop();
    m_animation->setDuration(common::shouldReduceMotion() ? 0 : durationMs);
    m_animation->setDirection(collapsed ? QAbstractAnimation::Backward
                                        : QAbstractAnimation::Forward);
    // The position is read before start(), which jumps to an end of the range and so overwrites
    // m_value. Reversing at 0.25 gives 55 of 220 ms, so a collapse has 55 ms left to run.
    const int at = static_cast<int>(std::lround(m_value * m_animation->duration()));
    m_animation->start();
    m_animation->setCurrentTime(at);
    apply();
}

bool MobileComposerToolbarReveal::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

int MobileComposerToolbarReveal::childHeight() const
{
    // Before the first layout the width may be 0, so the child's preferred width is used to
    // measure it.
    const int width = this->width() > 0 ? this->width() : m_child->sizeHint().width();
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(width)
                                        : m_child->sizeHint().height();
}

QSize MobileComposerToolbarReveal::sizeHint() const
{
    const ToolbarRevealFrame frame = toolbarRevealFrame(m_value, !m_collapsed);
    return {m_child->sizeHint().width(),
            static_cast<int>(std::lround(childHeight() * frame.heightFactor))};
}

QSize MobileComposerToolbarReveal::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void MobileComposerToolbarReveal::apply()
{
    const ToolbarRevealFrame frame = toolbarRevealFrame(m_value, !m_collapsed);
    // A fully folded toolbar is not built: nothing of it takes the pointer or the focus.
    const bool shown = !m_collapsed || isAnimating() || m_value > 0;
    m_child->setVisible(shown);
    m_opacity->setOpacity(frame.opacity);
    // The child keeps its full height and this widget clips it. That height depends on the width
    // alone, so the resize caused by setFixedHeight() leads to the same result and the calls
    // settle.
    const int height = childHeight();
    m_child->setGeometry(0, static_cast<int>(std::lround(frame.slide * height)), width(), height);
    setFixedHeight(static_cast<int>(std::lround(height * frame.heightFactor)));
    updateGeometry();
}

void MobileComposerToolbarReveal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    apply();
}

bool MobileComposerToolbarReveal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child && event->type() == QEvent::LayoutRequest)
        apply();
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::agent_chat
