/*
 * Watches every event the application object delivers, from construction to destruction, and turns
 * one exact key combination into a call of the action.
 */
#include "navigation/in_app_shortcut.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tavrolo::navigation {

InAppShortcut::InAppShortcut(QKeyCombination keys, std::function<void()> action, QObject *parent)
    : QObject(parent)
    , m_keys(keys)
    , m_action(std::move(action))
{
    if (auto *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

InAppShortcut::~InAppShortcut()
{
    if (auto *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool InAppShortcut::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The modifiers must match exactly: Ctrl+Shift+R does not trigger Ctrl+R. Repeats of a held
    // key run nothing and travel on to the focused widget.
    if (key->keyCombination() != m_keys || key->isAutoRepeat())
        return false;
    m_action();
    return true;
}

} // namespace tavrolo::navigation
