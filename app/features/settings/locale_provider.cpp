/*
 * Holds the chosen language in memory and mirrors it to the preferences store. Without a store the
 * choice still works but lasts only as long as the object.
 */
#include "features/settings/locale_provider.h"

#include "platform/preferences_store.h"

namespace tavrolo::settings {

LocaleProvider::LocaleProvider(std::shared_ptr<platform::PreferencesStore> preferences)
    : m_preferences(std::move(preferences))
{
    const std::optional<QString> stored =
        m_preferences ? m_preferences->getString(QString::fromLatin1(preferenceKey)) : std::nullopt;
    if (stored && !stored->isEmpty())
        m_locale = stored;
}

void LocaleProvider::setLocaleCode(const std::optional<QString> &code)
{
    const QString key = QString::fromLatin1(preferenceKey);
    if (code && !code->isEmpty()) {
        m_locale = code;
        if (m_preferences)
            m_preferences->setValue(key, *code);
    } else {
        m_locale.reset();
        if (m_preferences)
            m_preferences->remove(key);
    }
    // Sent even when the code is unchanged. After dispose the choice is still updated and stored,
    // just not announced.
    if (!m_disposed)
        emit changed();
}

void LocaleProvider::dispose()
{
    m_disposed = true;
    // Without arguments this drops every connection made to this object's signals.
    disconnect();
}

} // namespace tavrolo::settings
