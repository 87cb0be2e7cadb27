/*
 * Assembles the Intervals page's connection section from the controller's current values and runs
 * the dialogs its buttons open. The constructor ties controller changes to two reactions: a new
 * athlete id or validation state rebuilds the section, and a changed connection reloads the
 * statuses of the integrations screen. The section is a snapshot, so its widgets hold no
 * subscriptions of their own and a change shows through a rebuild. Clicks start coroutines through
 * fireAndForget, since a button callback cannot await. The two dialog coroutines here work on
 * their own copy of the controller pointer, which they take before they first suspend.
 */
#include "screens/integrations/ui/intervals_integration_info_page.h"

#include "features/integrations/integrations_page_controller.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/sync_entry.h"
#include "l10n/l10n.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/integrations/ui/integration_overview_section.h"
#include "screens/integrations/ui/intervals_credentials_dialog.h"
#include "screens/integrations/ui/manual_sync_rotating_icon.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/link_label.h"
#include "ui_kit/kit/tavrolo_button.h"

#include <QVBoxLayout>

namespace tavrolo::integrations {

namespace {
constexpr kit::Icon intervalsPlugIcon{0xE1DB}; // Lucide "plug"

// Looks the name up by key, and the config's title carries it on: the section and the disconnect
// dialog read it back from config().title, so one change here reaches every text that names the
// service.
QString intervalsName()
{
    return getIntegrationDisplayName(QStringLiteral("intervals"));
}

// Fills the Texts fields by position, so both branches must keep the same order of six strings:
// title, access label, access text, data title, data text, note. The Finnish text leaves the name
// unbent and adds the case ending after a colon: a name X gives "X:ssa" and "X:n", which works for
// whatever name comes in.
IntegrationOverviewSection::Texts overviewTexts(const QString &name)
{
    if (l10n::L10n::isFinnish())
        return {name + QStringLiteral(" Tavrolossa"),
                QStringLiteral("API-avainyhteys"),
                QStringLiteral("Yhdistä ") + name
                    + QStringLiteral(" Athlete ID:llä ja API-avaimella. Voit perua tai luoda "
                                     "avaimen uudelleen ")
                    + name + QStringLiteral(":ssa milloin tahansa."),
                QStringLiteral("Data Tavrolossa"),
                QStringLiteral("Tavrolo voi käyttää ") + name
                    + QStringLiteral(":n aktiviteetteja, hyvinvointia, unta, stressiä, sykettä ja "
                                     "sensing-mittareita, kun niitä on saatavilla."),
                name + QStringLiteral("-tunnistetiedot tallennetaan tälle laitteelle.")};
    return {
        name + QStringLiteral(" in Tavrolo"),
        QStringLiteral("API key connection"),
        QStringLiteral("Connect with your ") + name
            + QStringLiteral(" Athlete ID and API key. You can revoke or regenerate the key in ")
            + name + QStringLiteral(" at any time."),
        QStringLiteral("Data in Tavrolo"),
        QStringLiteral("Tavrolo can use ") + name
            + QStringLiteral(" activities, wellness, sleep, stress, heart rate, and sensing "
                             "metrics when available."),
        QStringLiteral("Your ") + name + QStringLiteral(" credentials are stored on this device.")};
}
} // namespace

// The overview list stays empty because buildConnectionSection places the overview itself, between
// the status card and the button. A factory added here would come on top of that one.
IntegrationInfoConfig intervalsIntegrationInfoConfig()
{
    return {.title = intervalsName(),
            .integrationKey = QStringLiteral("intervals"),
            .overviewSections = {},
            .connectionInfo = {},
            .historicalImport = std::nullopt};
}

// The controller goes to the base as a plain argument and is moved into m_intervals afterwards.
// Bases are initialised before members, so the move cannot empty the pointer the base is given.
// The casts to RxNotifier let one loop connect two values to the same slot.
IntervalsIntegrationInfoPage::IntervalsIntegrationInfoPage(
    std::shared_ptr<intervals::IntervalsIntegrationInfoController> controller,
    std::function<void()> onClose,
    QWidget *parent)
    : BaseIntegrationInfoPage(
        controller, intervalsIntegrationInfoConfig(), std::move(onClose), parent)
    , m_intervals(std::move(controller))
{
    setObjectName(QStringLiteral("intervals-integration-page"));
    // The frame follows isConnected and the sync progress; the page's own values as well.
    for (runtime::RxNotifier *value :
         {static_cast<runtime::RxNotifier *>(&m_intervals->athleteId),
          static_cast<runtime::RxNotifier *>(&m_intervals->isValidating)})
        connect(value,
                &runtime::RxNotifier::changed,
                this,
                &IntervalsIntegrationInfoPage::rebuildConnectionSection);
    // The integrations screen's card beside the page tells the same connection.
    connect(&m_intervals->isConnected, &runtime::RxNotifier::changed, this, [] {
        // The integrations screen may not be registered, and then there is nothing to refresh. The
        // lambda uses no member; `this` is just the connection's context, which ends the
        // connection together with the page.
        if (const auto screen =
                runtime::ServiceRegistry::instance().tryFind<IntegrationsPageController>())
            runtime::fireAndForget(screen->loadIntegrationStatuses(),
                                   QStringLiteral("Integration statuses"));
    });
}

// Reads the connection and the athlete id once and lays out a fresh widget from them, top to
// bottom. `narrow` selects full-width controls; otherwise they shrink to their text or take a
// fixed width.
QWidget *IntervalsIntegrationInfoPage::buildConnectionSection(bool narrow)
{
    const QString name = config().title;
    const bool connected = m_intervals->isConnected();
    const QString athleteId = m_intervals->athleteId();
    auto &registry = runtime::ServiceRegistry::instance();

    // Created without a parent: the caller receives it and takes over ownership. The parts below
    // are parented to it or placed in its layout, so deleting the section removes them too.
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("integration_connection_section"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Built in both connection states and handed to the card as its action together with
    // `connected`. The click only opens the confirmation; nothing is disconnected before the user
    // agrees.
    auto *disconnect = new kit::TavroloButtonDestructive(QStringLiteral("Disconnect"), [this] {
        runtime::fireAndForget(showDisconnectDialog(), QStringLiteral("Intervals disconnect"));
    });
    disconnect->setObjectName(QStringLiteral("intervals-disconnect"));
    if (!narrow)
        disconnect->setFixedWidth(120);
    // Stays unset while there is no id, so the card gets no description instead of a bare "Athlete
    // ID: ". With the id "i42" it becomes "Athlete ID: i42".
    std::optional<QString> detail;
    if (!athleteId.isEmpty())
        detail = QStringLiteral("Athlete ID: ") + athleteId;
    auto *card = new display_blocks::IntegrationConnectionStatusCard(
        {.connected = connected, .description = detail, .action = disconnect, .fullWidth = narrow},
        section);
    card->setObjectName(QStringLiteral("integration_status_card"));
    column->addWidget(card);
    column->addSpacing(16);
    column->addWidget(new IntegrationOverviewSection(overviewTexts(name), section));
    column->addSpacing(16);

    // Three outcomes: not connected shows Connect; connected with sync available shows the sync
    // button; connected without it shows neither, and the layout goes straight on to the note and
    // the link.
    if (!connected) {
        auto *connectButton = new kit::TavroloButton(
            l10n::L10n::pick(u"Connect ", u"Yhdistä ") + name,
            {.onPressed =
                 [this] {
                     runtime::fireAndForget(showApiKeyDialog(),
                                            QStringLiteral("Intervals credentials"));
                 },
             .icon = intervalsPlugIcon,
             .shrinkWrap = !narrow},
            section);
        connectButton->setObjectName(QStringLiteral("intervals-open-credentials"));
        addSectionButton(column, connectButton, narrow);
    } else if (canSyncIntegration(m_intervals->integration().name, registry)) {
        // Only where this build syncs Intervals: elsewhere the button would start nothing.
        QWidget *sync = manualSyncButton(
            name,
            isIntegrationSyncing(registry, m_intervals->integration().name),
            narrow,
            [this] {
                runtime::fireAndForget(showManualSyncDialog(), QStringLiteral("Manual sync"));
            },
            section);
        sync->setObjectName(QStringLiteral("manual-sync"));
        addSectionButton(column, sync, narrow);
    }

    // The key lives in the secure store; without a keychain it ends with the application.
    if (const std::optional<QString> note = platform::secretsEndWithTheApplicationNote()) {
        column->addSpacing(16);
        QWidget *box = kit::makeTavroloTextInfoBox(QString(), *note, section);
        box->setObjectName(QStringLiteral("intervals-secret-until-exit"));
        column->addWidget(box);
    }
    column->addSpacing(16);
    // Copied by value into the click handler below, so the link opens the address as it was when
    // the section was built and needs neither the page nor the controller.
    const QUrl settings = m_intervals->config().settingsUrl();
    // The label is put together around the name, because the languages place the words
    // differently: for a name X it reads "Go to X settings" in English and "Avaa X-asetukset" in
    // Finnish.
    auto *link = new kit::LinkLabel(
        l10n::L10n::pick(u"Go to ", u"Avaa ") + name
            + l10n::L10n::pick(u" settings", u"-asetukset"),
        [settings] { platform::urlLauncher()->launch(settings); },
        section);
    link->setObjectName(QStringLiteral("intervals-settings-link"));
    column->addWidget(link, 0, Qt::AlignLeft);
    return section;
}

QCoro::Task<void> IntervalsIntegrationInfoPage::showApiKeyDialog()
{
    // The copy lives in the coroutine's frame and keeps the controller alive while the dialog is
    // open, even if the page and its m_intervals go away meanwhile.
    const auto controller = m_intervals;
    auto showing = showIntervalsCredentialsDialog(this, controller);
    co_await std::move(showing);
}

QCoro::Task<void> IntervalsIntegrationInfoPage::showDisconnectDialog()
{
    // Controller and name are taken before the first suspension. After the answer arrives only
    // these locals are used, not the page, which may have been closed while the question stood
    // open. Keep member access above the co_await.
    const auto controller = m_intervals;
    const QString name = config().title;
    auto asking = kit::TavroloDialog::confirmDestructive(
        this,
        QStringLiteral("Disconnect ") + name,
        QStringLiteral("Are you sure you want to disconnect your ") + name
            + QStringLiteral(" account? You can reconnect anytime."),
        QStringLiteral("Disconnect"),
        QStringLiteral("Cancel"));
    const std::optional<bool> confirmed = co_await std::move(asking);
    // A dialog that ends without an answer gives an empty optional, which counts as no. Only an
    // explicit true reaches disconnect().
    if (confirmed.value_or(false)) {
        auto disconnecting = controller->disconnect();
        co_await std::move(disconnecting);
    }
}

} // namespace tavrolo::integrations
