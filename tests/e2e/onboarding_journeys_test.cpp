// The first-run wizard opened again from the help sheet: from the welcome step through the
// integrations to a chosen template, ending on the home with that dashboard; the stored
// athlete profile stays as it was, and a restart opens on the home.
#include "app_driver.h"
#include "features/home/home_page_controller.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "features/settings/athlete_settings_notifier.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace tavrolo::e2e {
namespace {

class OnboardingJourney : public ::testing::Test
{
protected:
    void SetUp() override
    {
        (void)RunningApp::instance();
        m_found = athlete()->settings();
    }

    // The journeys after this one meet the profile and the dashboards this one found.
    void TearDown() override
    {
        dismissOverlays();
        setDarkTheme(false);
        if (m_found)
            (void)tavrolo::testing::awaitTask(athlete()->updateSettings(*m_found));
        const auto home = runtime::ServiceRegistry::instance().tryFind<home::HomePageController>();
        if (home && home->dashboardNames().size() > 1) {
            const std::vector<QString> names = home->dashboardNames();
            if (std::find(names.begin(), names.end(), QStringLiteral("Running dashboard"))
                != names.end())
                tavrolo::testing::awaitTask(
                    home->removeDashboard(QStringLiteral("Running dashboard")));
        }
    }

    static std::shared_ptr<settings::AthleteSettingsNotifier> athlete()
    {
        return runtime::ServiceRegistry::instance().find<settings::AthleteSettingsNotifier>();
    }

private:
    std::optional<settings::AthleteSettings> m_found;
};

TEST_F(OnboardingJourney, TheHelpSheetOpensTheWizardWhichEndsOnTheChosenDashboard)
{
    // A stored athlete profile whose values the finish keeps.
    settings::AthleteSettings profile = athlete()->settings();
    profile.maxHeartRate = 192;
    profile.weightKg = 66.5;
    ASSERT_TRUE(tavrolo::testing::awaitTask(athlete()->updateSettings(profile)));

    // The wizard opened from the help sheet closes back onto the page it was opened over: the
    // home page here, where the chosen dashboard then shows.
    closeDetailWindows();
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));
    click(waitForWidget(QStringLiteral("helpButton")));
    ASSERT_NE(waitForWidget(QStringLiteral("welcomeDialog"), 5s), nullptr) << describeVisible();
    click(waitForWidget(QStringLiteral("welcomeOnboarding")));
    ASSERT_NE(waitForWidget(QStringLiteral("onboardingWizardPage")), nullptr) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("onboarding-step-0")), nullptr);
    EXPECT_EQ(visibleWidget(QStringLiteral("onboardingProgress")), nullptr)
        << "the welcome step has no progress";
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(setDarkTheme(dark));
        shoot(QStringLiteral("onboarding-welcome-") + (dark ? u"dark" : u"light"));
    }
    ASSERT_TRUE(setDarkTheme(false));

    click(waitForWidget(QStringLiteral("onboardingGetStarted")));
    ASSERT_NE(waitForWidget(QStringLiteral("onboarding-step-1")), nullptr) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("onboardingIntegration-intervals")), nullptr);
    QWidget *progress = visibleWidget(QStringLiteral("onboardingProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->accessibleDescription(), QStringLiteral("1/2"));
    shoot(QStringLiteral("onboarding-integrations-light"));

    click(visibleButton(QStringLiteral("Continue")));
    ASSERT_NE(waitForWidget(QStringLiteral("onboarding-step-2")), nullptr) << describeVisible();
    EXPECT_EQ(progress->accessibleDescription(), QStringLiteral("2/2"));
    click(waitForWidget(QStringLiteral("onboardingTemplate-premade_running")));
    shoot(QStringLiteral("onboarding-template-light"));
    click(visibleButton(QStringLiteral("Open dashboard")));

    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("onboardingWizardPage")) == nullptr;
    })) << describeVisible();
    const auto home = runtime::ServiceRegistry::instance().find<home::HomePageController>();
    ASSERT_TRUE(waitUntil([&home] {
        return home->selectedDashboardName() == QStringLiteral("Running dashboard");
    })) << home->selectedDashboardName().toStdString();
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr) << describeVisible();
    shoot(QStringLiteral("onboarding-finished-home"));
    EXPECT_EQ(athlete()->settings().maxHeartRate, 192);
    EXPECT_EQ(athlete()->settings().weightKg, 66.5);
    EXPECT_TRUE(athlete()->settings().onboardingCompleted);

    RunningApp::restart();
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr) << describeVisible();
    EXPECT_EQ(visibleWidget(QStringLiteral("firstRunWizard")), nullptr);
    EXPECT_TRUE(runtime::ServiceRegistry::instance()
                    .find<onboarding::OnboardingCompletionStore>()
                    ->completed()());
}

} // namespace
} // namespace tavrolo::e2e
