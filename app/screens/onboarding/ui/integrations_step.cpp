/*
 * Builds the onboarding step that offers services to connect, from state read off the controller.
 * Each sync() makes a whole new content widget and hands it to m_body: a spinner while the
 * integration statuses are still loading, otherwise the title, the notes, a scrolling list of
 * cards and the step buttons. A card captures the connection state found at build time, and a tap
 * starts an asynchronous flow that asks for the opposite; new controller state reaches the cards
 * through another sync(). The step itself, not the replaced content, is the context of those
 * flows, because it outlives a rebuild.
 */
#include "config/tavrolo_config.h"
#include "features/integrations/integration_descriptions.h"
#include "features/integrations/integration_services.h"
#include "features/onboarding/onboarding_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "navigation/command_entry_points.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/onboarding/ui/integration_flow.h"
#include "screens/onboarding/ui/onboarding_steps.h"
#include "screens/onboarding/ui/step_navigation_buttons.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::onboarding::ui {

namespace {
using integrations::AvailableIntegration;
using l10n::L10n;

// The names joined for a sentence: "Oura, Polar Flow and Garmin Connect".
QString namesInASentence(const QStringList &names)
{
    // An empty list gives an empty string and a single name comes back as it is. The guard also
    // keeps constLast() below from being called on an empty list.
    if (names.size() < 2)
        return names.join(QString());
    // With three names, mid(0, 2) joins the first two with a comma and the last follows the "and".
    // With two names the comma part holds just one, so no comma appears.
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + L10n::pick(u" and ", u" ja ")
           + names.constLast();
}

QWidget *infoBox(QWidget *content, const QString &objectName, QWidget *parent)
{
    QWidget *box = kit::makeTavroloInfoBox(content, parent);
    box->setObjectName(objectName);
    return box;
}

// Activity files are the way in that needs no account, with the import at hand.
QWidget *fileImportNote(QWidget *context, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *content = new QWidget(parent);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(internal::styledLabel(
        L10n::pick(u"Import the activity files your watch or bike computer records (.fit and "
                   u".tcx), now or later with \"Import training file (.tcx, .fit)\" in the "
                   u"command palette (Ctrl+Shift+P).",
                   u"Tuo kellosi tai pyörätietokoneesi tallentamat harjoitustiedostot (.fit ja "
                   u".tcx) nyt tai myöhemmin komentopaletin (Ctrl+Shift+P) komennolla \"Import "
                   u"training file (.tcx, .fit)\"."),
        tokens.app.text.bodyMedium,
        tokens.app.scheme.onSurface,
        false,
        content));
    // The tag both decides whether the button is shown and names what it runs, so the two cannot
    // drift apart.
    const QString importTag =
        QString::fromLatin1(navigation::entry_points::manualImportTrainingSession);
    runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance();
    // Without a registered entry point the text still stands, but there is no button that would
    // lead nowhere.
    if (navigation::isEntryPointRegistered(importTag, registry)) {
        auto *import = new kit::TavroloButton(
            L10n::pick(u"Import activity files", u"Tuo harjoitustiedostoja"),
            {.onPressed =
                 [context = QPointer<QWidget>(context), importTag, registry = &registry] {
                     // `context` is the step, held weakly: once it is gone the pointer is null and
                     // a late press starts nothing. The registry is the process-wide instance, so
                     // a plain pointer to it is enough.
                     if (context)
                         runtime::fireAndForget(
                             navigation::runEntryPoint(importTag, context.data(), *registry),
                             QStringLiteral("onboarding file import"));
                 }},
            content);
        import->setObjectName(QStringLiteral("onboardingImportFiles"));
        column->addWidget(import, 0, Qt::AlignRight);
    }
    return infoBox(content, QStringLiteral("onboardingFileImportNote"), parent);
}

// Signed out: what connects without an account, and how the rest do. A build without a
// sign-in server can give no account: the services that need one are named once, not offered.
QWidget *
accountNote(OnboardingController *controller, const QStringList &needingAnAccount, QWidget *parent)
{
    const QString intervals = integrations::getIntegrationDisplayName(QStringLiteral("intervals"));
    auto *content = new QWidget(parent);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const bool accounts = config::isSignInServerConfigured();
    const QString names = namesInASentence(needingAnAccount);
    const QString text =
        accounts ? names
                       + L10n::pick(u" connect through your Tavrolo account. ",
                                    u" yhdistetään Tavrolo-tilisi kautta. ")
                       + intervals + L10n::pick(u" works without one.", u" toimii ilman tiliä.")
                 : names
                       + L10n::pick(u" need a Tavrolo account, which this version of Tavrolo "
                                    u"does not offer. ",
                                    u" vaativat Tavrolo-tilin, jota tämä Tavrolon versio ei "
                                    u"tarjoa. ")
                       + intervals
                       + L10n::pick(u" connects with your own API key.",
                                    u" yhdistetään omalla API-avaimellasi.");
    auto *label = internal::styledLabel(
        text, tokens.app.text.bodyMedium, tokens.app.scheme.onSurface, false, content);
    label->setObjectName(QStringLiteral("onboardingAccountNoteText"));
    column->addWidget(label);
    // The same flag picks the wording and the button, so the text never promises an account
    // without offering the way to sign in.
    if (accounts) {
        auto *signIn =
            new kit::TavroloButton(L10n::pick(u"Sign in", u"Kirjaudu sisään"),
                                   {.onPressed = [controller] { controller->goToSignIn(); }},
                                   content);
        signIn->setObjectName(QStringLiteral("onboardingAccountSignIn"));
        column->addWidget(signIn, 0, Qt::AlignRight);
    }
    return infoBox(content, QStringLiteral("onboardingAccountNote"), parent);
}

// One row for an integration: name and subtitle on the left, a spinner while busy, and a checkbox.
// Its state is read once here and nothing in the card updates it later, so a change needs a new
// card.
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
    // An empty optional means the integration can be used; a value is the localized text that
    // explains why not, and it also dims and locks the card.
    const std::optional<QString> reason =
        controller->getIntegrationDisabledReason(integration, localizations);
    const bool disabled = reason.has_value();
    // The order matters: a reason for being disabled wins over the busy text, and the description
    // appears only when neither applies.
    const QString subtitle =
        reason ? *reason
        : busy
            ? L10n::pick(u"Working on integration setup...", u"Integraatiota otetaan käyttöön...")
            : integrations::localizedIntegrationDescription(integration, localizations);

    // The lambda is copied into both the card and the checkbox, and what it starts may run on
    // after this function returns, so it holds the integration by value and the widgets and
    // controller weakly. `connected` is the state at build time: a card built as connected asks to
    // disconnect, one built as unconnected asks to connect.
    const auto toggle = [context = QPointer<QWidget>(context),
                         controller = QPointer<OnboardingController>(controller),
                         integration,
                         connected] {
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
    card->setObjectName(QStringLiteral("onboardingIntegration-") + integration.name);
    // This stops taps without disabling the widget, so the card keeps its own colours and the
    // dimming comes from the label opacities below. A busy card is locked too but stays undimmed.
    card->setTappable(!disabled && !busy);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 12, 12);
    auto *texts = new QVBoxLayout;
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
    // The checkbox's new value is ignored, since toggle already knows the direction from
    // `connected`. Asking the card whether it is tappable keeps a single rule for both ways of
    // tapping. The raw `card` pointer holds because the checkbox is the card's child and dies with
    // it.
    auto *check = new kit::TavroloCheckbox(
        connected,
        [toggle, card](bool) {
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

// The base constructor cannot call sync(), which is pure virtual there, so the first content is
// built here. The body is Fixed because only the card list scrolls.
IntegrationsStep::IntegrationsStep(OnboardingController *controller, QWidget *parent)
    : StepView(controller, Body::Fixed, parent)
{
    sync();
}

void IntegrationsStep::sync()
{
    // Created without a parent: m_body->set() takes it over, so each way out of this function has
    // to end in that call.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Until the statuses are loaded, cards would show services as unconnected that may be
    // connected, and a tap would then ask for the wrong direction. The spinner sits between two
    // stretches, which centre it vertically.
    if (!m_controller->integrationStatusesLoaded()) {
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, content);
        spinner->setObjectName(QStringLiteral("onboardingIntegrationsSpinner"));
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
    const l10n::AppLocalizations localizations = internal::activeLocalizations();
    // Without a sign-in server no account can be had: the services that need one are named in
    // the note, not offered as cards that do nothing.
    const bool offersAccounts = config::isSignInServerConfigured();
    // The two lists are not opposites. With a sign-in server, a service that has a disabled reason
    // goes into both: named in the note and shown as a dimmed card. Without one it is only named.
    // A service with no reason is only offered.
    QStringList needingAnAccount;
    std::vector<AvailableIntegration> offered;
    for (const AvailableIntegration &integration : integrations::getAvailableIntegrations()) {
        if (m_controller->getIntegrationDisabledReason(integration, localizations))
            needingAnAccount << integration.displayName;
        if (offersAccounts
            || !m_controller->getIntegrationDisabledReason(integration, localizations))
            offered.push_back(integration);
    }
    column->addWidget(fileImportNote(this, content));
    // Signed-in users never see the account note, even if some service still reports a reason; its
    // card carries that text as the subtitle.
    if (!m_controller->isSignedIn() && !needingAnAccount.isEmpty())
        column->addWidget(accountNote(m_controller, needingAnAccount, content));

    // Parentless until the scroll area below takes ownership of it.
    auto *list = new QWidget;
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(10);
    // `offered` lives only as long as this call, which is why the cards copy what they keep of
    // each integration.
    for (const AvailableIntegration &integration : offered)
        cards->addWidget(integrationCard(m_controller, integration, this, list));
    // The scroll area stretches the list to at least its own height; this takes up the spare room
    // so that a few cards stay at the top at their natural height.
    cards->addStretch();
    // The stretch factor of 1 gives the list the height left over, so the title, the notes and the
    // buttons stay in view while the cards scroll.
    column->addWidget(internal::framelessScrollArea(list, content), 1);

    // Connecting a service is optional: the step can always proceed, and next and skip both do the
    // same thing. Whether this is the last step is read now and holds until the next sync().
    column->addWidget(new StepNavigationButtons({.isLastStep = m_controller->isLastStep(),
                                                 .onNext = [c = m_controller] { c->nextStep(); },
                                                 .onSkip = [c = m_controller] { c->nextStep(); },
                                                 .canProceed = true},
                                                content));
    m_body->set(content);
}

} // namespace tavrolo::onboarding::ui
