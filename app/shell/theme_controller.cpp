/*
 * Holds the dark-mode flag and, once keepIn has handed over the preferences, loads the stored
 * choice into it and writes the flag back on each toggle.
 */
#include "shell/theme_controller.h"

#include "platform/preferences_store.h"

namespace tavrolo::shell {

ThemeController::ThemeController(QObject *parent)
    : QObject(parent)
{}

void ThemeController::keepIn(std::shared_ptr<platform::PreferencesStore> preferences)
{
    m_preferences = std::move(preferences);
    if (!m_preferences)
        return;
    // With nothing stored, the flag keeps the value it has.
    if (const std::optional<bool> dark = m_preferences->getBool(QString::fromLatin1(preferenceKey)))
        m_isDarkMode.set(*dark);
}

void ThemeController::toggleTheme()
{
    m_isDarkMode.set(!m_isDarkMode());
    if (m_preferences)
        m_preferences->setValue(QString::fromLatin1(preferenceKey), m_isDarkMode());
}

} // namespace tavrolo::shell
