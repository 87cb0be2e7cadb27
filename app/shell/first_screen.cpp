#include "shell/first_screen.h"

#include "features/settings/athlete_settings_notifier.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace tavrolo::shell {

FirstScreen::FirstScreen(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                         QWidget *home,
                         QWidget *parent)
    : FirstScreen(
        std::move(athleteSettings), [home](QWidget *) { return home; }, parent)
{}

FirstScreen::FirstScreen(std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings,
                         const std::function<QWidget *(QWidget *parent)> &buildHome,
                         QWidget *parent)
    : QWidget(parent)
    , m_athleteSettings(std::move(athleteSettings))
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
    m_home = buildHome(this);
    layout->addWidget(m_home, 1);
    if (m_athleteSettings) {
        connect(m_athleteSettings.get(),
                &settings::AthleteSettingsNotifier::changed,
                this,
                &FirstScreen::sync);
    }
    sync();
}

void FirstScreen::sync()
{
    const bool loaded = !m_athleteSettings || m_athleteSettings->isLoaded();
    if (!loaded) {
        // Reading the settings starts their load when nothing has yet.
        (void)m_athleteSettings->settings();
    }
    const bool showHome = !m_athleteSettings || m_athleteSettings->isLoaded();
    m_spinner->setVisible(!showHome);
    m_home->setVisible(showHome);
}

} // namespace tavrolo::shell
