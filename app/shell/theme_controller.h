#pragma once

#include "runtime/rx.h"

#include <QObject>

namespace tavrolo::shell {

/// The application's dark and light switch. A new controller is dark, so the application
/// starts dark, also after a soft restart.
class ThemeController final : public QObject
{
    Q_OBJECT

public:
    explicit ThemeController(QObject *parent = nullptr);

    [[nodiscard]] runtime::Rx<bool> &isDarkMode() { return m_isDarkMode; }

    void toggleTheme() { m_isDarkMode.set(!m_isDarkMode()); }

private:
    runtime::Rx<bool> m_isDarkMode{true};
};

} // namespace tavrolo::shell
