#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::shell {

/// The first-screen rule below the start-up: a spinner alone until the athlete settings are
/// loaded, then the home (the navigation shell or the window content).
class FirstScreen final : public QWidget
{
    Q_OBJECT

public:
    /// Takes ownership of `home`; without athlete settings the home shows at once.
    FirstScreen(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                QWidget *home,
                QWidget *parent = nullptr);
    /// Builds the home inside this widget, where it stays.
    FirstScreen(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                const std::function<QWidget *(QWidget *parent)> &buildHome,
                QWidget *parent = nullptr);

private:
    void sync();

    std::shared_ptr<settings::AthleteSettingsNotifier> m_athleteSettings;
    QWidget *m_spinner = nullptr;
    QWidget *m_home = nullptr;
};

} // namespace tavrolo::shell
