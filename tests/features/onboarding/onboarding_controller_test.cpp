/*
 * Checks the controller behind the onboarding steps: moving between steps and sign-in, which
 * integrations can be used, heart rate zones, finishing, and connecting or disconnecting accounts.
 * OnboardingWorld supplies the fake stores, server and log, and makeController builds a controller
 * on them, so a test sets up the world, acts on the controller and then reads both. Finishing
 * works in a fixed order, first the dashboard, then the athlete settings, then the completion
 * flag, and several tests rest on what is left when one of these fails. Change signals are counted
 * with spies created after the setup.
 */
#include "features/onboarding/onboarding_controller.h"

#include "config/tavrolo_config.h"
#include "features/integrations/integration_services.h"
#include "onboarding_fixture.h"
#include "support/fake_url_launcher.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::onboarding {
namespace {

using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;
using testing::OnboardingWorld;

const l10n::AppLocalizations english = l10n::AppLocalizations::english();

// There are three steps, 0 to 2, with sign-in as a mode laid over the current one. Leaving it by
// nextStep lands on step 1 from anywhere, even from step 2, while previousStep only closes it and
// keeps the step.
TEST(OnboardingControllerTest, NavigationMovesByTheRulesAndNotifiesOnlyOnAChange)
{
    struct Case
    {
        const char *name;
        int startStep;
        bool signIn;
        // A pointer to the method under test, so one loop can run forward and backward moves.
        void (OnboardingController::*move)();
        int step;
        bool signInMode;
        bool notifies;
    };

    // At either end the move does nothing and must stay silent. Leaving sign-in from step 1 also
    // keeps the step, but the mode changes, so that does notify.
    const Case cases[] = {
        {"next from welcome", 0, false, &OnboardingController::nextStep, 1, false, true},
        {"next at the last step", 2, false, &OnboardingController::nextStep, 2, false, false},
        {"back at welcome", 0, false, &OnboardingController::previousStep, 0, false, false},
        {"back from the template step",
         2,
         false,
         &OnboardingController::previousStep,
         1,
         false,
         true},
        {"sign-in from welcome, then done",
         0,
         true,
         &OnboardingController::nextStep,
         1,
         false,
         true},
        {"sign-in from integrations, then done",
         1,
         true,
         &OnboardingController::nextStep,
         1,
         false,
         true},
        {"sign-in from the last step, then done",
         2,
         true,
         &OnboardingController::nextStep,
         1,
         false,
         true},
        {"sign-in from welcome, then back",
         0,
         true,
         &OnboardingController::previousStep,
         0,
         false,
         true},
        {"sign-in from integrations, then back",
         1,
         true,
         &OnboardingController::previousStep,
         1,
         false,
         true},
    };
    OnboardingWorld world;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller for each row keeps the step and mode of the last row from leaking in,
        // though the world is shared.
        const auto controller = world.makeController();
        controller->setCurrentStepForTesting(c.startStep);
        if (c.signIn) {
            controller->goToSignIn();
            EXPECT_TRUE(controller->isSignInMode());
            EXPECT_EQ(controller->currentStep(), c.startStep) << "the step stays under sign-in";
        }
        // Created only now, so the signals from setting the step and entering sign-in are not
        // counted.
        QSignalSpy changes(controller.get(), &OnboardingController::changed);
        (controller.get()->*c.move)();
        EXPECT_EQ(controller->currentStep(), c.step);
        EXPECT_EQ(controller->isSignInMode(), c.signInMode);
        EXPECT_EQ(changes.count(), c.notifies ? 1 : 0);
        EXPECT_EQ(controller->isLastStep(), c.step == 2);
    }
}

TEST(OnboardingControllerTest, AccountIntegrationsNeedASignInAndIntervalsNever)
{
    // Both states run over the whole catalogue, so an integration added later is expected to need
    // an account unless this rule is changed.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        OnboardingWorld world(signedIn);
        const auto controller = world.makeController();
        EXPECT_EQ(controller->isSignedIn(), signedIn);
        for (const auto &integration : integrations::getAvailableIntegrations()) {
            SCOPED_TRACE(integration.name.toStdString());
            const bool intervals = integration.name == QStringLiteral("intervals");
            EXPECT_EQ(controller->isIntegrationToggleEnabled(integration), signedIn || intervals);
            const auto reason = controller->getIntegrationDisabledReason(integration, english);
            if (signedIn || intervals) {
                // A reason is given exactly when the toggle is disabled; an enabled one has none,
                // rather than an empty text.
                EXPECT_EQ(reason, std::nullopt);
            } else {
                EXPECT_EQ(reason, QStringLiteral("Needs a Tavrolo account"));
                // The language comes with the call, so one controller can answer in both.
                EXPECT_EQ(controller->getIntegrationDisabledReason(
                              integration, l10n::AppLocalizations::finnish()),
                          QStringLiteral("Vaatii Tavrolo-tilin"));
            }
        }
    }
}

TEST(OnboardingControllerTest, TheBestIntegrationsFollowTheConnectedOnes)
{
    struct Case
    {
        const char *name;
        QStringList connected;
        const char *training;
        const char *recovery;
    };

    // The two choices rank differently: with garmin and oura connected, garmin wins for training
    // and oura for recovery. With nothing connected each still has a fallback, files for training
    // and oura for recovery.
    const Case cases[] = {
        {"nothing connected: sessions come from files", {}, "file", "oura"},
        {"polar only", {QStringLiteral("polar")}, "polar", "polar"},
        {"garmin and oura", {QStringLiteral("garmin"), QStringLiteral("oura")}, "garmin", "oura"},
        {"oura only", {QStringLiteral("oura")}, "oura", "oura"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingWorld world(true, c.connected);
        const auto controller = world.makeController();
        // The statuses must be there when makeController returns. Otherwise the row with nothing
        // connected would pass just because nothing had been loaded.
        ASSERT_TRUE(controller->integrationStatusesLoaded());
        for (const QString &key : c.connected)
            EXPECT_TRUE(controller->isIntegrationConnected(key)) << key.toStdString();
        EXPECT_EQ(controller->bestTrainingIntegration(), QString::fromLatin1(c.training));
        EXPECT_EQ(controller->bestRecoveryIntegration(), QString::fromLatin1(c.recovery));
    }
}

TEST(OnboardingControllerTest, HeartRateZonesRoundHalvesAwayFromZero)
{
    // Reduces the zones to pairs of bounds, so a whole set can be compared at once.
    const auto bounds = [](std::int64_t max) {
        std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
        for (const auto &zone : OnboardingController::calculateHeartRateZones(max))
            pairs.emplace_back(zone.lowerBound, zone.upperBound);
        return pairs;
    };
    using Bounds = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // The bounds fit 65, 75, 85 and 95 percent as upper limits, with the next zone starting one
    // percent higher. For 190, 75 percent is 142.5 and becomes 143, and 95 percent is 180.5 and
    // becomes 181; rounding halves to even would give 142 and 180.
    EXPECT_EQ(bounds(190), (Bounds{{0, 124}, {125, 143}, {144, 162}, {163, 181}, {182, 190}}));
    // Each bound is rounded by itself, so neighbouring zones need not touch: 65 percent of 180 is
    // 117 and 66 percent is 118.8, which gives 119.
    EXPECT_EQ(bounds(180), (Bounds{{0, 117}, {119, 135}, {137, 153}, {155, 171}, {173, 180}}));
    const auto zones = OnboardingController::calculateHeartRateZones(180);
    EXPECT_EQ(zones.front().name, QStringLiteral("Zone 1"));
    EXPECT_EQ(zones.back().name, QStringLiteral("Zone 5"));
    EXPECT_EQ(zones.front().color, settings::defaultHeartRateZones().front().color);
}

TEST(OnboardingControllerTest, SkippingMarksOnlyTheProfileCompletedAndPublishesTheFlag)
{
    OnboardingWorld world;
    // Values unlike the defaults, so a skip that wrote a fresh profile over the stored one would
    // be noticed.
    settings::AthleteSettings stored;
    stored.maxHeartRate = 195;
    stored.weightKg = 64.5;
    world.athleteStore->stored = stored;
    const auto controller = world.makeController();
    // A template is chosen on purpose: finishing without localizations is a skip and must ignore
    // it.
    controller->setSelectedDashboardTemplate(QStringLiteral("premade_running"));
    EXPECT_FALSE(world.completion->completed()());

    EXPECT_TRUE(tavrolo::testing::awaitTask(controller->finishOnboarding()));

    ASSERT_TRUE(world.athleteStore->stored);
    // Copying the stored profile and changing one field means the comparison covers all the others
    // too.
    settings::AthleteSettings expected = stored;
    expected.onboardingCompleted = true;
    EXPECT_EQ(*world.athleteStore->stored, expected);
    EXPECT_TRUE(world.dashboards->rows.empty()) << "a skip creates no dashboard";
    EXPECT_TRUE(world.completion->completed()());
    EXPECT_TRUE(world.completion->isCompleted()) << "the flag is stored";
    EXPECT_FALSE(controller->isFinishing());
    EXPECT_EQ(controller->errorMessage(), std::nullopt);
}

TEST(OnboardingControllerTest, FinishingWithATemplateSavesOneGridDashboardAndTheProfile)
{
    OnboardingWorld world;
    const auto controller = world.makeController();
    controller->setSelectedDashboardTemplate(QStringLiteral("premade_running"));

    // Passing the localizations is what makes this a real finish. They also supply the dashboard's
    // name.
    EXPECT_TRUE(tavrolo::testing::awaitTask(controller->finishOnboarding(english)));

    ASSERT_EQ(world.dashboards->rows.size(), 1U);
    const dashboard::Dashboard &created = world.dashboards->rows.front();
    EXPECT_EQ(created.name, QStringLiteral("Running dashboard"));
    EXPECT_EQ(created.layoutType, dashboard::DashboardLayoutType::Grid);
    EXPECT_EQ(created.widgets.size(), 8U);
    EXPECT_FALSE(created.isPublic);
    EXPECT_EQ(created.id.size(), 36);
    ASSERT_TRUE(world.athleteStore->stored);
    EXPECT_TRUE(world.athleteStore->stored->onboardingCompleted);
    // Nothing was stored before, so the saved profile starts from the defaults, with a weight of
    // 70.0.
    EXPECT_EQ(world.athleteStore->stored->weightKg, 70.0);
    EXPECT_TRUE(world.completion->completed()());
}

TEST(OnboardingControllerTest, TheEmptyChoiceCreatesNoDashboardAndStillCompletes)
{
    OnboardingWorld world;
    const auto controller = world.makeController();
    controller->setSelectedDashboardTemplate(QStringLiteral("premade_sleep"));
    // The later choice replaces the earlier one. Unlike a skip, this finish gets localizations, so
    // it is the missing template that prevents the dashboard.
    controller->setSelectedDashboardTemplate(std::nullopt);

    EXPECT_TRUE(tavrolo::testing::awaitTask(controller->finishOnboarding(english)));

    EXPECT_TRUE(world.dashboards->rows.empty());
    EXPECT_TRUE(world.completion->completed()());
}

TEST(OnboardingControllerTest, ARetryAfterAFailedSettingsSaveCreatesNoSecondDashboard)
{
    OnboardingWorld world;
    const auto controller = world.makeController();
    controller->setSelectedDashboardTemplate(QStringLiteral("premade_running"));
    // The settings come after the dashboard, so this failure strikes when the dashboard has
    // already been saved.
    world.athleteStore->failWrites = true;

    EXPECT_FALSE(tavrolo::testing::awaitTask(controller->finishOnboarding(english)));
    EXPECT_EQ(controller->errorMessage(), QStringLiteral("Could not save athlete settings"));
    EXPECT_FALSE(controller->isFinishing());
    EXPECT_EQ(world.dashboards->rows.size(), 1U) << "the created dashboard stays";
    EXPECT_FALSE(world.completion->completed()());
    EXPECT_TRUE(world.log.messages().contains(QStringLiteral("Could not finish onboarding")));

    // The same controller is used again, because it is the one that remembers which template it
    // has created. The retry then only has to do the remaining steps.
    world.athleteStore->failWrites = false;
    EXPECT_TRUE(tavrolo::testing::awaitTask(controller->finishOnboarding(english)));
    EXPECT_EQ(world.dashboards->rows.size(), 1U) << "the same template is not created twice";
    EXPECT_EQ(controller->errorMessage(), std::nullopt);

    // What is remembered is the template and not just that some dashboard exists, so a different
    // choice adds a second row.
    controller->setSelectedDashboardTemplate(QStringLiteral("premade_cycling"));
    EXPECT_TRUE(tavrolo::testing::awaitTask(controller->finishOnboarding(english)));
    EXPECT_EQ(world.dashboards->rows.size(), 2U) << "another template is created too";
}

TEST(OnboardingControllerTest, FailedFinishesSayWhyAndKeepWhatIsDone)
{
    struct Case
    {
        const char *name;
        const char *templateId;
        bool failDashboardSave;
        bool refuseFlag;
        const char *error;
        bool settingsSaved;
    };

    // The rows fail at different points of the sequence. The first two stop at the dashboard,
    // before the settings are written; the refused flag comes last, so the settings are already
    // saved by then.
    const Case cases[] = {
        {"unknown template",
         "premade_rowing",
         false,
         false,
         "Selected dashboard template is unavailable",
         false},
        {"dashboard save fails", "premade_sleep", true, false, "Failed to save dashboard", false},
        {"flag refused", "", false, true, "Could not save onboarding completion", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingWorld world;
        const auto controller = world.makeController();
        controller->setSelectedDashboardTemplate(QString::fromLatin1(c.templateId));
        // Both switches are set after the controller is built, so they affect only the finish.
        world.dashboards->failSaves = c.failDashboardSave;
        world.preferences->setRefusesWrites(c.refuseFlag);

        EXPECT_FALSE(tavrolo::testing::awaitTask(controller->finishOnboarding(english)));
        // Stops the test if there is no message, since the next check dereferences it.
        ASSERT_TRUE(controller->errorMessage());
        // Only the start is compared, which leaves room for a cause appended to the message.
        EXPECT_TRUE(controller->errorMessage()->startsWith(QString::fromLatin1(c.error)))
            << controller->errorMessage()->toStdString();
        EXPECT_EQ(world.athleteStore->stored.has_value(), c.settingsSaved);
        EXPECT_FALSE(world.completion->completed()());
        EXPECT_TRUE(world.dashboards->rows.empty());
    }
}

TEST(OnboardingControllerTest, ASecondFinishWhileOneRunsReturnsFalseAtOnce)
{
    OnboardingWorld world;
    // The delay keeps the first finish waiting in its settings write while the second one is
    // tried.
    world.athleteStore->writeDelay = std::chrono::milliseconds(50);
    const auto controller = world.makeController();
    auto first = controller->finishOnboarding();
    // Already true without the event loop having run: the mark is set within the call itself,
    // before the first wait, and that is what turns the second call away.
    EXPECT_TRUE(controller->isFinishing());
    EXPECT_FALSE(tavrolo::testing::awaitTask(controller->finishOnboarding()));
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(first)));
    // One write shows that the second call stopped before the settings instead of repeating them.
    EXPECT_EQ(world.athleteStore->writes, 1);
}

TEST(OnboardingControllerTest, DisconnectingOuraSendsTheDeleteAndReloadsTheStatuses)
{
    OnboardingWorld world(true, {QStringLiteral("oura")});
    const auto controller = world.makeController();
    ASSERT_TRUE(controller->isIntegrationConnected(QStringLiteral("oura")));

    // Changed only after the controller has loaded oura as connected, so a later load gets a
    // different answer from the first.
    world.connectedIntegrations.clear();
    QSignalSpy changes(controller.get(), &OnboardingController::changed);
    // The task is kept and awaited later, so the loading mark can be seen while the request is
    // under way.
    auto run = controller->disconnectOAuthIntegration(QStringLiteral("oura"));
    EXPECT_TRUE(controller->isIntegrationLoading(QStringLiteral("oura")));
    tavrolo::testing::awaitTask(std::move(run));

    EXPECT_FALSE(controller->isIntegrationLoading(QStringLiteral("oura")));
    // Without this flag the loop would pass even if no DELETE had been sent.
    bool deleted = false;
    for (const auto &request : world.server.requests()) {
        if (request.method == "DELETE") {
            deleted = true;
            EXPECT_EQ(request.path(), QStringLiteral("/api/oura/connection-status"));
            EXPECT_EQ(request.header("authorization"), QByteArray("Bearer token"));
        }
    }
    EXPECT_TRUE(deleted);
    // At least two, because reloading the statuses may send signals of its own.
    EXPECT_GE(changes.count(), 2) << "the loading mark on and off";
}

TEST(OnboardingControllerTest, AFailedDisconnectClearsTheMarkReloadsAndRaises)
{
    OnboardingWorld world(true, {QStringLiteral("polar")});
    // Set before the controller is made, since its first load already goes through this handler.
    // Only the DELETE fails; other requests still get the user record.
    world.server.setHandler([&world](const RecordedRequest &request) {
        if (request.method == "DELETE")
            return ScriptedResponse::json(500, R"({"error":"down"})");
        return ScriptedResponse::json(200, world.userRecord());
    });
    const auto controller = world.makeController();
    // The error has to reach the caller, and the checks below show that the clean-up happens all
    // the same.
    EXPECT_THROW(tavrolo::testing::awaitTask(
                     controller->disconnectOAuthIntegration(QStringLiteral("polar"))),
                 std::exception);
    EXPECT_FALSE(controller->isIntegrationLoading(QStringLiteral("polar")));
    // The user record still lists polar, so the connection must not be dropped just because a
    // disconnect was tried.
    EXPECT_TRUE(controller->isIntegrationConnected(QStringLiteral("polar")));
}

TEST(OnboardingControllerTest, WithoutACoordinatorTheConnectOpensTheWebPage)
{
    OnboardingWorld world(true);
    const auto launcher = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    // Registered under the interface type, because the registry looks services up by type and the
    // controller knows only UrlLauncher.
    runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    const auto controller = world.makeController();

    tavrolo::testing::awaitTask(controller->connectOAuthIntegration(QStringLiteral("garmin")));

    // Must hold before front() is used, which is undefined on an empty list.
    ASSERT_EQ(launcher->launched.size(), 1U);
    EXPECT_TRUE(launcher->launched.front().path().endsWith(QStringLiteral("/oauth-start/garmin")))
        << launcher->launched.front().toString().toStdString();
    // Opening the page ends the task's work, so the mark is cleared without waiting for the
    // sign-in in the browser.
    EXPECT_FALSE(controller->isIntegrationLoading(QStringLiteral("garmin")));
    // The registry is shared by the whole process, so the launcher is taken out again for the
    // tests that follow.
    runtime::ServiceRegistry::instance().remove<platform::UrlLauncher>();
}

TEST(OnboardingControllerTest, ADisposedControllerNoLongerNotifies)
{
    OnboardingWorld world;
    const auto controller = world.makeController();
    QSignalSpy changes(controller.get(), &OnboardingController::changed);
    // Disposing does not destroy the object, so calls on it remain valid and only its signals
    // stop.
    controller->dispose();
    // From step 0 this would normally notify once, as the navigation table shows. The load after
    // it covers work that ends after the disposal.
    controller->nextStep();
    tavrolo::testing::awaitTask(controller->loadIntegrationStatuses());
    EXPECT_TRUE(controller->isDisposed());
    EXPECT_EQ(changes.count(), 0);
}

} // namespace
} // namespace tavrolo::onboarding
