#include "features/integrations/integration_info_controller.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/oauth/deep_link_handler.h"
#include "features/integrations/oauth/oauth_callback_intake.h"
#include "features/integrations/oauth/oauth_coordinator.h"
#include "features/onboarding/onboarding_controller.h"
#include "l10n/l10n.h"
#include "platform/in_memory_secure_store.h"
#include "runtime/clock.h"
#include "screens/onboarding/ui/onboarding_progress_indicator.h"
#include "screens/onboarding/ui/onboarding_wizard_screen.h"
#include "support/fake_url_launcher.h"
#include "support/loopback_sign_in.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/wait_for.h"
#include "support/widget_clicks.h"
#include "tests/features/onboarding/onboarding_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::onboarding::ui {
namespace {

using tavrolo::testing::clickCentre;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;
using tavrolo::testing::settleEvents;

/// The wizard in a shown window over an OnboardingWorld.
class OnboardingWizardTest : public tavrolo::testing::ThemedTest
{
protected:
    // The launcher goes into the process-wide registry, so a clicked link ends up in its launched
    // list, where tests read it. The base class is set up first and torn down last.
    void SetUp() override
    {
        ThemedTest::SetUp();
        runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    }

    void TearDown() override
    {
        // The window goes before the world, because its screen was given the world's settings, its
        // auth object and a pointer to its registry. In a test that never called show() the
        // pointer is null, which delete accepts.
        delete m_window;
        world.reset();
        // The active language is process-wide too. Tests that switch to Finnish rely on this line
        // to keep the next test's expected English texts valid.
        l10n::L10n::setActive(std::nullopt);
        auto &registry = runtime::ServiceRegistry::instance();
        registry.remove<platform::UrlLauncher>();
        // One test registers this controller itself; taking it out here, whichever test ran, keeps
        // it from reaching the next one.
        registry.remove<intervals::IntervalsIntegrationInfoController>();
        ThemedTest::TearDown();
    }

    // Replaces the whole world, including counters, recorded requests and anything registered in
    // it. Call it before show(), which hands the world's parts to the new screen.
    void makeWorld(bool signedIn = false, QStringList connected = {})
    {
        world = std::make_unique<testing::OnboardingWorld>(signedIn, std::move(connected));
    }

    // Can be called repeatedly: the window is built anew while the world stays, so a loop over
    // widths keeps its data. A test that prepared no world gets a signed-out one with nothing
    // connected. The first load has been given time to settle when this returns.
    OnboardingWizardScreen *show(int width = 1000, int height = 860)
    {
        if (!world)
            makeWorld();
        // The old screen is a child of the old window and is deleted with it, so pointers to its
        // widgets, and the previous value of screen, must not be used after this.
        delete m_window;
        m_window = new QWidget;
        m_window->resize(width, height);
        auto *layout = new QVBoxLayout(m_window);
        // Without margins the screen is exactly as wide as the window, which the side padding test
        // depends on when it computes the content width.
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new OnboardingWizardScreen(
            {.athleteSettings = world->athlete, .auth = world->auth, .registry = &world->registry},
            m_window);
        layout->addWidget(screen);
        m_window->show();
        testing::OnboardingWorld::settle(*screen->controller());
        settleEvents(10);
        return screen;
    }

    // Usable only after show(), since screen is null until then. The controller belongs to the
    // current screen, so fetch it again after another show().
    [[nodiscard]] OnboardingController &controller() const { return *screen->controller(); }

    // Returns the first widget of that name that is not hidden within the window, or null. Going
    // through all matches matters when a hidden widget bears the same name as the shown one. Tests
    // use null as the proof that something is not on offer.
    [[nodiscard]] QWidget *visible(const QString &name) const
    {
        for (QWidget *widget : m_window->findChildren<QWidget *>(name)) {
            if (widget->isVisibleTo(m_window))
                return widget;
        }
        return nullptr;
    }

    // Searches below every top-level window, so it also finds the contents of dialogs that are
    // windows of their own, which may lie outside the wizard's window. Unlike visible() it asks
    // for isVisible(), so a widget in a window that is not shown does not count. A top-level
    // widget is not compared itself, only what lies below it; a dialog with a parent is found
    // through that parent.
    [[nodiscard]] QWidget *overlayWidget(const QString &name) const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QWidget *widget : top->findChildren<QWidget *>(name)) {
                if (widget->isVisible())
                    return widget;
            }
        }
        return nullptr;
    }

    // The marker keeps a missing widget, or one that is neither label nor button, apart from one
    // whose text is empty, and it shows up plainly in a failed comparison.
    [[nodiscard]] QString text(const QString &name) const
    {
        if (auto *label = qobject_cast<QLabel *>(visible(name)))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(visible(name)))
            return button->text();
        return QStringLiteral("<none>");
    }

    // Reads the message labels without asking whether they are visible, so a message counts from
    // the moment its label exists in the window until the label is deleted.
    [[nodiscard]] QStringList toasts() const
    {
        QStringList shown;
        for (QLabel *label : m_window->findChildren<QLabel *>(QStringLiteral("toast-message")))
            shown << label->text();
        return shown;
    }

    // The name belongs to the widget around the line edit, so the edit is looked up inside it. Old
    // text is cleared first, then the value is sent key by key, as a user would enter it; an empty
    // value just leaves the field empty. A failed ASSERT leaves only this helper, and the calling
    // test runs on.
    void type(const QString &field, const QString &value)
    {
        auto *line = visible(field) ? visible(field)->findChild<QLineEdit *>() : nullptr;
        ASSERT_NE(line, nullptr) << field.toStdString();
        line->clear();
        QTest::keyClicks(line, value);
        settleEvents();
    }

    // Moves through the controller instead of the buttons and only forwards: from step 0,
    // goToStep(2) calls nextStep() twice, while a step at or behind the current one calls nothing.
    void goToStep(int step)
    {
        for (int i = controller().currentStep(); i < step; ++i)
            controller().nextStep();
        settleEvents(5);
    }

    std::unique_ptr<testing::OnboardingWorld> world;
    std::shared_ptr<tavrolo::testing::FakeUrlLauncher> launcher =
        std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    // Owned by the window and replaced by each show().
    OnboardingWizardScreen *screen = nullptr;

private:
    // Has no parent, so the fixture deletes it, in show() before building the next one and in
    // TearDown().
    QWidget *m_window = nullptr;
};

TEST_F(OnboardingWizardTest, TheWelcomeStepHasNoHeaderAndGetStartedShowsOneOfTwo)
{
    show();
    EXPECT_NE(visible(QStringLiteral("onboarding-step-0")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("onboardingHeader")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("onboardingProgress")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("onboardingBack")), nullptr);

    clickCentre(visible(QStringLiteral("onboardingGetStarted")));
    ASSERT_NE(visible(QStringLiteral("onboarding-step-1")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("onboarding-step-0")), nullptr);
    QWidget *progress = visible(QStringLiteral("onboardingProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->accessibleName(), QStringLiteral("Setup progress"));
    EXPECT_EQ(progress->accessibleDescription(), QStringLiteral("1/2"));
    // The welcome step is not counted: of the steps 0, 1 and 2, step 1 reads 1/2 and step 2 reads
    // 2/2.
    controller().nextStep();
    settleEvents();
    EXPECT_EQ(progress->accessibleDescription(), QStringLiteral("2/2"));
}

TEST_F(OnboardingWizardTest, SignInFromWelcomeShowsOneOfTwoAndBackReturnsToWelcome)
{
    show();
    clickCentre(visible(QStringLiteral("onboardingHaveAccount")));
    ASSERT_NE(visible(QStringLiteral("onboardingSignInStep")), nullptr);
    ASSERT_NE(visible(QStringLiteral("onboardingProgress")), nullptr);
    // Sign-in has no number of its own; it takes the first place, the one the integrations step
    // has too.
    EXPECT_EQ(visible(QStringLiteral("onboardingProgress"))->accessibleDescription(),
              QStringLiteral("1/2"));
    clickCentre(visible(QStringLiteral("onboardingBack")));
    EXPECT_NE(visible(QStringLiteral("onboarding-step-0")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("onboardingHeader")), nullptr);
}

TEST_F(OnboardingWizardTest, WithoutASignInServerNeitherStepOffersSignIn)
{
    // A named local, so that it lasts until the test ends, and made before show(), so that the
    // wizard is built while no sign-in server is there.
    const tavrolo::testing::WithoutSignInServer noServer;
    show();
    EXPECT_EQ(visible(QStringLiteral("onboardingHaveAccount")), nullptr);
    ASSERT_NE(visible(QStringLiteral("onboardingGetStarted")), nullptr);
    clickCentre(visible(QStringLiteral("onboardingGetStarted")));
    ASSERT_NE(visible(QStringLiteral("onboardingAccountNote")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("onboardingAccountSignIn")), nullptr);
}

// A build that can give no account names the services that need one once, offers no cards
// for them, names no service it does not list, and says how activity files come in.
TEST_F(OnboardingWizardTest, WithoutASignInServerTheAccountServicesAreNamedOnceAndFilesOffered)
{
    const tavrolo::testing::WithoutSignInServer noServer;
    show();
    goToStep(1);
    for (const char *key : {"oura", "polar", "garmin"})
        EXPECT_EQ(visible(QStringLiteral("onboardingIntegration-") + QLatin1String(key)), nullptr)
            << key;
    EXPECT_NE(visible(QStringLiteral("onboardingIntegration-intervals")), nullptr);
    auto *note = qobject_cast<QLabel *>(visible(QStringLiteral("onboardingAccountNoteText")));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(),
              QStringLiteral("Oura, Polar Flow and Garmin Connect need a Tavrolo account, which "
                             "this version of Tavrolo does not offer. Intervals.icu connects with "
                             "your own API key."));
    // Collects the visible labels of the whole screen, so the two checks below hold wherever in
    // the step the words might stand. A failure prints the texts separated by bars.
    QStringList texts;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        if (label->isVisible())
            texts << label->text();
    EXPECT_FALSE(texts.join(u' ').contains(QStringLiteral("Apple Health")))
        << texts.join(u'|').toStdString();
    EXPECT_NE(visible(QStringLiteral("onboardingFileImportNote")), nullptr);
    EXPECT_TRUE(texts.join(u' ').contains(QStringLiteral(".fit and .tcx")))
        << texts.join(u'|').toStdString();
}

TEST_F(OnboardingWizardTest, TheBackButtonIsDisabledWhileFinishing)
{
    makeWorld();
    // Long enough that the finish is still saving while the header is looked at, also on a
    // loaded machine; the finish is awaited below, so the delay costs only itself.
    world->athleteStore->writeDelay = std::chrono::milliseconds(2000);
    show();
    goToStep(2);
    ASSERT_NE(visible(QStringLiteral("onboardingBack")), nullptr);
    // Establishes that the button starts out enabled; otherwise finding it disabled later would
    // say nothing about the finish.
    ASSERT_TRUE(visible(QStringLiteral("onboardingBack"))->isEnabled());
    // The task is held and not awaited yet, so the finish is under way while the header is
    // examined. It is awaited before the test ends, while the world it writes to still exists.
    auto finish = controller().finishOnboarding(l10n::AppLocalizations::english());
    // The header is rebuilt, and a new button shows on a later turn of the event loop.
    const auto backShown = [this](bool enabled) {
        return tavrolo::testing::waitFor([this, enabled] {
            // During a rebuild there may be no button for a moment. That counts as neither enabled
            // nor disabled, so the wait goes on instead of reading through null.
            QWidget *back = visible(QStringLiteral("onboardingBack"));
            return back && back->isEnabled() == enabled;
        });
    };
    EXPECT_TRUE(backShown(false));
    EXPECT_TRUE(controller().isFinishing());
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(finish)));
    // This test sets no close callback, so the wizard is still standing after the finish and its
    // button can be seen enabled again.
    EXPECT_TRUE(backShown(true));
}

TEST_F(OnboardingWizardTest, ASuccessfulFinishClosesThePushedPageAndAFailedOneDoesNot)
{
    struct Case
    {
        const char *name;
        // Also picks the button to press: step 0 is finished through the skip button, any other
        // step through the next button.
        int step;
        bool fails;
        int closes;
    };

    // Covers both ways to finish. The failing case shows that a failed save neither closes the
    // page nor passes silently: closes stays 0 and the error appears, even on the welcome step.
    for (const Case &c : {Case{"skip on welcome", 0, false, 1},
                          Case{"failed skip", 0, true, 0},
                          Case{"template step", 2, false, 1}}) {
        SCOPED_TRACE(c.name);
        makeWorld();
        world->athleteStore->failWrites = c.fails;
        show();
        int closes = 0;
        // Stands in for the page that would be closed and reports success; the count shows a
        // second call as well as a missing one.
        screen->setClosePage([&closes] {
            ++closes;
            return true;
        });
        goToStep(c.step);
        clickCentre(visible(c.step == 0 ? QStringLiteral("onboardingSkipButton")
                                        : QStringLiteral("onboardingNextButton")));
        ASSERT_TRUE(tavrolo::testing::waitFor([&] { return !controller().isFinishing(); }));
        settleEvents();
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(visible(QStringLiteral("onboardingFinishError")) != nullptr, c.fails);
    }
}

TEST_F(OnboardingWizardTest, TheSidePaddingFollowsTheWidthAndTheContentStaysWithin640)
{
    // The wide padding starts exactly at 768, so the two neighbouring widths pin the boundary.
    EXPECT_EQ(OnboardingWizardScreen::horizontalPadding(767), 16);
    EXPECT_EQ(OnboardingWizardScreen::horizontalPadding(768), 32);
    // With 767 the padding leaves 767 - 32 = 735, with 768 it leaves 768 - 64 = 704 and with 1400
    // it leaves 1336. All exceed 640, so the content is expected to be 640 wide each time while
    // the padding changes from 16 to 32.
    for (const int width : {767, 768, 1400}) {
        SCOPED_TRACE(width);
        show(width);
        const int side = screen->layout()->contentsMargins().left();
        EXPECT_EQ(side, width >= 768 ? 32 : 16);
        QWidget *content = visible(QStringLiteral("onboardingContent"));
        ASSERT_NE(content, nullptr);
        EXPECT_LE(content->width(), OnboardingWizardScreen::maxContentWidth);
        EXPECT_EQ(content->width(), std::min(width - 2 * side, 640));
    }
}

TEST_F(OnboardingWizardTest, AStepOutsideTheRangeShowsTheWelcomeStep)
{
    show();
    // The wizard's steps are 0 to 2. The value is set directly, since the point is how the screen
    // picks a view for a number it does not know.
    controller().setCurrentStepForTesting(7);
    settleEvents();
    EXPECT_NE(visible(QStringLiteral("onboarding-step-0")), nullptr);
}

TEST_F(OnboardingWizardTest, SignInOpensInRegisterModeAndItsSwitchKeepsTheTypedValues)
{
    show();
    controller().goToSignIn();
    settleEvents();
    EXPECT_EQ(text(QStringLiteral("onboardingSignInTitle")), QStringLiteral("Create your account"));
    EXPECT_NE(visible(QStringLiteral("onboardingLegalConsent")), nullptr);
    type(QStringLiteral("onboardingEmail"), QStringLiteral("aino@example.fi"));
    type(QStringLiteral("onboardingPassword"), QStringLiteral("secret"));
    EXPECT_EQ(text(QStringLiteral("onboardingSignInModeSwitch")),
              QStringLiteral("Already have an account? Sign in"));
    // The switch changes title and consent text but must not lose what was typed, so both fields
    // are read again afterwards.
    clickCentre(visible(QStringLiteral("onboardingSignInModeSwitch")));
    EXPECT_EQ(text(QStringLiteral("onboardingSignInTitle")), QStringLiteral("Sign in to Tavrolo"));
    EXPECT_EQ(visible(QStringLiteral("onboardingLegalConsent")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("onboardingEmail"))->findChild<QLineEdit *>()->text(),
              QStringLiteral("aino@example.fi"));
    EXPECT_EQ(visible(QStringLiteral("onboardingPassword"))->findChild<QLineEdit *>()->text(),
              QStringLiteral("secret"));

    // Back to register mode first: the terms link is clicked there because the consent text is
    // gone while signing in, as checked above.
    clickCentre(visible(QStringLiteral("onboardingSignInModeSwitch")));
    clickCentre(visible(QStringLiteral("onboardingTermsLink")));
    ASSERT_EQ(launcher->launched.size(), 1U);
    EXPECT_EQ(launcher->launched.front().path(), QStringLiteral("/terms-of-service"));
}

TEST_F(OnboardingWizardTest, TheFormChecksTheFieldsAsTypedAndTrimsOnlyTheAddress)
{
    struct Case
    {
        const char *name;
        QString email;
        QString password;
        bool registering;
        // Null means the form's own check passes and the request goes out; the text expected then
        // is the one for the repository's refusal.
        const char *error;
        // E-mail and password as the repository must receive them. Not looked at when an error is
        // given, since nothing is sent then.
        std::pair<QString, QString> sent;
        // Sign-outs caused by the submission itself, not the total.
        int signOuts;
    };

    const Case cases[] = {
        {"empty e-mail",
         {},
         QStringLiteral("pw"),
         true,
         "Please enter both email and password",
         {},
         0},
        {"empty password",
         QStringLiteral("a@b.fi"),
         {},
         false,
         "Please enter both email and password",
         {},
         0},
        {"spaces only, registering",
         QStringLiteral("   "),
         QStringLiteral(" pw "),
         true,
         nullptr,
         {QString(), QStringLiteral(" pw ")},
         0},
        {"signing in signs out first",
         QStringLiteral(" a@b.fi "),
         QStringLiteral("pw"),
         false,
         nullptr,
         {QStringLiteral("a@b.fi"), QStringLiteral("pw")},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld();
        // A refusal makes the cases that pass the form's check end in the error label too, so one
        // wait serves all cases.
        world->authRepository->signInOutcome = common::Failure{
            authentication::AuthFailure{authentication::AuthFailureKind::InvalidCredentials,
                                        QStringLiteral("no"),
                                        std::nullopt}};
        show();
        controller().goToSignIn();
        settleEvents();
        // The form opens in register mode, so signing in takes one press of the switch.
        if (!c.registering)
            clickCentre(visible(QStringLiteral("onboardingSignInModeSwitch")));
        type(QStringLiteral("onboardingEmail"), c.email);
        type(QStringLiteral("onboardingPassword"), c.password);
        // Taken right before the submission, so that a sign-out during the setup is not counted.
        const int signOutsBefore = world->authRepository->signOuts;
        clickCentre(visible(QStringLiteral("onboardingSignInSubmit")));
        ASSERT_TRUE(tavrolo::testing::waitFor(
            [&] { return visible(QStringLiteral("onboardingSignInError")) != nullptr; }));
        if (c.error) {
            EXPECT_EQ(text(QStringLiteral("onboardingSignInError")), QString::fromLatin1(c.error));
            // Neither kind of request may leave the form when a field is empty.
            EXPECT_EQ(world->authRepository->signIns + world->authRepository->signUps, 0);
        } else {
            EXPECT_EQ(world->authRepository->lastCredentials, c.sent);
            EXPECT_EQ(world->authRepository->signOuts - signOutsBefore, c.signOuts);
            EXPECT_EQ(world->authRepository->signUps, c.registering ? 1 : 0);
            EXPECT_EQ(
                text(QStringLiteral("onboardingSignInError")),
                authentication::userMessage(authentication::AuthFailureKind::InvalidCredentials));
        }
        // Typing clears the error.
        type(QStringLiteral("onboardingEmail"), QStringLiteral("x@y.fi"));
        // The label must be gone right after the typing; type() has already let the events settle.
        EXPECT_EQ(visible(QStringLiteral("onboardingSignInError")), nullptr);
    }
}

TEST_F(OnboardingWizardTest, AnAccountMadeWithoutASessionStillMovesOnToTheIntegrations)
{
    makeWorld();
    // The answer holds a user but no session: the account exists, yet nobody is signed in. The
    // wizard must move on all the same and not wait for a session.
    world->authRepository->signInOutcome = authentication::AuthResponse{
        std::nullopt, authentication::AuthUser{QStringLiteral("u-2"), QStringLiteral("n@b.fi")}};
    show();
    controller().goToSignIn();
    settleEvents();
    type(QStringLiteral("onboardingEmail"), QStringLiteral("n@b.fi"));
    type(QStringLiteral("onboardingPassword"), QStringLiteral("pw"));
    clickCentre(visible(QStringLiteral("onboardingSignInSubmit")));
    // Leaving sign-in mode marks the end of the submission; step and counters are read only after
    // that.
    ASSERT_TRUE(tavrolo::testing::waitFor([&] { return !controller().isSignInMode(); }));
    EXPECT_EQ(controller().currentStep(), 1);
    EXPECT_EQ(world->authRepository->signUps, 1);
    EXPECT_EQ(world->authRepository->signOuts, 0) << "registering ends no session";
}

TEST_F(OnboardingWizardTest, ASignedInUserSeesTheSignedInViewAndLandsOnTheIntegrations)
{
    makeWorld(true);
    show();
    controller().goToSignIn();
    // The signed-in view is built at once; the move on waits for the next turn.
    EXPECT_NE(screen->findChild<QWidget *>(QStringLiteral("onboardingSignedIn")), nullptr);
    // No events have been processed since goToSignIn(), so the mode being still on shows that the
    // move is deferred rather than made within the call.
    EXPECT_TRUE(controller().isSignInMode());
    settleEvents(5);
    EXPECT_FALSE(controller().isSignInMode());
    EXPECT_EQ(controller().currentStep(), 1);
    EXPECT_NE(visible(QStringLiteral("onboarding-step-1")), nullptr);
}

TEST_F(OnboardingWizardTest, SignedOutTheAccountCardsAreDisabledAndIntervalsWorks)
{
    show();
    goToStep(1);
    for (const char *key : {"oura", "polar", "garmin"}) {
        SCOPED_TRACE(key);
        QWidget *card = visible(QStringLiteral("onboardingIntegration-") + QLatin1String(key));
        ASSERT_NE(card, nullptr);
        auto *subtitle = card->findChild<QLabel *>(QStringLiteral("onboardingIntegrationSubtitle"));
        EXPECT_EQ(subtitle->text(), QStringLiteral("Needs a Tavrolo account"));
        clickCentre(card);
        settleEvents();
        EXPECT_EQ(overlayWidget(QStringLiteral("dialog-kit")), nullptr) << "a tap does nothing";
    }
    EXPECT_NE(visible(QStringLiteral("onboardingAccountNote")), nullptr);

    // Intervals: its credentials dialog; cancelled, the statuses load again without a notice.
    auto intervals = std::make_shared<intervals::IntervalsIntegrationInfoController>(
        intervals::IntervalsIntegrationInfoController::IntervalsOptions{
            .storage = std::make_shared<intervals::IntervalsCredentialsStorage>(
                std::make_shared<platform::InMemorySecureStore>())},
        runtime::ServiceRegistry::instance(),
        integrations::IntegrationInfoController::Options{});
    // Goes into the process-wide registry, not into the world's, and must be there before the card
    // is clicked. TearDown() removes it. Its credentials live in memory, so the test starts
    // without stored ones.
    runtime::ServiceRegistry::instance().put(intervals);
    QSignalSpy changes(&controller(), &OnboardingController::changed);
    clickCentre(visible(QStringLiteral("onboardingIntegration-intervals")));
    ASSERT_TRUE(tavrolo::testing::waitFor(
        [&] { return overlayWidget(QStringLiteral("intervals-credentials-form")) != nullptr; }));
    // Changes reported while the dialog was opening are dropped; otherwise they would satisfy the
    // wait below before the cancelling had any effect.
    changes.clear();
    clickCentre(overlayWidget(QStringLiteral("intervals-cancel")));
    ASSERT_TRUE(tavrolo::testing::waitFor([&] { return changes.count() > 0; }))
        << "the statuses were loaded again";
    // Gives a late notice the chance to appear, so that the empty list means none came.
    settleEvents(5);
    EXPECT_TRUE(toasts().isEmpty()) << toasts().join(u'|').toStdString();
}

/// The integrations step with a signed-in user and an OAuth coordinator whose browser answers
/// with the callback at once (or never, for the time-out).
class OnboardingIntegrationFlowTest : public OnboardingWizardTest
{
protected:
    void SetUp() override
    {
        OnboardingWizardTest::SetUp();
        // Replaced before the handler and the coordinator are installed, because both belong to
        // this world and would be lost with it.
        makeWorld(true);
        // One handler plays the whole backend. The world is read when a request arrives, not when
        // the handler is set, so connections recorded in the meantime count. Any path not
        // recognised is answered with the user record.
        world->server.setHandler([this](const RecordedRequest &request) {
            const QString path = request.path();
            if (request.method == "DELETE")
                return ScriptedResponse::json(200, "{}");
            // The state in this address is the one the browser's answer below carries. In OAuth
            // the state ties a callback to the request it belongs to, so the two must stay equal.
            if (path.endsWith(QStringLiteral("/oauth2/connect")))
                return ScriptedResponse::json(200,
                                              R"({"url":"https://cloud.ouraring.com/a?state=b"})");
            // The connection is recorded here, when the callback reaches the server, and not when
            // the browser opens. A flow that stops earlier leaves nothing connected.
            if (path.endsWith(QStringLiteral("/oauth2/callback"))) {
                world->connectedIntegrations << QStringLiteral("oura");
                return ScriptedResponse::json(200, "{}");
            }
            return ScriptedResponse::json(200, world->userRecord());
        });
        // Must come before any launch, since the callback is delivered during the launch call and
        // the intake has to be ready for it by then.
        intake->initialize();
        coordinator = std::make_shared<integrations::OAuthCoordinator>(
            integrations::OAuthCoordinator::Options{
                .httpClient = world->backend,
                .callbackIntake = intake,
                .launchExternalUrl =
                    [this](const QUrl &) {
                        // The answer arrives inside the launch call, before it has returned. With
                        // answers set to false the launch still reports success but no callback
                        // follows, which leaves the time-out as the only end.
                        if (answers)
                            handler.handleUri(QUrl(
                                QStringLiteral("tavrolo://oauth/callback/oura?code=a&state=b")));
                        return true;
                    },
                .webFlowStarter = {}});
        world->registry.put(coordinator);
    }

    /// Confirms the open dialog with its button named so.
    void answerDialog(const char *button)
    {
        ASSERT_TRUE(tavrolo::testing::waitFor(
            [&] { return overlayWidget(QString::fromLatin1(button)) != nullptr; }));
        clickCentre(overlayWidget(QString::fromLatin1(button)));
    }

    // Allows ten seconds, because the message comes only after the requests of the flow have been
    // answered.
    bool waitForToast(const QString &text)
    {
        return tavrolo::testing::waitFor([&] { return toasts().contains(text); },
                                         std::chrono::seconds(10));
    }

    // Declared before the intake, which is given its address: members are built in this order and
    // destroyed in reverse. The clock below must precede the intake for the same reason, as its
    // initialiser uses it.
    integrations::DeepLinkHandler handler;
    // The clock of the callback intake, separate from the world's clock, which governs how soon
    // the record may be loaded again. It moves only when a test advances it.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<integrations::OAuthCallbackIntake> intake =
        std::make_shared<integrations::OAuthCallbackIntake>(
            &handler, integrations::OAuthCallbackIntake::Options{clock});
    std::shared_ptr<integrations::OAuthCoordinator> coordinator;
    bool answers = true;
};

TEST_F(OnboardingIntegrationFlowTest, ConnectingOuraThroughItsConsentSaysConnected)
{
    show();
    goToStep(1);
    // The record was just loaded; the next reload must not be skipped for being too soon.
    world->clock->advance(std::chrono::seconds(31));
    clickCentre(visible(QStringLiteral("onboardingIntegration-oura")));
    ASSERT_TRUE(tavrolo::testing::waitFor(
        [&] { return overlayWidget(QStringLiteral("onboardingConsentDialog")) != nullptr; }));
    EXPECT_EQ(overlayWidget(QStringLiteral("onboardingPolarNote")), nullptr);
    // This click sets off the whole chain: connect request, launch, callback, the callback's
    // request to the server, reload of the record and finally the message.
    answerDialog("dialog-confirm");
    EXPECT_TRUE(waitForToast(QStringLiteral("Connected: Oura connected successfully.")))
        << toasts().join(u'|').toStdString();
    EXPECT_TRUE(controller().isIntegrationConnected(QStringLiteral("oura")));
}

TEST_F(OnboardingIntegrationFlowTest, ATimedOutConnectionSaysSo)
{
    answers = false;
    show();
    goToStep(1);
    clickCentre(visible(QStringLiteral("onboardingIntegration-oura")));
    answerDialog("dialog-confirm");
    // The loading state must be seen once; without that, the check at the end that it is over
    // would also pass for a flow that never began.
    ASSERT_TRUE(tavrolo::testing::waitFor(
        [&] { return controller().isIntegrationLoading(QStringLiteral("oura")); }));
    // The time-out is armed somewhere in the connect flow: move the clock on until it fires.
    const QString timedOut = QStringLiteral(
        "Connection Timed Out: Connection did not complete in time. You can try again from "
        "onboarding or Settings.");
    // A single step forward could come before the time-out is armed and be without effect.
    // Advancing 300 seconds on every poll means that one of the steps falls after the arming.
    EXPECT_TRUE(tavrolo::testing::waitFor([&] {
        clock->advance(std::chrono::seconds(300));
        return toasts().contains(timedOut);
    })) << toasts().join(u'|').toStdString();
    EXPECT_FALSE(controller().isIntegrationLoading(QStringLiteral("oura")));
}

TEST_F(OnboardingIntegrationFlowTest, AConfirmedDisconnectSendsTheDeleteAndSaysDisconnected)
{
    // A new world drops the handler and the coordinator from SetUp(), so a handler is set again.
    // It needs only the two answers a disconnect uses: the delete and the record.
    world = std::make_unique<testing::OnboardingWorld>(true, QStringList{QStringLiteral("oura")});
    world->server.setHandler([this](const RecordedRequest &request) {
        if (request.method == "DELETE")
            return ScriptedResponse::json(200, "{}");
        return ScriptedResponse::json(200, world->userRecord());
    });
    show();
    goToStep(1);
    ASSERT_TRUE(controller().isIntegrationConnected(QStringLiteral("oura")));
    clickCentre(visible(QStringLiteral("onboardingIntegration-oura")));
    answerDialog("dialog-destructive");
    EXPECT_TRUE(waitForToast(QStringLiteral("Disconnected: Oura disconnected successfully.")))
        << toasts().join(u'|').toStdString();
    // The handler accepts a delete on any path, so the message alone would not show that the right
    // one was called. The list also holds the requests that load the record, hence the search by
    // method and path.
    bool deleted = false;
    for (const auto &request : world->server.requests())
        deleted = deleted
                  || (request.method == "DELETE"
                      && request.path() == QStringLiteral("/api/oura/connection-status"));
    EXPECT_TRUE(deleted);
}

TEST_F(OnboardingIntegrationFlowTest, OnlyThePolarSetupDialogShowsThePolarNote)
{
    show();
    goToStep(1);
    for (const char *key : {"polar", "garmin"}) {
        SCOPED_TRACE(key);
        clickCentre(visible(QStringLiteral("onboardingIntegration-") + QLatin1String(key)));
        ASSERT_TRUE(tavrolo::testing::waitFor(
            [&] { return overlayWidget(QStringLiteral("onboardingSetupDialog")) != nullptr; }));
        EXPECT_EQ(overlayWidget(QStringLiteral("onboardingPolarNote")) != nullptr,
                  QLatin1String(key) == QLatin1String("polar"));
        // Emptied in each round, so that the one entry expected below comes from this round's
        // click.
        launcher->launched.clear();
        clickCentre(overlayWidget(QStringLiteral("onboardingHelpLink")));
        ASSERT_EQ(launcher->launched.size(), 1U);
        EXPECT_EQ(launcher->launched.front().path(),
                  QLatin1String(key) == QLatin1String("polar")
                      ? QStringLiteral("/en/how-to-download-all-your-data-from-polar-flow")
                      : QStringLiteral("/en-US/account/datamanagement/exportdata/"));
        answerDialog("dialog-cancel");
        // The dialog has to be gone before the next round; otherwise its widgets could be found in
        // place of those of the next service.
        ASSERT_TRUE(tavrolo::testing::waitFor(
            [&] { return overlayWidget(QStringLiteral("onboardingSetupDialog")) == nullptr; }));
    }
    EXPECT_FALSE(controller().isIntegrationLoading(QStringLiteral("polar")));
}

TEST_F(OnboardingIntegrationFlowTest, BelowTheMobileSizeTheChoicesStandAtTheEndOfTheContent)
{
    // The boundary from both sides: at 849 the choices stand in the content, at 850 the dialog's
    // own buttons are used.
    for (const int width : {849, 850}) {
        SCOPED_TRACE(width);
        show(width);
        goToStep(1);
        clickCentre(visible(QStringLiteral("onboardingIntegration-oura")));
        ASSERT_TRUE(tavrolo::testing::waitFor(
            [&] { return overlayWidget(QStringLiteral("onboardingConsentDialog")) != nullptr; }));
        // The name of the connect choice inside the content tells the two layouts apart, and the
        // cancel button to press is picked accordingly.
        const bool inContent = overlayWidget(QStringLiteral("onboardingDialogConnect")) != nullptr;
        EXPECT_EQ(inContent, width < 850);
        clickCentre(overlayWidget(inContent ? QStringLiteral("onboardingDialogCancel")
                                            : QStringLiteral("dialog-cancel")));
        // Waits for the dialog to close before the next round replaces the window under it.
        ASSERT_TRUE(tavrolo::testing::waitFor(
            [&] { return overlayWidget(QStringLiteral("onboardingConsentDialog")) == nullptr; }));
        EXPECT_FALSE(controller().isIntegrationLoading(QStringLiteral("oura")));
    }
}

TEST_F(OnboardingWizardTest, TheTemplateCardsCountTheirWidgets)
{
    show();
    goToStep(2);
    QWidget *running = visible(QStringLiteral("onboardingTemplate-premade_running"));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->findChild<QLabel *>(QStringLiteral("onboardingTemplateCount"))->text(),
              QStringLiteral("8 widgets"));
    // None, one and several have wordings of their own, so 0, 1 and 8 are each tried.
    EXPECT_EQ(DashboardTemplateStep::widgetCountText(0), QStringLiteral("No widgets"));
    EXPECT_EQ(DashboardTemplateStep::widgetCountText(1), QStringLiteral("1 widget"));
    // The text follows the language active at the time of the call, so no new screen is needed.
    // TearDown() resets the language.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    EXPECT_EQ(DashboardTemplateStep::widgetCountText(8), QStringLiteral("8 widgettiä"));
}

TEST_F(OnboardingWizardTest, FinishingWithTheEmptyChoiceCreatesNoDashboardAndCompletes)
{
    show();
    goToStep(2);
    // A template is chosen first on purpose: the empty choice must replace it, or a dashboard
    // would be made for the sleep template.
    clickCentre(visible(QStringLiteral("onboardingTemplate-premade_sleep")));
    clickCentre(visible(QStringLiteral("onboardingTemplate-empty")));
    clickCentre(visible(QStringLiteral("onboardingNextButton")));
    ASSERT_TRUE(tavrolo::testing::waitFor([&] { return world->completion->completed()(); }));
    EXPECT_TRUE(world->dashboards->rows.empty());
}

TEST_F(OnboardingWizardTest, WhileFinishingTheButtonSavesAndTheChoicesAreLocked)
{
    makeWorld();
    // As above: the save outlasts the event turns of the clicks also on a loaded machine.
    world->athleteStore->writeDelay = std::chrono::milliseconds(2000);
    show();
    goToStep(2);
    clickCentre(visible(QStringLiteral("onboardingTemplate-premade_running")));
    clickCentre(visible(QStringLiteral("onboardingNextButton")));
    // Asked right after the click without waiting: the finishing state has to be on by now, or the
    // choices would stay open while the save runs.
    ASSERT_TRUE(controller().isFinishing());
    auto *button = qobject_cast<QAbstractButton *>(visible(QStringLiteral("onboardingNextButton")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Saving…"));
    EXPECT_FALSE(button->isEnabled());
    clickCentre(visible(QStringLiteral("onboardingTemplate-premade_sleep")));
    EXPECT_EQ(controller().selectedDashboardTemplate(), QStringLiteral("premade_running"))
        << "the choices are locked";
    // The longer limit leaves room for the delayed save. Waiting for completion also keeps the
    // world alive until the save is through.
    ASSERT_TRUE(tavrolo::testing::waitFor([&] { return world->completion->completed()(); },
                                          std::chrono::seconds(15)));
    ASSERT_EQ(world->dashboards->rows.size(), 1U);
    EXPECT_EQ(world->dashboards->rows.front().layoutType, dashboard::DashboardLayoutType::Grid);
}

TEST_F(OnboardingWizardTest, AfterAFailedFinishTheErrorShowsAndARetryMakesNoSecondDashboard)
{
    makeWorld();
    world->athleteStore->failWrites = true;
    show();
    goToStep(2);
    clickCentre(visible(QStringLiteral("onboardingTemplate-premade_cycling")));
    clickCentre(visible(QStringLiteral("onboardingNextButton")));
    ASSERT_TRUE(tavrolo::testing::waitFor(
        [&] { return visible(QStringLiteral("onboardingFinishError")) != nullptr; }));
    EXPECT_EQ(text(QStringLiteral("onboardingFinishError")),
              QStringLiteral("Setup could not be saved. Please try again."));
    // The button must be usable again after the failure, since the retry goes through it.
    EXPECT_TRUE(visible(QStringLiteral("onboardingNextButton"))->isEnabled());
    // The store recovers but wizard and world stay the same, so whatever the first attempt had
    // already made is still there when the second one runs.
    world->athleteStore->failWrites = false;
    clickCentre(visible(QStringLiteral("onboardingNextButton")));
    ASSERT_TRUE(tavrolo::testing::waitFor([&] { return world->completion->completed()(); }));
    // Counts over both attempts: two rows would mean that the retry had created the dashboard
    // again.
    EXPECT_EQ(world->dashboards->rows.size(), 1U);
}

TEST_F(OnboardingWizardTest, EachStepInLightAndDarkInEnglishAndFinnish)
{
    for (const bool finnish : {false, true}) {
        l10n::L10n::setActive(finnish ? l10n::AppLocalizations::finnish()
                                      : l10n::AppLocalizations::english());
        // The -1 is no step but stands for the sign-in view. Four views in two languages give
        // eight names, such as onboarding-wizard-sign-in-fi.png for -1 in Finnish.
        for (const int step : {0, -1, 1, 2}) {
            const QString name = QStringLiteral("onboarding-wizard-")
                                 + (step < 0 ? QStringLiteral("sign-in")
                                             : QStringLiteral("step-") + QString::number(step))
                                 + (finnish ? u"-fi" : u"-en") + QStringLiteral(".png");
            // The world and the window are built anew inside the callback, so a shot carries
            // nothing over from the one before it.
            const QString path = shootInBothThemes(name, [&](QImage &shot) {
                makeWorld();
                show(1000, 760);
                if (step < 0)
                    controller().goToSignIn();
                else
                    goToStep(step);
                if (step == 2)
                    controller().setSelectedDashboardTemplate(QStringLiteral("premade_running"));
                // Lets the event loop run on before the grab, so that pending layout and painting
                // are in the picture.
                tavrolo::testing::runFor(300);
                shot = screen->window()->grab().toImage();
            });
            EXPECT_FALSE(path.isEmpty());
        }
    }
    // The theme is returned to light here, whichever mode the last shot left behind.
    m_theme->setDarkMode(false);
}

TEST_F(OnboardingWizardTest, BothIndicatorStylesInLightAndDark)
{
    const QString path =
        shootInBothThemes(QStringLiteral("onboarding-progress.png"), [&](QImage &shot) {
            QWidget sheet;
            sheet.setAutoFillBackground(true);
            auto *column = new QVBoxLayout(&sheet);
            // With three steps in all these show the two possible positions, 1 of 2 and 2 of 2, in
            // both styles.
            for (const int step : {1, 2}) {
                column->addWidget(new OnboardingProgressIndicator(
                    step, 3, OnboardingProgressIndicatorStyle::segmented, &sheet));
                // The alignment keeps the dots at their own width in the middle, while the
                // segmented indicator above fills the width of the sheet.
                column->addWidget(new OnboardingProgressIndicator(
                                      step, 3, OnboardingProgressIndicatorStyle::dots, &sheet),
                                  0,
                                  Qt::AlignHCenter);
            }
            sheet.resize(420, 200);
            sheet.show();
            settleEvents(5);
            shot = sheet.grab().toImage();
        });
    m_theme->setDarkMode(false);
    EXPECT_FALSE(path.isEmpty());
}

TEST(OnboardingProgressIndicatorTest, TheNumbersHoldWithinTheirRanges)
{
    struct Case
    {
        int step;
        int total;
        int segments;
        int number;
    };

    // The segments are the steps without the welcome step, but at least one: 3 gives 2, 5 gives 4
    // and 1 gives 1. The number is the step held between 1 and the segments: with a total of 3,
    // step 0 becomes 1 and step 9 becomes 2, while step 3 of 5 stays 3.
    for (const Case &c : {Case{0, 3, 2, 1},
                          Case{1, 3, 2, 1},
                          Case{2, 3, 2, 2},
                          Case{9, 3, 2, 2},
                          Case{0, 1, 1, 1},
                          Case{3, 5, 4, 3}}) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(OnboardingProgressIndicator::segmentCount(c.total), c.segments);
        EXPECT_EQ(OnboardingProgressIndicator::currentNumber(c.step, c.total), c.number);
    }
}

} // namespace
} // namespace tavrolo::onboarding::ui
