/*
 * Hosts the wizard: it owns the controller, lays out the header and the step area, and keeps both
 * in line with the controller's state. Changes arrive through the controller's signal and end in
 * sync(), which refreshes the header and then either updates the current step view or replaces it.
 * m_shownStep records which view is in place; clearing it before sync() forces a new view, as the
 * theme change and setClosePage() do.
 */
#include "screens/onboarding/ui/onboarding_wizard_screen.h"

#include "features/onboarding/onboarding_controller.h"
#include "screens/onboarding/ui/onboarding_progress_indicator.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tavrolo::onboarding::ui {

namespace {
constexpr kit::Icon backIcon{0xE06E};
constexpr int verticalPadding = 24;
constexpr int widePaddingFrom = 768;
// Lies outside the step indexes 0 to 2, so it can share m_shownStep with them.
constexpr int signInView = -1;
constexpr int wizardSteps = 3;
} // namespace

int OnboardingWizardScreen::horizontalPadding(int availableWidth)
{
    return availableWidth >= widePaddingFrom ? 32 : 16;
}

OnboardingWizardScreen::OnboardingWizardScreen(Options options, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<OnboardingController>(
          std::move(options.athleteSettings), std::move(options.auth), options.registry))
    , m_closePage(std::move(options.closePage))
{
    setObjectName(QStringLiteral("onboardingWizard"));
    setAutoFillBackground(true);
    auto *outer = new QHBoxLayout(this);
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("onboardingContent"));
    m_column->setMaximumWidth(maxContentWidth);
    // Centred: the sides take what the capped column leaves.
    outer->addStretch(1);
    // With stretch 1000 against 1 and 1, a narrow window gives the column nearly the whole width.
    // Once the column reaches its maximum, the two sides share the rest equally.
    outer->addWidget(m_column, 1000);
    outer->addStretch(1);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_header = new QWidget(m_column);
    m_header->setObjectName(QStringLiteral("onboardingHeader"));
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    auto *backHolder = new internal::Slot(m_header);
    m_backButton = backHolder;
    header->addWidget(backHolder, 0, Qt::AlignVCenter);
    m_progress = new OnboardingProgressIndicator(m_controller->currentStep(),
                                                 wizardSteps,
                                                 OnboardingProgressIndicatorStyle::segmented,
                                                 m_header);
    header->addWidget(m_progress, 1);
    column->addWidget(m_header);

    m_stepSlot = new internal::Slot(m_column);
    column->addWidget(m_stepSlot, 1);

    connect(
        m_controller.get(), &OnboardingController::changed, this, &OnboardingWizardScreen::sync);
    // Step views take colours and fonts from the theme while they build their widgets, so a new
    // theme needs a new view and not just a sync().
    connect(kit::ThemeService::registered().get(), &kit::ThemeService::themeChanged, this, [this] {
        m_shownStep.reset();
        sync();
    });
    applyPadding();
    sync();
}

OnboardingWizardScreen::~OnboardingWizardScreen()
{
    // The step views read the controller; they go first.
    delete m_column;
    m_controller->dispose();
}

void OnboardingWizardScreen::setClosePage(ClosePage closePage)
{
    m_closePage = std::move(closePage);
    // The welcome and dashboard views hold their own copy of the function, so the view on show is
    // rebuilt to receive the new one.
    m_shownStep.reset();
    sync();
}

internal::StepView *OnboardingWizardScreen::buildStep()
{
    OnboardingController *controller = m_controller.get();
    // Sign-in mode takes precedence over the step index, and its view sets its own object name.
    if (controller->isSignInMode())
        return new SignInStep(controller);
    const int step = controller->currentStep();
    internal::StepView *view = nullptr;
    if (step == 1)
        view = new IntegrationsStep(controller);
    else if (step == 2)
        view = new DashboardTemplateStep(controller, m_closePage);
    else
        view = new WelcomeStep(controller, m_closePage);
    // A step outside 0..2 gets the welcome view above, and the name follows suit with 0.
    view->setObjectName(QStringLiteral("onboarding-step-")
                        + QString::number(step >= 0 && step <= 2 ? step : 0));
    return view;
}

void OnboardingWizardScreen::sync()
{
    const OnboardingController &controller = *m_controller;
    const bool showHeader = controller.currentStep() > 0 || controller.isSignInMode();
    m_header->setVisible(showHeader);
    if (showHeader) {
        // Built anew on each sync while the header shows, because the enabled state is handed over
        // at construction and has to follow isFinishing().
        auto *back = new kit::TavroloIconButton(
            backIcon,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [c = m_controller.get()] { c->previousStep(); },
             .semanticLabel = QStringLiteral("Back"),
             .iconSize = 16,
             .enabled = !controller.isFinishing()});
        back->setObjectName(QStringLiteral("onboardingBack"));
        static_cast<internal::Slot *>(m_backButton)->set(back);
        m_progress->setCurrentStep(controller.currentStep());
    }
    int shown = controller.isSignInMode() ? signInView : controller.currentStep();
    // Maps unknown steps to the welcome view, as buildStep() does. Without this, a step of -1
    // would be taken for the sign-in view.
    if (!controller.isSignInMode() && (shown < 0 || shown > 2))
        shown = 0;
    // An empty m_shownStep differs from any number, so the first call and a call after reset()
    // both build a view.
    if (m_shownStep != shown) {
        m_shownStep = shown;
        m_stepSlot->set(buildStep());
    } else if (auto *view = qobject_cast<internal::StepView *>(m_stepSlot->child())) {
        // The same view stays in place, so it can keep what the user has typed and the focus.
        view->sync();
    }
}

void OnboardingWizardScreen::applyPadding()
{
    // The side padding depends on the width, so it is worked out again on each resize.
    const int side = horizontalPadding(width());
    layout()->setContentsMargins(side, verticalPadding, side, verticalPadding);
}

void OnboardingWizardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyPadding();
}

} // namespace tavrolo::onboarding::ui
