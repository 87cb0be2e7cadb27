/*
 * Builds an integration's page inside a scroll area and runs its connect, web fallback, sync and
 * disconnect actions. The constructor makes an empty column and links it to the controller, the
 * sync progress, the theme and the sign-in coordinator; the first show event fills it, once the
 * page's width is known. A change of connection, flow or sync state swaps the connection section
 * alone, while a theme change or a crossing of the narrow limit builds the whole column again.
 * Clicks start coroutines that may outlast the page, so these copy what they need before waiting
 * and check that the page is still there and visible before they show a message. The free
 * functions turn coordinator and registry state into plain values that the section builder reads.
 */
#include "screens/integrations/ui/base_integration_info_page.h"

#include "common/navigation_context.h"
#include "common/ui_util.h"
#include "config/tavrolo_config.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "features/integrations/historical_import.h"
#include "features/integrations/integration_info_controller.h"
#include "features/integrations/oauth/oauth_coordinator.h"
#include "features/integrations/sync_entry.h"
#include "l10n/l10n.h"
#include "platform/url_launcher.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/common_components/metric_picker/integration_metric_list.h"
#include "screens/integrations/ui/manual_sync_dialog.h"
#include "screens/integrations/ui/manual_sync_rotating_icon.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::integrations {

namespace {
constexpr kit::Icon plugIcon{0xE1DB};     // Lucide "plug"
constexpr kit::Icon waitingIcon{0xE0B7};  // Lucide "clock"
constexpr kit::Icon externalIcon{0xE0B9}; // Lucide "external-link"
constexpr kit::Icon importIcon{0xE19E};   // Lucide "upload"
constexpr int pagePadding = 16;

// Asks the theme service on every call instead of keeping a reference, so widgets built after a
// theme change get the new colours and fonts.
const kit::ThemeTokens &tokens()
{
    return kit::ThemeService::current();
}

// A line one pixel high. Its colour is written into the style sheet when the line is made, so it
// follows a theme change through a rebuild of the page.
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(tokens().app.scheme.outlineVariant.name()));
    return line;
}

// Picks the snackbar from `kind`: "error" and "success" have their own, and every other string
// falls through to the info form. Without a mounted navigation context the message is dropped
// silently.
void showMessage(runtime::ServiceRegistry *registry,
                 const QString &kind,
                 const QString &title,
                 const QString &message)
{
    const auto context = registry->tryFind<common::NavigationContext>();
    if (!context || !context->isMounted())
        return;
    QCoro::Task<void> shown =
        kind == QLatin1String("error")     ? context->showErrorSnackbar(title, message)
        : kind == QLatin1String("success") ? context->showSuccessSnackbar(title, message)
                                           : context->showInfoSnackbar(title, message);
    // Nobody waits for the snackbar, so the caller goes on at once and may finish while the
    // message is still on screen.
    runtime::fireAndForget(std::move(shown), QStringLiteral("Integration page notice"));
}

/// A message of the connect flows, shown only while the page is.
struct PageNotice
{
    QString kind, title, message;
};

// Made outside the coroutines: g++ 12 mishandles braced values built in their frames.
PageNotice connectedNotice(const QString &title)
{
    return {QStringLiteral("success"),
            QStringLiteral("Connected"),
            title + QStringLiteral(" account connected successfully.")};
}

PageNotice timedOutNotice()
{
    return {QStringLiteral("info"),
            QStringLiteral("Connection Timed Out"),
            QStringLiteral(
                "Native connection did not complete in time. You can use the web flow instead.")};
}

PageNotice flowErrorNotice(const QString &message)
{
    return {QStringLiteral("error"), QStringLiteral("Connection Failed"), message};
}

PageNotice connectFailedNotice(const QString &title, const QString &error)
{
    return {QStringLiteral("error"),
            QStringLiteral("Connection Failed"),
            QStringLiteral("Could not connect ") + title + QStringLiteral(": ") + error};
}

void showNotice(runtime::ServiceRegistry *registry, const PageNotice &notice)
{
    showMessage(registry, notice.kind, notice.title, notice.message);
}
} // namespace

// Without an alignment the layout stretches the button across the column; with `Qt::AlignLeft` it
// keeps its preferred width.
void addSectionButton(QVBoxLayout *column, QWidget *button, bool narrow)
{
    if (narrow)
        column->addWidget(button);
    else
        column->addWidget(button, 0, Qt::AlignLeft);
}

// Takes a snapshot of the coordinator's values for one service. A null coordinator gives the
// default state, whose `native` is false, and that is how the other functions learn that there is
// no native flow.
ConnectFlowState connectFlowState(OAuthCoordinator *coordinator, const QString &integrationKey)
{
    if (!coordinator)
        return {};
    // The coordinator reports one active service at a time. If that is another integration, this
    // page gets `native` true but `connecting` and `waitingForBrowser` false and no error, so a
    // flow started elsewhere does not disable its connect button.
    const bool ours = coordinator->activeService().value() == integrationKey;
    ConnectFlowState state{.native = true,
                           .connecting = ours && coordinator->isConnecting().value(),
                           .waitingForBrowser =
                               ours && coordinator->isWaitingForCallback().value()};
    if (ours && coordinator->errorMessage().value())
        state.error = coordinator->errorMessage().value();
    return state;
}

// The missing native flow is tested first, so it wins over an error. An idle or running flow
// without an error gives no extra line.
std::optional<QString> connectExtraHelp(const ConnectFlowState &flow)
{
    if (!flow.native)
        return QStringLiteral(
            "Native connection is not available on this platform yet. Use the web flow below.");
    if (flow.error)
        return *flow.error
               + QStringLiteral(
                   "\n\nYou can retry the native flow or continue with the web flow instead.");
    return std::nullopt;
}

// The order of the tests matters: a connected account hides the button even when the visibility is
// `always`. With another visibility and a working native flow, the button is hidden while idle,
// appears while the flow is connecting so that the user has a way round it, and stays after an
// error.
bool showsWebFallback(bool connected,
                      FallbackButtonVisibility visibility,
                      const ConnectFlowState &flow)
{
    if (connected)
        return false;
    if (visibility == FallbackButtonVisibility::always || !flow.native || flow.error)
        return true;
    return flow.connecting;
}

// Compares `key` with the names in the progress list, so callers must pass the integration's
// `name`, as the page does with its controller's integration.
bool isIntegrationSyncing(runtime::ServiceRegistry &registry, const QString &key)
{
    const auto loading = registry.tryFind<SyncLoadingController>();
    if (!loading)
        return false;
    return std::ranges::any_of(loading->syncingIntegrations(),
                               [&](const AvailableIntegration &each) { return each.name == key; });
}

QWidget *integrationPageHeader(const QString &title, std::function<void()> onClose, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("integration_page_header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, pagePadding);
    row->setSpacing(16);
    auto *close = new kit::TavroloIconButton(
        kit::icons::close,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onClose), .tooltip = QStringLiteral("Close"), .iconSize = 16},
        header);
    close->setObjectName(QStringLiteral("integration_page_close"));
    row->addWidget(close);
    // The stretch of 1 gives the title the rest of the row, which keeps the close button at its
    // own size on the left.
    row->addWidget(
        kit::makeStyledLabel(
            title, tokens().app.text.titleLarge.withSize(24).withWeight(600), header, true),
        1);
    return header;
}

// Makes the frame and the links but no content. Notifications that come before the first build are
// harmless, since `rebuildConnectionSection` returns while there is no holder.
BaseIntegrationInfoPage::BaseIntegrationInfoPage(
    std::shared_ptr<IntegrationInfoController> controller,
    IntegrationInfoConfig config,
    std::function<void()> onClose,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_config(std::move(config))
    , m_onClose(std::move(onClose))
    , m_registry(&runtime::ServiceRegistry::instance())
{
    setObjectName(QStringLiteral("integration_info_page"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // The content takes the width of the viewport, so with the horizontal bar switched off the
    // blocks wrap to the pane and the page scrolls downwards.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("integration_info_content"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    m_column->setSpacing(0);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // Rebuilds the connection section alone, so the metric list and the import progress stay in
    // place when the account connects or disconnects.
    connect(&m_controller->isConnected,
            &runtime::RxNotifier::changed,
            this,
            &BaseIntegrationInfoPage::rebuildConnectionSection);
    // The lookup happens once, here, so the sync controller has to be registered before the page
    // is made for its changes to be followed.
    if (const auto loading = m_registry->tryFind<SyncLoadingController>()) {
        connect(loading.get(), &SyncLoadingController::changed, this, [this] {
            // The signal covers all integrations. Comparing with `m_syncing`, the state at the
            // last build, skips a rebuild when a different integration starts or ends its sync.
            const bool syncing =
                isIntegrationSyncing(*m_registry, m_controller->integration().name);
            if (syncing != m_syncing)
                rebuildConnectionSection();
        });
    }
    // Colours and fonts are fixed in the widgets as they are made, so a new theme needs the whole
    // page built again.
    if (const auto theme = kit::ThemeService::registered())
        connect(
            theme.get(), &kit::ThemeService::themeChanged, this, &BaseIntegrationInfoPage::rebuild);
    followCoordinator();
}

BaseIntegrationInfoPage::~BaseIntegrationInfoPage() = default;

bool BaseIntegrationInfoPage::isNarrow() const
{
    // The pane's width, not the window's: a resize across the limit builds the page again.
    return common::isMobileSize(width());
}

// Looked up on each call and not stored, so a button acts on the coordinator registered at the
// time of the click. The result can be null, and callers must handle that.
std::shared_ptr<OAuthCoordinator> BaseIntegrationInfoPage::coordinator() const
{
    return m_registry->tryFind<OAuthCoordinator>();
}

void BaseIntegrationInfoPage::followCoordinator()
{
    const auto found = coordinator();
    if (!found)
        return;
    // Ends the links with the page; the coordinator may outlive it.
    m_coordinatorLinks = new QObject(this);
    // The casts bring values of different types to their common base, so that one loop can link
    // them. Each change builds the section again from a fresh snapshot, so the order in which the
    // values change does not matter for the end result.
    for (runtime::RxNotifier *value :
         {static_cast<runtime::RxNotifier *>(&found->isConnecting()),
          static_cast<runtime::RxNotifier *>(&found->isWaitingForCallback()),
          static_cast<runtime::RxNotifier *>(&found->activeService()),
          static_cast<runtime::RxNotifier *>(&found->errorMessage())})
        connect(value, &runtime::RxNotifier::changed, m_coordinatorLinks, [this] {
            rebuildConnectionSection();
        });
}

// Every show asks for the connection status again, without waiting for the answer. The page is
// built here if it has no form yet or if its width crossed the limit since the last build.
void BaseIntegrationInfoPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runtime::fireAndForget(m_controller->checkWebIntegrationStatus(true),
                           QStringLiteral("Integration status"));
    if (!m_builtNarrow || *m_builtNarrow != isNarrow())
        rebuild();
}

void BaseIntegrationInfoPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An empty `m_builtNarrow` means that nothing is built yet, and the first build is left to the
    // show event. After that, with the limit at 850 px, going from 900 to 870 px keeps the
    // widgets, while going from 900 to 800 px builds the narrow form.
    if (m_builtNarrow && *m_builtNarrow != isNarrow())
        rebuild();
}

// Empties the column and fills it from the top: header on a wide page, connection section, history
// import if configured, metrics. Widget pointers taken from the page before this call must not be
// used after it.
void BaseIntegrationInfoPage::rebuild()
{
    const bool narrow = isNarrow();
    // Stored before anything is built, because `rebuildConnectionSection` reads it to give its
    // section the same form as the rest of the page.
    m_builtNarrow = narrow;
    kit::discardLayoutItems(m_column);
    // The old section leaves with its discarded holder. Were the pointer kept,
    // `rebuildConnectionSection` would try to remove a stale widget from the new holder's layout.
    m_connectionSection = nullptr;
    QWidget *content = m_column->parentWidget();
    if (!narrow) {
        m_column->addWidget(integrationPageHeader(
            m_config.title,
            [this] {
                // `onClose` may be empty, and calling an empty `std::function` throws.
                if (m_onClose)
                    m_onClose();
            },
            content));
    }
    // The holder keeps the section's place in the column, so the section can be replaced later
    // without searching for its index or touching its neighbours.
    m_connectionHolder = new QWidget(content);
    auto *holder = new QVBoxLayout(m_connectionHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_connectionHolder);
    rebuildConnectionSection();
    if (m_config.historicalImport) {
        m_column->addSpacing(16);
        m_column->addWidget(divider(content));
        m_column->addSpacing(16);
        m_column->addWidget(buildHistoricalImportSection(narrow));
    }
    m_column->addSpacing(16);
    m_column->addWidget(divider(content));
    m_column->addSpacing(16);
    m_column->addWidget(buildMetricsSection());
    // Takes up the spare height, so a short page stays at the top instead of spreading its blocks.
    m_column->addStretch(1);
}

// Swaps in a new connection section made from the current state. It does nothing before the first
// `rebuild`, which creates the holder.
void BaseIntegrationInfoPage::rebuildConnectionSection()
{
    if (!m_connectionHolder)
        return;
    // Must come before the build: the sync button takes `m_syncing` as its state, and the progress
    // listener compares later changes with it.
    m_syncing = isIntegrationSyncing(*m_registry, m_controller->integration().name);
    // The cast holds because `rebuild` gives the holder a `QVBoxLayout`; a change of layout type
    // there has to be made here too.
    auto *holder = static_cast<QVBoxLayout *>(m_connectionHolder->layout());
    if (m_connectionSection) {
        holder->removeWidget(m_connectionSection);
        // Hidden at once, since the old section lives on until the event loop deletes it and would
        // otherwise show together with the new one. Deletion is put off because the rebuild can
        // start inside a click on one of the section's own buttons, for example when Cancel
        // changes the coordinator's state.
        m_connectionSection->hide();
        m_connectionSection->deleteLater();
    }
    m_connectionSection = buildConnectionSection(m_builtNarrow.value_or(isNarrow()));
    m_connectionSection->setParent(m_connectionHolder);
    holder->addWidget(m_connectionSection);
}

// Reads the state once and lays out the widgets for it; nothing here updates in place, as changes
// lead to a new section. The result has no parent, so the caller has to adopt it, and an override
// may return a widget in the same way.
QWidget *BaseIntegrationInfoPage::buildConnectionSection(bool narrow)
{
    const kit::ThemeTokens &theme = tokens();
    const auto localizations = l10n::L10n::active();
    const ConnectionInfo &info = m_config.connectionInfo;
    const bool connected = m_controller->isConnected.value();
    const auto found = coordinator();
    const ConnectFlowState flow = connectFlowState(found.get(), m_config.integrationKey);
    const bool webFallback = showsWebFallback(connected, info.webFallbackVisibility, flow);

    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("integration_connection_section"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Stays null while not connected, which leaves the status card without an action.
    QWidget *disconnect = nullptr;
    if (connected) {
        auto *button = new kit::TavroloButtonDestructive(
            l10n::L10n::pick(u"Disconnect", u"Katkaise yhteys"),
            [this] { runtime::fireAndForget(runDisconnect(), QStringLiteral("Disconnect")); });
        button->setObjectName(QStringLiteral("integration_disconnect"));
        if (!narrow)
            button->setFixedWidth(120);
        disconnect = button;
    }
    auto *card = new display_blocks::IntegrationConnectionStatusCard(
        {.connected = connected, .action = disconnect, .fullWidth = narrow}, section);
    card->setObjectName(QStringLiteral("integration_status_card"));
    column->addWidget(card);
    column->addSpacing(16);
    for (const auto &makeSection : m_config.overviewSections) {
        // Both an empty factory and a factory that returns null are skipped, so a provider can
        // leave out a block depending on its state.
        if (QWidget *block = makeSection ? makeSection() : nullptr) {
            block->setParent(section);
            column->addWidget(block);
        }
    }

    // Without a sign-in server there is no account to connect through: say so instead.
    if (!connected && connectsThroughBackend(m_config.integrationKey)
        && !config::isSignInServerConfigured()) {
        column->addSpacing(16);
        QWidget *reason = kit::makeTavroloTextInfoBox(
            QString(),
            l10n::L10n::pick(u"Connecting ", u"Yhteys palveluun ") + m_config.title
                + l10n::L10n::pick(
                    u" needs a Tavrolo account, and this build of Tavrolo has no sign-in server "
                    u"configured, so the connection is not offered.",
                    u" vaatii Tavrolo-tilin, eikä tähän Tavrolon versioon ole määritetty "
                    u"kirjautumispalvelinta, joten yhteyttä ei tarjota."),
            section);
        reason->setObjectName(QStringLiteral("integration_connect_unavailable"));
        column->addWidget(reason);
        // The early return also leaves out the web fallback and the help box, so no way to connect
        // is offered beside the explanation. The status card and the overview blocks above remain.
        return section;
    }
    if (!connected) {
        // The browser is waited for only once it started.
        const QString label =
            flow.waitingForBrowser ? l10n::L10n::pick(u"Waiting for browser callback...",
                                                      u"Odotetaan selaimen paluuta...")
            : flow.connecting      ? l10n::L10n::pick(u"Connecting...", u"Yhdistetään...")
                                   : info.resolvedConnectButtonLabel(localizations)
                                    .value_or(QStringLiteral("Connect with ") + m_config.title
                                              + QStringLiteral(" Account"));
        // Disabled while a flow for this service runs, so a second click cannot start another one;
        // Cancel and "Try again" appear below it instead. The label tests the browser wait before
        // the plain connecting state, because both can be true together and the browser text says
        // more.
        auto *connect = new kit::TavroloButton(label,
                                               {.onPressed = [this] { startConnectFlow(); },
                                                .icon = flow.connecting ? waitingIcon : plugIcon,
                                                .enabled = !flow.connecting,
                                                .shrinkWrap = !narrow},
                                               section);
        connect->setObjectName(QStringLiteral("integration_connect"));
        addSectionButton(column, connect, narrow);
        if (flow.connecting && found) {
            column->addSpacing(12);
            auto *cancel =
                new kit::TavroloTextButton(l10n::L10n::pick(u"Cancel", u"Peruuta"),
                                           {.onPressed =
                                                [this] {
                                                    // The coordinator is fetched at the click, so the
                                                    // button holds no pointer to it and does nothing if
                                                    // it is no longer registered.
                                                    if (const auto current = coordinator())
                                                        current->cancelPendingOAuthFlow();
                                                },
                                            .shrinkWrap = !narrow},
                                           section);
            cancel->setObjectName(QStringLiteral("integration_connect_cancel"));
            auto *retry = new kit::TavroloButton(
                l10n::L10n::pick(u"Try again", u"Yritä uudelleen"),
                {.onPressed = [this] { retryConnectFlow(); }, .shrinkWrap = !narrow},
                section);
            retry->setObjectName(QStringLiteral("integration_connect_retry"));
            // Narrow pages stack the two buttons at full width; wide pages put them side by side,
            // with a trailing stretch that holds them to the left.
            if (narrow) {
                column->addWidget(cancel);
                column->addSpacing(8);
                column->addWidget(retry);
            } else {
                auto *row = new QHBoxLayout;
                row->setSpacing(16);
                row->addWidget(cancel);
                row->addWidget(retry);
                row->addStretch(1);
                column->addLayout(row);
            }
        }
    }
    // Needs no test for `connected`, because `showsWebFallback` already returns false for a
    // connected account.
    if (webFallback) {
        column->addSpacing(12);
        auto *web =
            new kit::TavroloTextButton(info.resolvedWebFallbackButtonLabel(localizations)
                                           .value_or(QStringLiteral("Use Web Flow Instead")),
                                       {.onPressed = [this] { startWebFallback(); },
                                        .leading = externalIcon,
                                        .shrinkWrap = !narrow},
                                       section);
        web->setObjectName(QStringLiteral("integration_web_fallback"));
        addSectionButton(column, web, narrow);
    }
    // Only where this build can sync the provider: elsewhere the button would start nothing.
    if (connected && canSyncIntegration(m_config.integrationKey, *m_registry)) {
        QWidget *sync = manualSyncButton(
            m_config.title,
            m_syncing,
            narrow,
            [this] {
                runtime::fireAndForget(showManualSyncDialog(), QStringLiteral("Manual sync"));
            },
            section);
        sync->setObjectName(QStringLiteral("integration_manual_sync"));
        column->addSpacing(12);
        addSectionButton(column, sync, narrow);
    }
    if (!connected) {
        // The box depends on the provider's own help text; without one, neither the extra line nor
        // the web help is shown.
        if (const std::optional<QString> help = info.resolvedHelpText(localizations)) {
            QStringList parts{*help};
            if (const auto extra = connectExtraHelp(flow))
                parts << *extra;
            if (webFallback) {
                if (const auto webHelp = info.resolvedWebHelpText(localizations))
                    parts << *webHelp;
            }
            column->addSpacing(16);
            // Blank lines separate the parts. After a failed flow with the web button on offer the
            // box reads: the provider's help, the error with its retry hint, then the web help.
            QWidget *box =
                kit::makeTavroloTextInfoBox(QString(), parts.join(QStringLiteral("\n\n")), section);
            box->setObjectName(QStringLiteral("integration_help_box"));
            column->addWidget(box);
        }
    }
    Q_UNUSED(theme);
    return section;
}

QWidget *BaseIntegrationInfoPage::buildMetricsSection()
{
    const kit::ThemeTokens &theme = tokens();
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("integration_metrics_section"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(kit::makeStyledLabel(l10n::L10n::pick(u"Metric types", u"Mittaustyypit"),
                                           theme.app.text.titleMedium,
                                           section,
                                           true));
    const auto provider = m_registry->tryFind<metric_query_engine::QueryableMetricsProvider>();
    // The list gets a plain pointer, null when no provider is registered; the page itself keeps no
    // hold on the provider.
    column->addWidget(
        new metric_picker::IntegrationMetricList(m_config.integrationKey, provider.get(), section));
    return section;
}

QWidget *BaseIntegrationInfoPage::buildHistoricalImportSection(bool narrow)
{
    auto *section = new QWidget;
    // `rebuild` makes the same test before it calls, but the guard protects the dereference below
    // for other callers, who get an empty widget.
    if (!m_config.historicalImport)
        return section;
    const HistoricalImportConfig &config = *m_config.historicalImport;
    const kit::ThemeTokens &theme = tokens();
    section->setObjectName(QStringLiteral("integration_history_import"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The column has no spacing of its own, so the gap comes from these margins: 8 px below one
    // block and 8 px above the next make 16 px.
    const auto add = [column](QWidget *block) {
        block->setContentsMargins(0, 8, 0, 8);
        column->addWidget(block);
    };
    add(kit::makeStyledLabel(config.title, theme.app.text.titleMedium, section));
    add(kit::makeStyledLabel(config.description, theme.app.text.bodySmall, section));
    // The link sits inside its wrapped sentence, in blue and underlined.
    auto *instructions = new QLabel(section);
    instructions->setObjectName(QStringLiteral("integration_history_instructions"));
    instructions->setWordWrap(true);
    instructions->setTextFormat(Qt::RichText);
    instructions->setFont(theme.app.text.bodySmall.font());
    // The label is rich text, so the title and the link text are escaped; a "<" or "&" in them
    // then shows as typed instead of being read as markup. The `href` is a mere marker: the
    // handler ignores it and opens the configured address.
    instructions->setText(
        QString(QStringLiteral("See instructions how to get the export file from ") + m_config.title
                + QStringLiteral(" here: "))
            .toHtmlEscaped()
        + QStringLiteral("<a href=\"link\" style=\"color:#1e6fd9; text-decoration: underline;\">")
        + config.instructionsLinkText.toHtmlEscaped() + QStringLiteral("</a>"));
    const QString url = config.instructionsUrl;
    connect(instructions, &QLabel::linkActivated, instructions, [url](const QString &) {
        platform::urlLauncher()->launch(QUrl(url));
    });
    add(instructions);
    for (const QString &note : config.importNotes)
        add(kit::makeStyledLabel(note, theme.app.text.bodySmall, section));

    // The progress rows are made only if the controller offers an import; the texts and the button
    // are shown either way.
    if (HistoricalImport *import = m_controller->historicalImport()) {
        auto *progress = new QWidget(section);
        progress->setObjectName(QStringLiteral("integration_history_progress"));
        auto *rows = new QVBoxLayout(progress);
        rows->setContentsMargins(0, 8, 0, 8);
        auto *status = kit::makeStyledLabel(QString(), theme.app.text.bodyMedium, progress);
        auto *bar = new QProgressBar(progress);
        bar->setRange(0, 1000);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        rows->addWidget(status);
        rows->addWidget(bar);
        // The import belongs to others and may be destroyed before these widgets. The guarded
        // pointer then turns null and `follow` leaves the rows as they are.
        const QPointer<HistoricalImport> guarded(import);
        const auto follow = [progress, status, bar, guarded] {
            if (!guarded)
                return;
            progress->setVisible(guarded->isImporting.value());
            status->setText(guarded->importStatusText.value());
            // The fraction is clamped before scaling to the bar's range of 0 to 1000: 0.25 gives
            // 250, while 1.2 gives 1000 and -0.1 gives 0, so a value out of range cannot upset the
            // bar.
            bar->setValue(
                static_cast<int>(std::clamp(guarded->importProgress.value(), 0.0, 1.0) * 1000));
        };
        // `progress` is the context of the links, so they end with this section and a rebuilt page
        // does not update deleted widgets.
        for (runtime::RxNotifier *value :
             {static_cast<runtime::RxNotifier *>(&import->isImporting),
              static_cast<runtime::RxNotifier *>(&import->importProgress),
              static_cast<runtime::RxNotifier *>(&import->importStatusText)})
            connect(value, &runtime::RxNotifier::changed, progress, follow);
        // Sets the first state by hand, since the links report changes only. A page built in the
        // middle of an import therefore shows its progress at once.
        follow();
        column->addWidget(progress);
    }
    auto *button =
        new kit::TavroloButton(config.importButtonLabel,
                               {.onPressed = [this] { showHistoricalDataImportDialog(); },
                                .icon = importIcon,
                                .shrinkWrap = !narrow},
                               section);
    button->setObjectName(QStringLiteral("integration_history_import_button"));
    column->addSpacing(8);
    addSectionButton(column, button, narrow);
    return section;
}

QCoro::Task<void> BaseIntegrationInfoPage::showManualSyncDialog()
{
    // The `integrations::` prefix is needed: inside the class the bare name finds this method, not
    // the free function that shows the dialog. The narrow form is read as the dialog opens.
    auto showing = integrations::showManualSyncDialog(this, m_controller, isNarrow());
    co_await std::move(showing);
}

void BaseIntegrationInfoPage::startConnectFlow()
{
    runtime::fireAndForget(runConnectFlow(), QStringLiteral("Connect flow"));
}

void BaseIntegrationInfoPage::startWebFallback()
{
    runtime::fireAndForget(runWebFallback(), QStringLiteral("Web connect flow"));
}

// Cancels the pending flow and starts a new one from a timer. The page is the timer's context, so
// its destruction drops the restart, and a page hidden meanwhile does not start a flow either.
void BaseIntegrationInfoPage::retryConnectFlow()
{
    if (const auto current = coordinator())
        current->cancelPendingOAuthFlow();
    // One turn of the event loop lets the cancelled flow end first.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            startConnectFlow();
    });
}

// Runs the native flow, or the web flow if no coordinator is registered. A result without success
// and a cancelled flow end silently; a timeout gives an info notice, and other failures give an
// error notice.
QCoro::Task<void> BaseIntegrationInfoPage::runConnectFlow()
{
    // The page can be destroyed while the coroutine waits. This pointer then turns null, and the
    // copies below let the rest run without touching the page's members.
    const QPointer self(this);
    const auto found = coordinator();
    if (!found) {
        auto web = runWebFallback();
        co_await std::move(web);
        co_return;
    }
    const auto controller = m_controller;
    runtime::ServiceRegistry *registry = m_registry;
    const QString key = m_config.integrationKey;
    const QString title = m_config.title;
    std::optional<PageNotice> notice;
    try {
        auto flow = found->startOAuthFlow(key);
        const OAuthResult result = co_await std::move(flow);
        if (result.success) {
            // Done even if the page has closed, because the shared controller outlives it here. An
            // open page shows the connected state at once, before the status check started next
            // has answered.
            controller->isConnected.set(true);
            runtime::fireAndForget(controller->checkWebIntegrationStatus(),
                                   QStringLiteral("Integration status"));
            notice = connectedNotice(title);
        }
    } catch (const OAuthFlowCancelledException &) {
    } catch (const OAuthTimeoutException &) {
        notice = timedOutNotice();
    } catch (const OAuthStateException &error) {
        notice = flowErrorNotice(error.message());
    } catch (...) {
        // `errorMessage` takes no argument, so it is called inside the handler, while the
        // exception is still the current one.
        notice = connectFailedNotice(title, runtime::errorMessage());
    }
    // The outcomes meet here, so one test covers them all. `self` must be tested before
    // `isVisible`, and a notice for a hidden or closed page is dropped.
    if (notice && self && self->isVisible())
        showNotice(registry, *notice);
}

// Starts the web flow through the coordinator if there is one, else directly through
// `OAuthHelper`, which reports a failed launch by returning false instead of throwing. An empty
// `failure` at the end means that the browser message is shown.
QCoro::Task<void> BaseIntegrationInfoPage::runWebFallback()
{
    const QPointer self(this);
    const auto found = coordinator();
    runtime::ServiceRegistry *registry = m_registry;
    const QString key = m_config.integrationKey;
    const QString title = m_config.title;
    std::optional<QString> failure;
    try {
        if (found) {
            auto flow = found->startOAuthFlow(key, true);
            co_await std::move(flow);
        } else if (!OAuthHelper::startOAuthFlow(key)) {
            failure = OAuthHelper::launchFailedMessage(key);
        }
    } catch (const OAuthStateException &error) {
        failure = error.message();
    } catch (...) {
        failure = QStringLiteral("Could not open the ") + title
                  + QStringLiteral(" web connection flow: ") + runtime::errorMessage();
    }
    // Success and failure are both kept quiet once the page is closed or hidden; `registry` and
    // `title` are copies, so the messages below need no member of the page.
    if (!self || !self->isVisible())
        co_return;
    if (failure)
        showMessage(
            registry, QStringLiteral("error"), QStringLiteral("Connection Failed"), *failure);
    else
        showMessage(registry,
                    QStringLiteral("info"),
                    QStringLiteral("Continue in Browser"),
                    QStringLiteral("The ") + title
                        + QStringLiteral(" web connection flow was opened in your browser."));
}

QCoro::Task<void> BaseIntegrationInfoPage::runDisconnect()
{
    // This hold keeps the controller alive until the disconnect ends, even if the page is closed
    // in the meantime.
    const auto controller = m_controller;
    auto disconnecting = controller->disconnectOauth();
    co_await std::move(disconnecting);
}

} // namespace tavrolo::integrations
