/*
 * Tells a settings page when to look at its window's width again, through event filters on the
 * page and on the window around it. The window is looked up at each show, since the page may have
 * been moved to another one.
 */
#include "screens/settings/ui/internal/window_follower.h"

#include <QEvent>

namespace tavrolo::settings_ui::internal {

WindowFollower::WindowFollower(QWidget *owner, std::function<void()> onChange)
    : QObject(owner)
    , m_owner(owner)
    , m_onChange(std::move(onChange))
{
    owner->installEventFilter(this);
}

WindowFollower::~WindowFollower()
{
    // Null when the window was deleted first.
    if (m_window)
        m_window->removeEventFilter(this);
}

QWidget *WindowFollower::followedWindow() const
{
    QWidget *shownIn = m_owner->window();
    // A widget that is a window itself gets itself back here, which counts as having none.
    return shownIn == m_owner ? nullptr : shownIn;
}

bool WindowFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Show) {
        QWidget *shownIn = followedWindow();
        if (shownIn != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = shownIn;
            if (shownIn)
                shownIn->installEventFilter(this);
        }
        if (m_onChange)
            m_onChange();
    } else if (watched == m_window && event->type() == QEvent::Resize && m_onChange) {
        m_onChange();
    }
    // The events are just observed and go on to their receivers.
    return false;
}

} // namespace tavrolo::settings_ui::internal
