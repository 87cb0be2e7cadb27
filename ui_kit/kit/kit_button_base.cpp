#include "ui_kit/kit/kit_button_base.h"

#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QEvent>
#include <QVariantAnimation>

namespace tavrolo::kit {

KitButtonBase::KitButtonBase(std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent)
    , m_onPressed(std::move(onPressed))
    , m_hover(new QVariantAnimation(this))
{
    m_hover->setStartValue(0.0);
    m_hover->setEndValue(1.0);
    connect(m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
    if (const auto theme = ThemeService::registered())
        connect(theme.get(), &ThemeService::themeChanged, this, &KitButtonBase::sync);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

KitButtonBase::~KitButtonBase() = default;

// A button not placed in a window yet is sized for the desktop.
FormFactor KitButtonBase::formFactor() const
{
    return m_metrics ? m_metrics->formFactor() : FormFactor::Desktop;
}

bool KitButtonBase::isInMobileSizeWindow() const
{
    return m_metrics && m_metrics->isMobileSize();
}

void KitButtonBase::sync()
{
    attachToWindow();
    syncLook();
    updateGeometry();
    update();
}

void KitButtonBase::setRequestedEnabled(bool enabled)
{
    setEnabled(enabled && hasPressAction());
}

const ThemeTokens &KitButtonBase::tokens()
{
    return ThemeService::current();
}

double KitButtonBase::hoverProgress() const
{
    if (m_hover->state() == QAbstractAnimation::Running)
        return m_hover->currentValue().toDouble();
    return underMouse() && isEnabled() ? 1.0 : 0.0;
}

bool KitButtonBase::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        if (followedWindow() != (m_metrics ? m_metrics->parent() : nullptr))
            sync();
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        fadeHover(event->type() == QEvent::Enter);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

QWidget *KitButtonBase::followedWindow() const
{
    // A button not yet placed in a window follows a window only once it is shown as one.
    return isWindow() && !isVisible() ? nullptr : window();
}

void KitButtonBase::attachToWindow()
{
    QWidget *window = followedWindow();
    if (!window || (m_metrics && m_metrics->parent() == window))
        return;
    WindowMetrics *metrics = WindowMetrics::of(window);
    if (m_metrics)
        disconnect(m_metrics, nullptr, this, nullptr);
    m_metrics = metrics;
    connect(metrics, &WindowMetrics::formFactorChanged, this, &KitButtonBase::sync);
}

void KitButtonBase::fadeHover(bool hovered)
{
    const Motion motion = Motion::of(MotionKind::Hover);
    m_hover->stop();
    m_hover->setDuration(static_cast<int>(motion.duration.count()));
    m_hover->setEasingCurve(motion.easing);
    m_hover->setDirection(hovered ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    if (motion.duration.count() > 0)
        m_hover->start();
    update();
}

} // namespace tavrolo::kit
