#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::onboarding {
class OnboardingCompletionStore;
}

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::onboarding::ui {
class OnboardingWizardScreen;
}

namespace tavrolo::shell {

/// The first-run wizard under the window's top bar (no sidebar toggle, no title; its palette
/// button opens the command palette), named "firstRunWizard". `screen` is taken.
QWidget *composeOnboardingWizard(onboarding::ui::OnboardingWizardScreen *screen,
                                 QWidget *parent = nullptr);

/// The first-screen rule below the start-up: a spinner alone until the athlete settings are
/// loaded; then, while the completion store's published flag is false, the first-run wizard
/// under the window's top bar; else the home (the navigation shell or the window content).
class FirstScreen final : public QWidget
{
    Q_OBJECT

public:
    /// What the main window's first screen needs for the wizard; without a store the home
    /// shows.
    struct Onboarding
    {
        std::shared_ptr<onboarding::OnboardingCompletionStore> completion;
        std::shared_ptr<authentication::AuthNotifier> auth;
    };

    /// Takes ownership of `home`; without athlete settings the home shows at once.
    FirstScreen(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                QWidget *home,
                QWidget *parent = nullptr);
    /// Builds the home inside this widget, where it stays: at once, or when the wizard is
    /// done.
    FirstScreen(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                const std::function<QWidget *(QWidget *parent)> &buildHome,
                QWidget *parent = nullptr,
                Onboarding onboarding = {});

    /// The wizard while it shows, else null.
    [[nodiscard]] QWidget *wizard() const { return m_wizard; }

private:
    void sync();
    [[nodiscard]] bool wizardNeeded() const;
    void showWizard();

    std::shared_ptr<settings::AthleteSettingsNotifier> m_athleteSettings;
    Onboarding m_onboarding;
    std::function<QWidget *(QWidget *parent)> m_buildHome;
    QWidget *m_spinner = nullptr;
    QPointer<QWidget> m_home;
    QPointer<QWidget> m_wizard;
};

} // namespace tavrolo::shell
