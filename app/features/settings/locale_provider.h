#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::settings {

/// The user's choice of interface language under the preference "locale_code" (a language code
/// such as "fi"); none means follow the system's.
class LocaleProvider final : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *preferenceKey = "locale_code";

    /// Reads the stored choice; an empty one counts as none.
    explicit LocaleProvider(std::shared_ptr<platform::PreferencesStore> preferences);

    [[nodiscard]] const std::optional<QString> &locale() const { return m_locale; }

    /// A code sets and stores the choice; none or an empty code clears it and removes the
    /// preference. Notifies afterwards.
    void setLocaleCode(const std::optional<QString> &code);

    /// Tells nobody anything afterwards.
    void dispose();

signals:
    void changed();

private:
    std::shared_ptr<platform::PreferencesStore> m_preferences;
    std::optional<QString> m_locale;
    bool m_disposed = false;
};

} // namespace tavrolo::settings
