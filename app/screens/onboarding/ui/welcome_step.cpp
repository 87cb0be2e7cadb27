/*
 * Shows the welcome page of the onboarding wizard, with a way forward, a skip and, where a sign-in
 * server is configured, a way to sign in. sync() reads the finishing flag and the error message
 * from the controller and builds the whole page anew from them. A skip runs finishOnboarding() as
 * a detached task that closes the page once it succeeds, while the other two buttons only tell the
 * controller to move on.
 */
#include "config/tavrolo_config.h"
#include "features/onboarding/onboarding_controller.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/onboarding/ui/onboarding_steps.h"
#include "screens/onboarding/ui/step_navigation_buttons.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QVBoxLayout>

namespace tavrolo::onboarding::ui {

namespace {
using l10n::L10n;

constexpr int bikeSize = 120;

// The skip's finish outlives the step when the wizard closes meanwhile.
QCoro::Task<void> skipOnboarding(QPointer<WelcomeStep> step,
                                 QPointer<OnboardingController> controller,
                                 ClosePage closePage)
{
    if (!controller)
        co_return;
    const bool finished = co_await controller->finishOnboarding();
    // The step may be deleted or hidden by now, and closing then would act on a page the user has
    // already left. A finish that returns false leaves the page open.
    if (finished && step && step->isVisible() && closePage)
        closePage();
}
} // namespace

WelcomeStep::WelcomeStep(OnboardingController *controller, ClosePage closePage, QWidget *parent)
    : StepView(controller, Body::Scrolled, parent)
    , m_closePage(std::move(closePage))
{
    // Gives the page its first content; sync() reads the controller at once, so it must not be
    // null.
    sync();
}

void WelcomeStep::skip()
{
    // The QPointers turn null when their object is deleted, and closePage goes in as a copy, so
    // the task needs nothing from this step to stay alive.
    runtime::fireAndForget(skipOnboarding(QPointer<WelcomeStep>(this),
                                          QPointer<OnboardingController>(m_controller),
                                          m_closePage),
                           QStringLiteral("onboarding skip"));
}

void WelcomeStep::sync()
{
    const bool finishing = m_controller->isFinishing();
    // Filled completely before m_body gets it at the end, so a half-built page is not shown.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *bike = new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike, content);
    bike->setObjectName(QStringLiteral("onboardingBike"));
    bike->setFixedSize(bikeSize, bikeSize);
    column->addWidget(bike, 0, Qt::AlignHCenter);
    internal::addTitleAndSubtitle(
        column,
        L10n::pick(u"Your training and recovery in one place",
                   u"Harjoittelu ja palautuminen yhdessä paikassa"),
        L10n::pick(u"Bring in data from Polar, Oura, Garmin and more. Explore it with dashboards "
                   u"and AI.",
                   u"Tuo datasi Polarista, Ourasta, Garminista ja muualta. Tutki sitä "
                   u"koontinäytöillä ja tekoälyllä."),
        content);

    // While a finish is running, this button, the skip and the sign-in all get empty actions, so a
    // second press cannot start another finish or change the step during the save.
    auto *start = new kit::TavroloButton(
        L10n::pick(u"Get started", u"Aloita"),
        {.onPressed = finishing ? std::function<void()>{} : [c = m_controller] { c->nextStep(); },
         .shrinkWrap = false},
        content);
    start->setObjectName(QStringLiteral("onboardingGetStarted"));
    column->addWidget(start);
    if (m_controller->errorMessage())
        column->addWidget(internal::finishErrorLabel(content));

    // The label doubles as the progress display: it reads "Saving…" for as long as the finish
    // runs.
    column->addWidget(new OnboardingSkipForNowButton(
        finishing ? std::function<void()>{} : [this] { skip(); },
        finishing ? std::optional(L10n::pick(u"Saving…", u"Tallennetaan…"))
                  : std::optional(L10n::pick(u"Skip for now", u"Ohita nyt")),
        content));
    // A build without a sign-in server could only answer that sign-in is not available.
    if (config::isSignInServerConfigured()) {
        auto *signIn = new kit::TavroloTextButton(
            L10n::pick(u"Already have an account?", u"Onko sinulla jo tili?"),
            {.onPressed =
                 finishing ? std::function<void()>{} : [c = m_controller] { c->goToSignIn(); }},
            content);
        signIn->setObjectName(QStringLiteral("onboardingHaveAccount"));
        column->addWidget(signIn, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    m_body->set(content);
}

} // namespace tavrolo::onboarding::ui
