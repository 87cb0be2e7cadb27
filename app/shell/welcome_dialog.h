#pragma once

#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::settings {
class SettingsNotifier;
}

namespace tavrolo::shell {

/// The help and getting-started sheet: the account row (following the sign-in state while
/// open), adding an integration, the settings, adding a widget and the onboarding again. Every
/// row first closes the sheet. When it goes, the held settings record that it was seen once.
class WelcomeDialog final : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomeDialog(QWidget *parent = nullptr);
    ~WelcomeDialog() override;

    /// The pressable row with this object name, for tests.
    [[nodiscard]] QWidget *row(const QString &name) const;

private:
    void rebuildAccountRow();
    QWidget *addRow(QVBoxLayout *column, const QString &name, std::function<QWidget *()> build);
    /// Closes the sheet, then runs the action with the window it was shown in.
    void closeThen(std::function<void(QWidget *window)> action);

    /// The sheet's services and the sign-in view's.
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<settings::SettingsNotifier> m_settings;
    std::shared_ptr<authentication::AuthNotifier> m_auth;
    QWidget *m_accountSlot = nullptr;
};

/// Opens the sheet through the kit's dialogs: a dialog, or a bottom sheet on a phone-size
/// window when asked. Returns at once.
void showWelcomeDialog(QWidget *context, bool asBottomSheet);

} // namespace tavrolo::shell
