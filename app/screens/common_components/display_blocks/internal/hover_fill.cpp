/*
 * Fades a widget's fill colour as the pointer enters and leaves, by filtering the widget's events
 * and running one animation. The object is a child of the widget and the animation a child of the
 * object, so both end with the widget.
 */
#include "screens/common_components/display_blocks/internal/hover_fill.h"

#include <QEvent>
#include <QVariantAnimation>
#include <QWidget>

namespace tavrolo::display_blocks {

// `targetFor` must be callable, as it is called here for the starting colour. It is read from
// `m_options`, which is declared before the colours and so is already filled.
HoverFill::HoverFill(QWidget *widget, Options options)
    : QObject(widget)
    , m_widget(widget)
    , m_options(std::move(options))
    , m_animation(new QVariantAnimation(this))
    , m_current(m_options.targetFor(false))
    , m_target(m_current)
{
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
    m_animation->setDuration(int(m_options.duration.count()));
    m_animation->setEasingCurve(m_options.easing);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_current = value.value<QColor>();
        m_widget->update();
    });
}

// A repeated Enter or Leave changes nothing. The hover state and target are updated before
// `onHover` runs, so the callback sees the new values.
bool HoverFill::eventFilter(QObject *watched, QEvent *event)
{
    const bool entered = event->type() == QEvent::Enter;
    if (watched == m_widget && (entered || event->type() == QEvent::Leave)
        && entered != m_hovered) {
        m_hovered = entered;
        fadeTo(m_options.targetFor(entered));
        if (m_options.onHover)
            m_options.onHover(entered);
    }
    return QObject::eventFilter(watched, event);
}

void HoverFill::fadeTo(const QColor &target)
{
    if (target == m_target)
        return;
    m_target = target;
    // start() has no effect on a running animation, so a fade reversed midway is stopped and
    // begins again from the colour now shown.
    m_animation->stop();
    // A transparent end keeps its hue, so the fill fades out instead of turning black.
    QColor from =
        m_current.alpha() == 0 ? QColor(target.red(), target.green(), target.blue(), 0) : m_current;
    QColor to = target.alpha() == 0 ? QColor(from.red(), from.green(), from.blue(), 0) : target;
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

} // namespace tavrolo::display_blocks
