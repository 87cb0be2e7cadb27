#pragma once

#include "runtime/rx.h"

#include <QObject>

#include <memory>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::shell {

/// The application's dark and light switch. A new controller is dark until it is given the
/// preferences, which hold the user's last choice from one start to the next.
class ThemeController final : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *preferenceKey = "dark_mode_enabled";

    explicit ThemeController(QObject *parent = nullptr);

    [[nodiscard]] runtime::Rx<bool> &isDarkMode() { return m_isDarkMode; }

    /// Takes the stored choice, when there is one, and stores every later switch there.
    void keepIn(std::shared_ptr<platform::PreferencesStore> preferences);

    void toggleTheme();

private:
    runtime::Rx<bool> m_isDarkMode{true};
    std::shared_ptr<platform::PreferencesStore> m_preferences;
};

} // namespace tavrolo::shell
