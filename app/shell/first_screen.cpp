/*
 * Chooses between a busy indicator, the onboarding wizard and the home, and swaps them as the
 * athlete settings load and onboarding completes. The constructor and both change signals lead to
 * sync, which works out the state afresh and builds whatever is due. The wizard is also composed
 * here under a top bar, in a function that does not depend on FirstScreen.
 */
#include "shell/first_screen.h"

#include "authentication/auth_notifier.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "features/settings/athlete_settings_notifier.h"
#include "screens/onboarding/ui/onboarding_wizard_screen.h"
#include "shell/desktop_window_top_bar.h"
#include "shell/window_button_scaffold.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace tavrolo::shell {

// Wraps a ready home in a builder, so both constructors share one path; the layout reparents the
// widget when it is added.
FirstScreen::FirstScreen(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                         QWidget *home,
                         QWidget *parent)
    : FirstScreen(
        std::move(athleteSettings), [home](QWidget *) { return home; }, parent)
{}

FirstScreen::FirstScreen(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                         const std::function<QWidget *(QWidget *parent)> &buildHome,
                         QWidget *parent,
                         Onboarding onboarding)
    : QWidget(parent)
    , m_athleteSettings(std::move(athleteSettings))
    , m_onboarding(std::move(onboarding))
    , m_buildHome(buildHome)
{
    setObjectName(QStringLiteral("firstScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new QProgressBar(this);
    spinner->setObjectName(QStringLiteral("athleteSettingsSpinner"));
    spinner->setRange(0, 0); // busy: no known end
    spinner->setTextVisible(false);
    spinner->setFixedWidth(48);
    m_spinner = spinner;
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    // A home that waits behind the wizard is built only when it is done, so it reads what
    // the wizard stored.
    if (!wizardNeeded()) {
        // Built even while the settings are still loading; sync keeps it hidden until they are
        // ready.
        m_home = m_buildHome(this);
        layout->addWidget(m_home, 1);
    }
    if (m_athleteSettings) {
        connect(m_athleteSettings.get(),
                &settings::AthleteSettingsNotifier::changed,
                this,
                &FirstScreen::sync);
    }
    if (m_onboarding.completion) {
        connect(&m_onboarding.completion->completed(),
                &runtime::RxNotifier::changed,
                this,
                &FirstScreen::sync);
    }
    // Sets the first visible state and starts the settings load if needed, without waiting for a
    // signal.
    sync();
}

bool FirstScreen::wizardNeeded() const
{
    // Without a completion store there is no onboarding to wait for, so the home is due.
    return m_onboarding.completion && !m_onboarding.completion->completed()();
}

QWidget *composeOnboardingWizard(onboarding::ui::OnboardingWizardScreen *screen, QWidget *parent)
{
    auto *wizard = new QWidget(parent);
    wizard->setObjectName(QStringLiteral("firstRunWizard"));
    auto *column = new QVBoxLayout(wizard);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The callback may hold the plain wizard pointer because the bar is its child and is destroyed
    // with it.
    column->addWidget(new DesktopWindowTopBar(
        {.onOpenCommandPalette = [wizard] { openCommandPalette(wizard); }}, wizard));
    column->addWidget(screen, 1);
    return wizard;
}

// The caller checks that no wizard exists. No close callback is passed: this wizard goes away when
// the completion flag changes and sync runs.
void FirstScreen::showWizard()
{
    auto *wizard = composeOnboardingWizard(
        new onboarding::ui::OnboardingWizardScreen(
            {.athleteSettings = m_athleteSettings, .auth = m_onboarding.auth}),
        this);
    static_cast<QVBoxLayout *>(layout())->addWidget(wizard, 1);
    m_wizard = wizard;
}

void FirstScreen::sync()
{
    const bool loaded = !m_athleteSettings || m_athleteSettings->isLoaded();
    if (!loaded) {
        // Reading the settings starts their load when nothing has yet.
        (void)m_athleteSettings->settings();
    }
    // Asked again because the read above may have finished the load at once, in which case this
    // same pass goes on to the wizard or the home.
    const bool ready = !m_athleteSettings || m_athleteSettings->isLoaded();
    const bool wizard = ready && wizardNeeded();
    if (wizard && !m_wizard)
        showWizard();
    // Reached when onboarding has just completed; the m_home check keeps later passes from
    // building a second one.
    if (ready && !wizard && !m_home) {
        m_home = m_buildHome(this);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_home, 1);
    }
    if (!wizard && m_wizard) {
        // The finish that published the flag may still be on the stack below.
        m_wizard->hide();
        m_wizard->deleteLater();
        // Cleared now, since the widget still exists until the event loop deletes it and a later
        // pass must not take it for a live wizard.
        m_wizard = nullptr;
    }
    // The three conditions exclude each other: not ready shows the spinner, ready with onboarding
    // due the wizard, and ready without it the home.
    m_spinner->setVisible(!ready);
    if (m_home)
        m_home->setVisible(ready && !wizard);
    if (m_wizard)
        m_wizard->setVisible(wizard);
}

} // namespace tavrolo::shell
