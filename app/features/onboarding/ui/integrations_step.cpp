/*
 * Builds the wizard page on which services are connected. sync() reads the controller and builds
 * the whole content anew: a spinner until the first status load has ended, then the title, a note
 * for signed-out users, a card for each catalogue integration and the navigation buttons. The
 * widgets copy the state when they are built, so a change shows only after another sync(). A tap
 * on a card or its checkbox starts a coroutine that connects or disconnects the service through
 * the controller.
 */
#include "config/tavrolo_config.h"
#include "features/integrations/integration_descriptions.h"
#include "features/integrations/integration_services.h"
#include "features/onboarding/onboarding_controller.h"
#include "features/onboarding/ui/integration_flow.h"
#include "features/onboarding/ui/onboarding_steps.h"
#include "features/onboarding/ui/step_navigation_buttons.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "tavrolo_ui_library/kit/blocks/display_blocks.h"
#include "tavrolo_ui_library/kit/choice/tavrolo_checkbox.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_spinner.h"
#include "tavrolo_ui_library/kit/painting.h"
#include "tavrolo_ui_library/kit/tavrolo_button.h"
#include "tavrolo_ui_library/kit/theme_service.h"
#include "tavrolo_ui_library/kit/theme_tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::onboarding::ui {

namespace {
using integrations::AvailableIntegration;
using l10n::L10n;

QWidget *accountNote(OnboardingController *controller, QWidget *parent)
{
    // The display name is placed between two translated halves, so the halves carry the spaces
    // around it; dropping one would join the words.
    const QString intervals = integrations::getIntegrationDisplayName(QStringLiteral("intervals"));
    auto *content = new QWidget(parent);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    column->addWidget(internal::styledLabel(
        L10n::pick(u"Oura, Polar and Garmin connect through your Tavrolo account. ",
                   u"Oura, Polar ja Garmin yhdistetään Tavrolo-tilisi kautta. ")
            + intervals
            + L10n::pick(u" and Apple Health work without one.",
                         u" ja Apple Health toimivat ilman tiliä."),
        tokens.app.text.bodyMedium,
        tokens.app.scheme.onSurface,
        false,
        content));
    // A build without a sign-in server could only answer that sign-in is not available.
    if (config::isSignInServerConfigured()) {
        // The handler holds a plain pointer, so the controller has to outlive this button.
        auto *signIn =
            new kit::TavroloButton(L10n::pick(u"Sign in", u"Kirjaudu sisään"),
                                   {.onPressed = [controller] { controller->goToSignIn(); }},
                                   content);
        signIn->setObjectName(QStringLiteral("onboardingAccountSignIn"));
        column->addWidget(signIn, 0, Qt::AlignRight);
    }
    QWidget *box = kit::makeTavroloInfoBox(content, parent);
    box->setObjectName(QStringLiteral("onboardingAccountNote"));
    return box;
}

// Builds one card from the state of this moment. context is the step itself and goes to the toggle
// coroutine, while parent only owns the card.
QWidget *integrationCard(OnboardingController *controller,
                         const AvailableIntegration &integration,
                         QWidget *context,
                         QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const auto &scheme = tokens.app.scheme;
    const l10n::AppLocalizations localizations = internal::activeLocalizations();
    const bool connected = controller->isIntegrationConnected(integration.name);
    const bool busy = controller->isIntegrationLoading(integration.name);
    const std::optional<QString> reason =
        controller->getIntegrationDisabledReason(integration, localizations);
    const bool disabled = reason.has_value();
    // The order matters: a reason for being disabled hides the busy text, and the description
    // appears only when neither applies.
    const QString subtitle =
        reason ? *reason
        : busy
            ? L10n::pick(u"Working on integration setup...", u"Integraatiota otetaan käyttöön...")
            : integrations::localizedIntegrationDescription(integration, localizations);

    // The coroutine can outlast the page, so both objects are passed as QPointers. The integration
    // is copied, so a later tap does not depend on the list that sync() walked.
    const auto toggle = [context = QPointer<QWidget>(context),
                         controller = QPointer<OnboardingController>(controller),
                         integration,
                         connected] {
        // The direction is fixed when the card is built: a card drawn as connected always asks to
        // disconnect, until sync() replaces it with a new one.
        runtime::fireAndForget(
            handleOnboardingIntegrationToggle(context, controller, integration, !connected),
            QStringLiteral("onboarding integration"));
    };
    auto *card = new internal::TapCard(
        {.fill = connected ? kit::withOpacityScaled(scheme.primary, 0.1)
                           : scheme.surfaceContainerHighest,
         .border = connected ? scheme.primary : kit::withOpacityScaled(scheme.outlineVariant, 0.6),
         .borderWidth = 1,
         .radius = 12},
        toggle,
        parent);
    // The catalogue name makes the object name unique: "polar" gives
    // "onboardingIntegration-polar". The names of the labels and the checkbox repeat in every
    // card, so search for those below the card.
    card->setObjectName(QStringLiteral("onboardingIntegration-") + integration.name);
    // A busy card takes no taps, which keeps a second operation from starting on the same
    // integration. Other cards stay usable meanwhile.
    card->setTappable(!disabled && !busy);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 12, 12);
    auto *texts = new QVBoxLayout;
    // Only a disabled card is dimmed; a busy one keeps its full colours and gets a spinner
    // instead.
    auto *name = internal::styledLabel(integration.displayName,
                                       tokens.app.text.titleSmall.withWeight(700),
                                       kit::withOpacityScaled(scheme.onSurface, disabled ? 0.5 : 1),
                                       false,
                                       card);
    name->setObjectName(QStringLiteral("onboardingIntegrationName"));
    texts->addWidget(name);
    auto *subtitleLabel =
        internal::styledLabel(subtitle,
                              tokens.app.text.bodySmall,
                              kit::withOpacityScaled(scheme.onSurfaceVariant, disabled ? 0.4 : 1),
                              false,
                              card);
    subtitleLabel->setObjectName(QStringLiteral("onboardingIntegrationSubtitle"));
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    if (busy)
        row->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, card));
    // Runs the same toggle as the card and ignores the new value it is given, because the
    // direction comes from the state captured above.
    auto *check = new kit::TavroloCheckbox(
        connected,
        [toggle, card](bool) {
            // Keeps the checkbox under the card's own rule. The card owns the checkbox, so the
            // pointer is valid whenever this runs.
            if (card->isTappable())
                toggle();
        },
        {},
        card);
    check->setObjectName(QStringLiteral("onboardingIntegrationCheck"));
    // The box shows the stored state; only a finished operation changes it.
    check->setEnabled(!disabled && !busy);
    row->addWidget(check);
    return card;
}
} // namespace

IntegrationsStep::IntegrationsStep(OnboardingController *controller, QWidget *parent)
    : StepView(controller, Body::Fixed, parent)
{
    // The base class is already constructed here, so m_controller and m_body can be used.
    sync();
}

void IntegrationsStep::sync()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Applies only before the first load: the loaded flag stays set, so later reloads keep the
    // cards on screen. The early return also leaves out the navigation buttons, so the page offers
    // no way on until the statuses are known.
    if (!m_controller->integrationStatusesLoaded()) {
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, content);
        spinner->setObjectName(QStringLiteral("onboardingIntegrationsSpinner"));
        // Equal stretches above and below keep the spinner in the vertical middle.
        column->addStretch();
        column->addWidget(spinner, 0, Qt::AlignCenter);
        column->addStretch();
        m_body->set(content);
        return;
    }
    internal::addTitleAndSubtitle(
        column,
        L10n::pick(u"Bring in your data", u"Tuo datasi"),
        L10n::pick(u"Pick the services you already use. You can add more later in Settings.",
                   u"Valitse palvelut, joita jo käytät. Voit lisätä muita myöhemmin Asetuksista."),
        content);
    if (!m_controller->isSignedIn())
        column->addWidget(accountNote(m_controller, content));

    auto *list = new QWidget;
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(10);
    // Cards follow the order of the catalogue, whether connected or not, so a card does not move
    // when its state changes.
    for (const AvailableIntegration &integration : integrations::getAvailableIntegrations())
        cards->addWidget(integrationCard(m_controller, integration, this, list));
    // Takes up the spare height, so that a short list stays at the top with its cards unstretched.
    cards->addStretch();
    // Only the cards scroll. The stretch of 1 gives them the height left over by the title, the
    // note and the buttons, which stay in view.
    column->addWidget(internal::framelessScrollArea(list, content), 1);

    // Connecting a service is optional: going on is always allowed, and both buttons lead to the
    // same next step.
    column->addWidget(new StepNavigationButtons({.isLastStep = m_controller->isLastStep(),
                                                 .onNext = [c = m_controller] { c->nextStep(); },
                                                 .onSkip = [c = m_controller] { c->nextStep(); },
                                                 .canProceed = true},
                                                content));
    m_body->set(content);
}

} // namespace tavrolo::onboarding::ui
