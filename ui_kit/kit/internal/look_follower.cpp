#include "ui_kit/kit/internal/look_follower.h"

#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QEvent>
#include <QWidget>

namespace tavrolo::kit::internal {

LookFollower::LookFollower(QWidget *widget, std::function<void()> sync)
    : QObject(widget)
    , m_widget(widget)
    , m_sync(std::move(sync))
{
    widget->installEventFilter(this);
    if (const auto theme = ThemeService::registered())
        connect(theme.get(), &ThemeService::themeChanged, this, [this] { m_sync(); });
}

FormFactor LookFollower::formFactor() const
{
    return m_metrics ? m_metrics->formFactor() : FormFactor::Desktop;
}

bool LookFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget
        && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        const QObject *before = m_metrics ? m_metrics->parent() : nullptr;
        attach();
        if ((m_metrics ? m_metrics->parent() : nullptr) != before)
            m_sync();
    }
    return QObject::eventFilter(watched, event);
}

void LookFollower::attach()
{
    // A widget not yet placed in a window follows one only once it is shown as one.
    QWidget *window = m_widget->isWindow() && !m_widget->isVisible() ? nullptr : m_widget->window();
    if (!window || (m_metrics && m_metrics->parent() == window))
        return;
    if (m_metrics)
        disconnect(m_metrics, nullptr, this, nullptr);
    m_metrics = WindowMetrics::of(window);
    connect(m_metrics, &WindowMetrics::formFactorChanged, this, [this] { m_sync(); });
}

} // namespace tavrolo::kit::internal
