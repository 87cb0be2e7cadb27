/*
 * Runs what happens when an integration is switched on or off during onboarding: ask the user,
 * call the controller, then report the result in a snackbar. handleOnboardingIntegrationToggle is
 * the entry point; it checks the request and passes it to handleConnect or handleDisconnect.
 * Connecting takes one of three dialogs: credentials for "intervals", a setup dialog for "polar"
 * and "garmin", and plain OAuth consent for the rest. The page and the controller are held as
 * QPointers and tested again after waits, since either may be destroyed while a dialog or a
 * connection is pending.
 */
#include "screens/onboarding/ui/integration_flow.h"

#include "common/ui_util.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/oauth/oauth_coordinator.h"
#include "features/onboarding/onboarding_controller.h"
#include "l10n/l10n.h"
#include "platform/url_launcher.h"
#include "runtime/service_registry.h"
#include "screens/integrations/ui/intervals_credentials_dialog.h"
#include "screens/onboarding/ui/internal/step_parts.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/link_label.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace tavrolo::onboarding::ui {

namespace {
using integrations::AvailableIntegration;
using l10n::L10n;

constexpr double dialogMaxWidth = 520;
const QString polarHelpUrl =
    QStringLiteral("https://support.polar.com/en/how-to-download-all-your-data-from-polar-flow");
const QString garminHelpUrl =
    QStringLiteral("https://www.garmin.com/en-US/account/datamanagement/exportdata/");

// Body text in the current theme's colours. The theme is read once, when the label is made.
QLabel *dialogText(const QString &text, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    return internal::styledLabel(
        text, tokens.app.text.bodyMedium, tokens.app.scheme.onSurface, false, parent);
}

// A "• " bullet and its wrapped text, with a little space below.
QWidget *dialogBullet(const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(0);
    // Top alignment keeps the bullet beside the first line when the text wraps. The text takes all
    // the remaining width through its stretch factor.
    layout->addWidget(dialogText(QStringLiteral("• "), row), 0, Qt::AlignTop);
    layout->addWidget(dialogText(text, row), 1);
    return row;
}

// Small, spaced-out section label. The style is a local copy, so the changed weight and letter
// spacing do not reach the theme's own style.
QLabel *dialogHeading(const QString &text, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    kit::TextStyle style = tokens.app.text.labelSmall.withWeight(600);
    style.letterSpacing = 1.0;
    return internal::styledLabel(text, style, tokens.app.scheme.onSurfaceVariant, false, parent);
}

// Adds the OAuth explanation shared by the consent and setup dialogs, so both ask for the same
// permission in the same words: what Tavrolo may do, then how to revoke it.
void addConsentTexts(QVBoxLayout *column, QWidget *parent)
{
    column->addWidget(dialogText(
        L10n::pick(u"You are about to connect your account using OAuth. By proceeding, you "
                   u"authorize Tavrolo to:",
                   u"Olet yhdistämässä tilisi OAuthilla. Jatkamalla valtuutat Tavrolon:"),
        parent));
    column->addWidget(
        dialogBullet(L10n::pick(u"Access and download your data from the third-party service",
                                u"Hakemaan ja lataamaan datasi kolmannen osapuolen palvelusta"),
                     parent));
    column->addWidget(dialogBullet(L10n::pick(u"Transmit the data to your Tavrolo application",
                                              u"Siirtämään datan Tavrolo-sovellukseesi"),
                                   parent));
    column->addWidget(dialogText(L10n::pick(u"You can revoke this access at any time by:",
                                            u"Voit perua tämän käyttöoikeuden milloin tahansa:"),
                                 parent));
    column->addWidget(dialogBullet(
        L10n::pick(u"Disconnecting the service from Tavrolo", u"Katkaisemalla yhteyden Tavrolosta"),
        parent));
    column->addWidget(dialogBullet(
        L10n::pick(u"Revoking access from your third-party service settings",
                   u"Poistamalla käyttöoikeuden kolmannen osapuolen palvelun asetuksista"),
        parent));
}

// "Cancel" and "Connect": dialog actions on the desktop, a row at the end of the content below
// the mobile size.
QCoro::Task<bool> showConnectDialog(QWidget *context, const QString &title, QWidget *content)
{
    // The title is a reference, and callers pass temporaries. It is read only before the first
    // co_await, while the caller's expression is still alive; do not use it after the wait.
    const QString cancel = L10n::pick(u"Cancel", u"Peruuta");
    const QString connect = L10n::pick(u"Connect", u"Yhdistä");
    // The window's width decides, not the width of the context widget, and it is read once on
    // opening. Context must not be null here.
    const bool mobile = common::isMobileSize(context->window()->width());
    kit::TavroloDialogOptions<bool> options{
        .title = title, .maxWidth = dialogMaxWidth, .useBottomSheet = mobile};
    if (mobile) {
        // These buttons stand in for dialog actions, so they end the overlay themselves. They pass
        // content to OverlayHost::finish to name the dialog, with the same false and true that the
        // desktop actions carry.
        auto *row = new QWidget(content);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 8, 0, 0);
        auto *cancelButton = new kit::TavroloTextButton(
            cancel,
            {.onPressed = [content] { kit::OverlayHost::finish(content, false); },
             .shrinkWrap = false},
            row);
        cancelButton->setObjectName(QStringLiteral("onboardingDialogCancel"));
        auto *connectButton = new kit::TavroloButton(
            connect,
            {.onPressed = [content] { kit::OverlayHost::finish(content, true); },
             .shrinkWrap = false},
            row);
        connectButton->setObjectName(QStringLiteral("onboardingDialogConnect"));
        layout->addWidget(cancelButton, 1);
        layout->addWidget(connectButton, 1);
        // The row is added to content's own layout, so a caller must have given content a layout
        // before this call. Both callers install a QVBoxLayout.
        content->layout()->addWidget(row);
        content->layout()->setContentsMargins(0, 0, 0, 0);
    } else {
        // The bool in each action is the dialog's answer: false for cancel, true for connect.
        options.actions = std::vector<kit::TavroloDialogAction<bool>>{
            {cancel, false, kit::TavroloDialogActionStyle::Cancel},
            {connect, true, kit::TavroloDialogActionStyle::Primary}};
    }
    // The answer is empty when the dialog ends without a choice, and that counts as a refusal:
    // connecting needs an explicit yes.
    const std::optional<bool> answer =
        co_await kit::TavroloDialog::show<bool>(context, content, options);
    co_return answer.value_or(false);
}

// Not a coroutine itself: it builds the content and returns the task of showConnectDialog, which
// the caller awaits.
QCoro::Task<bool> showOAuthConsentDialog(QWidget *context)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("onboardingConsentDialog"));
    auto *column = new QVBoxLayout(content);
    addConsentTexts(column, content);
    return showConnectDialog(
        context, L10n::pick(u"Connect to service", u"Yhdistä palveluun"), content);
}

// Combines live sync through OAuth with advice on importing older data from an export. Anything
// not named "polar" gets the Garmin texts and link, so call it for these two integrations only.
// Its result is that of showConnectDialog, true when the user chose to connect.
QCoro::Task<bool> showPolarGarminSetupDialog(QWidget *context, AvailableIntegration integration)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const bool polar = integration.name == QStringLiteral("polar");
    const QString name = integration.displayName;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("onboardingSetupDialog"));
    auto *column = new QVBoxLayout(content);
    column->addWidget(dialogHeading(
        L10n::pick(u"LIVE SYNC (OAuth)", u"REAAALIAIKAINEN SYNKRONOINTI (OAuth)"), content));
    addConsentTexts(column, content);
    // Only Polar gets this note, because its live sync reaches back just a month and older
    // activities have to come from an export.
    if (polar) {
        auto *note = new QLabel(
            L10n::pick(u"Note: The Polar API only syncs data from the past month. Older "
                       u"activities won't come in via OAuth, use the export folder import for "
                       u"your full history.",
                       u"Huom: Polarin API synkronoi vain viimeisen kuukauden datan. Vanhemmat "
                       u"harjoitukset eivät tule OAuthin kautta, käytä vientitiedoston tuontia "
                       u"koko historiaasi varten."),
            content);
        note->setObjectName(QStringLiteral("onboardingPolarNote"));
        note->setWordWrap(true);
        // Plain text keeps QLabel from guessing at rich text in the translated string.
        note->setTextFormat(Qt::PlainText);
        note->setFont(tokens.app.text.bodySmall.font());
        // The background is translucent, so its colour is written as #AARRGGBB; the default name()
        // form would drop the alpha and paint it solid. The text colour is opaque and needs no
        // alpha.
        note->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border-radius: 8px; "
                           "padding: 8px; color: %2; }")
                .arg(kit::withOpacityScaled(tokens.app.scheme.primary, 0.1).name(QColor::HexArgb),
                     tokens.app.scheme.onSurface.name()));
        column->addWidget(note);
    }
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(
        dialogHeading(L10n::pick(u"HISTORICAL DATA", u"HISTORIALLINEN DATA"), content));
    // The Polar text is joined from three parts around the display name, so the settings path
    // reads "Settings → ", the name, " → Import History.". The Garmin text has its name written
    // in.
    column->addWidget(dialogText(
        polar ? L10n::pick(u"To import your full history, download your data export and import "
                           u"it later from Settings → ",
                           u"Tuodaksesi koko historian, lataa vientitiedostosi ja tuo se "
                           u"myöhemmin kohdasta Asetukset → ")
                    + name + L10n::pick(u" → Import History.", u" → Tuo historiaa.")
              : L10n::pick(u"To import your full history, download your data from Garmin "
                           u"Connect and import it from Settings → Garmin Connect → Import "
                           u"History.",
                           u"Tuodaksesi koko historian, lataa datasi Garmin Connectista ja tuo "
                           u"se kohdasta Asetukset → Garmin Connect → Tuo historiaa."),
        content));
    // The click handler captures this copy by value. This function returns while the dialog is
    // still open, so a reference to a local would dangle.
    const QString helpUrl = polar ? polarHelpUrl : garminHelpUrl;
    auto *help = new kit::LinkLabel(
        polar ? L10n::pick(u"How to download your data from Polar Flow",
                           u"Miten lataat datasi Polar Flow'sta")
              : L10n::pick(u"How to export your data from Garmin Connect",
                           u"Miten viet datasi Garmin Connectista"),
        [helpUrl] { platform::urlLauncher()->launch(QUrl(helpUrl)); },
        content);
    help->setObjectName(QStringLiteral("onboardingHelpLink"));
    column->addWidget(help);
    kit::TextStyle footnote = tokens.app.text.bodySmall;
    auto *foot = internal::styledLabel(L10n::pick(u"This can also be done after connecting.",
                                                  u"Tämän voi tehdä myös yhdistämisen jälkeen."),
                                       footnote,
                                       tokens.app.scheme.onSurfaceVariant,
                                       false,
                                       content);
    // Italic is added to the label's own font, so the size and weight that styledLabel set are
    // kept.
    QFont italic = foot->font();
    italic.setItalic(true);
    foot->setFont(italic);
    column->addWidget(foot);
    return showConnectDialog(context, L10n::pick(u"Connect ", u"Yhdistä: ") + name, content);
}

// Connects one integration. The "intervals" branch handles everything in its own dialog and
// returns without a snackbar; the others ask for consent, start OAuth and report the outcome.
// Names are copied into locals first, and the pointers are tested again after waiting.
QCoro::Task<void> handleConnect(QPointer<QWidget> context,
                                QPointer<OnboardingController> controller,
                                AvailableIntegration integration)
{
    const QString key = integration.name;
    const QString name = integration.displayName;
    if (key == QStringLiteral("intervals")) {
        auto intervals = runtime::ServiceRegistry::instance()
                             .tryFind<intervals::IntervalsIntegrationInfoController>();
        // Without a registered controller the dialog is skipped, yet the statuses below are still
        // reloaded.
        if (intervals && context) {
            co_await integrations::showIntervalsCredentialsDialog(
                context,
                intervals,
                L10n::pick(u"Connect ", u"Yhdistä ") + name,
                L10n::pick(u"Enter your ", u"Syötä ") + name
                    + L10n::pick(u" Athlete ID and personal API key to connect your account.",
                                 u" -urheilijatunnuksesi ja henkilökohtainen API-avaimesi "
                                 u"yhdistääksesi tilisi."));
        }
        // Statuses are reloaded whatever the dialog's outcome, so the step shows what is really
        // connected. The controller is tested again because it may have gone while the dialog was
        // open.
        if (controller)
            co_await controller->loadIntegrationStatuses();
        co_return;
    }
    // Both branches return the same task type, so the dialog is chosen here and awaited in one
    // place. Either call builds and opens its dialog at once, before the await, because a QCoro
    // task starts eagerly.
    auto dialog = key == QStringLiteral("polar") || key == QStringLiteral("garmin")
                      ? showPolarGarminSetupDialog(context, integration)
                      : showOAuthConsentDialog(context);
    const bool accepted = co_await std::move(dialog);
    // A refusal ends quietly, without a message, and so does a controller that was destroyed while
    // the dialog was open.
    if (!accepted || !controller)
        co_return;
    // At most one of these is filled: notice for success, infoNotice for an unfinished or
    // timed-out connection, errorNotice for a failure. They are shown after the try block, where
    // one visibility check covers them all.
    QString notice;
    QString errorNotice;
    QString infoNotice;
    try {
        co_await controller->connectOAuthIntegration(key);
        // The connection can take as long as the user spends in the browser, so the controller is
        // tested before it is asked for the result.
        if (!controller)
            co_return;
        // A return without an exception does not prove a connection. If the controller does not
        // report one yet, the user is told to finish in the browser instead of being shown a
        // success.
        if (controller->isIntegrationConnected(key))
            notice =
                QStringLiteral("Connected: ") + name + QStringLiteral(" connected successfully.");
        else
            infoNotice = kit::formatTavroloSnackbarMessage(
                L10n::pick(u"Continue in browser", u"Jatka selaimessa"),
                L10n::pick(u"Finish the connection in your browser, then return to Tavrolo.",
                           u"Viimeistele yhdistäminen selaimessa ja palaa sitten Tavroloon."));
    } catch (const integrations::OAuthFlowCancelledException &) {
        // Cancelling was the user's own decision, so nothing is shown.
        co_return;
    } catch (const integrations::OAuthTimeoutException &) {
        // A timeout is shown as information rather than an error, since the user can simply try
        // again.
        infoNotice = QStringLiteral("Connection Timed Out: Connection did not complete in time. "
                                    "You can try again from onboarding or Settings.");
    } catch (const integrations::OAuthStateException &error) {
        // The specific handlers must stay above the std::exception one, because the first handler
        // that matches is the one that runs.
        errorNotice =
            kit::formatTavroloSnackbarMessage(QStringLiteral("Connection Failed"), error.message());
    } catch (const std::exception &error) {
        errorNotice = QStringLiteral("Connection Failed: Could not connect ") + name
                      + QStringLiteral(": ") + QString::fromUtf8(error.what());
    }
    // The step may have closed or been hidden during the wait; the outcome is then dropped instead
    // of being shown on a page the user has left.
    if (!context || !context->isVisible())
        co_return;
    if (!notice.isEmpty())
        kit::showTavroloSuccessSnackbar(context, notice);
    else if (!infoNotice.isEmpty())
        kit::showTavroloInfoSnackbar(context, infoNotice);
    else if (!errorNotice.isEmpty())
        kit::showTavroloErrorSnackbar(context, errorNotice);
}

// Asks first, then disconnects and reports the result. Unlike handleConnect it has no silent
// cancel once the call has begun: any std::exception becomes an error snackbar with its text.
QCoro::Task<void> handleDisconnect(QPointer<QWidget> context,
                                   QPointer<OnboardingController> controller,
                                   AvailableIntegration integration)
{
    const std::optional<bool> confirmed = co_await kit::TavroloDialog::confirmDestructive(
        context,
        L10n::pick(u"Disconnect integration", u"Katkaise integraatio"),
        L10n::pick(u"Are you sure you want to disconnect this integration? You can reconnect "
                   u"later.",
                   u"Haluatko varmasti katkaista tämän integraation? Voit yhdistää sen "
                   u"myöhemmin uudelleen."),
        L10n::pick(u"Disconnect", u"Katkaise yhteys"),
        L10n::pick(u"Cancel", u"Peruuta"));
    // Closing the question without an answer counts as no, so nothing is disconnected without a
    // clear yes.
    if (!confirmed.value_or(false) || !controller)
        co_return;
    const QString name = integration.displayName;
    QString failure;
    // "intervals" is connected by athlete ID and API key instead of OAuth, so it has its own call.
    // Every other integration is found by its name, not by its display name.
    try {
        if (integration.name == QStringLiteral("intervals"))
            co_await controller->disconnectIntervalsIntegration();
        else
            co_await controller->disconnectOAuthIntegration(integration.name);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // Tested again because the disconnect was awaited. The result stands even when there is no
    // page left to show it on.
    if (!context || !context->isVisible())
        co_return;
    if (!failure.isEmpty())
        kit::showTavroloErrorSnackbar(context,
                                      QStringLiteral("Disconnect Failed: Could not disconnect ")
                                          + name + QStringLiteral(": ") + failure);
    else
        kit::showTavroloSuccessSnackbar(context,
                                        QStringLiteral("Disconnected: ") + name
                                            + QStringLiteral(" disconnected successfully."));
}
} // namespace

// Entry point for the toggle; connect is the state the user asks for. The arguments are taken by
// value because the coroutine outlives the caller's statement, and integration is then moved into
// the one handler that runs.
QCoro::Task<void> handleOnboardingIntegrationToggle(QPointer<QWidget> context,
                                                    QPointer<OnboardingController> controller,
                                                    AvailableIntegration integration,
                                                    bool connect)
{
    // The null tests come first so that the controller calls after them are valid. A toggle that
    // is disabled or whose integration is still loading is ignored, which stops a repeated tap
    // from opening a second dialog during loading. The handlers rely on this check for their first
    // use of context.
    if (!controller || !context || !controller->isIntegrationToggleEnabled(integration)
        || controller->isIntegrationLoading(integration.name))
        co_return;
    if (connect)
        co_await handleConnect(context, controller, std::move(integration));
    else
        co_await handleDisconnect(context, controller, std::move(integration));
}

} // namespace tavrolo::onboarding::ui
