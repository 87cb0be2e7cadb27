/*
 * Lays out a title row, with an account part, a title and an actions part, above a strip of
 * dashboard tabs. setTab stores the tab and the AI flag, then refreshes the title, actions and
 * strip; changes in the authentication and home services rebuild only the part that depends on
 * them. Rebuilding the account or actions part replaces its buttons, so pointers to them should
 * not be kept across a change. Both services are optional, and the bar still works with less
 * content when one is absent.
 */
#include "shell/mobile_app_bar.h"

#include "authentication/auth_notifier.h"
#include "config/tavrolo_config.h"
#include "features/agent_chat/agent_chat_session_store.h"
#include "features/home/home_page_controller.h"
#include "features/home/home_page_views.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/agent_chat_app_bar_actions.h"
#include "screens/agent_chat/ui/chat_header_services.h"
#include "screens/sign_in/login_view.h"
#include "shell/shell_layout_rules.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
constexpr kit::Icon signInGlyph{0xE461};
constexpr kit::Icon accountGlyph{0xE19F};
constexpr kit::Icon editGlyph{0xE1F9};
} // namespace

MobileAppBar::MobileAppBar(runtime::ServiceRegistry &registry,
                           MobileAppBarActions actions,
                           QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("mobileAppBar"));
    // Either lookup may come back empty, so m_auth and m_home are tested before they are used,
    // both here and in the rebuild methods.
    m_auth = registry.tryFind<authentication::AuthNotifier>();
    m_home = registry.tryFind<home::HomePageController>();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleRow = new QWidget(this);
    m_titleRow->setObjectName(QStringLiteral("mobileAppBarTitleRow"));
    m_titleRow->setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(m_titleRow);
    row->setContentsMargins(4, 0, 4, 0);
    m_accountPart = new QWidget(m_titleRow);
    m_accountPart->setObjectName(QStringLiteral("mobileAppBarAccount"));
    m_leading = new QHBoxLayout(m_accountPart);
    m_leading->setContentsMargins(0, 0, 0, 0);
    m_actionsPart = new QWidget(m_titleRow);
    m_actionsPart->setObjectName(QStringLiteral("mobileAppBarActions"));
    m_trailing = new QHBoxLayout(m_actionsPart);
    m_trailing->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(m_titleRow);
    m_title->setObjectName(QStringLiteral("mobileAppBarTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    // With an ignored horizontal policy the layout may make the title narrower than its text, so a
    // long title cannot force a minimum width on the bar. The stretch factor below gives it the
    // space the two parts leave.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_accountPart);
    row->addWidget(m_title, 1);
    row->addWidget(m_actionsPart);
    column->addWidget(m_titleRow);
    m_bottom = new QWidget(this);
    m_bottom->setFixedHeight(stripHeight);
    // The layout installs itself on m_bottom, which then owns it; rebuildBottom reaches it through
    // layout().
    new QVBoxLayout(m_bottom);
    m_bottom->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bottom);
    if (m_auth)
        connect(m_auth.get(),
                &authentication::AuthNotifier::changed,
                this,
                &MobileAppBar::rebuildAccount);
    if (m_home) {
        // Passing this as the context object ends the connection when the bar is destroyed, so the
        // lambda cannot run on a dead bar even though the controller may live longer.
        connect(
            &m_home->isEditing, &runtime::RxNotifier::changed, this, [this] { rebuildActions(); });
        connect(&m_home->dashboardNames, &runtime::RxNotifier::changed, this, [this] {
            rebuildBottom();
        });
    }
    // The first fill comes last because the rebuilds use the layouts, the title and the services
    // set up above. Until the owner calls setTab, the bar shows tab 0 with the AI features on.
    rebuildAccount();
    setTab(0, true);
}

void MobileAppBar::setTab(int tab, bool aiFeaturesEnabled)
{
    // Both values are stored before the rebuilds, which read the members. Rebuilds triggered later
    // by a service signal use them too.
    m_tab = tab;
    m_aiEnabled = aiFeaturesEnabled;
    const AppBarTitle title = appBarTitle(tab, aiFeaturesEnabled);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    m_title->setText(title.text);
    m_title->setFont(kit::TextStyle{.pixelSize = 17, .weight = 600}.font());
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText,
                     title.accent ? kit::getTavroloAiRed(tokens.brightness())
                                  : tokens.app.scheme.onSurface);
    m_title->setPalette(palette);
    rebuildActions();
    rebuildBottom();
}

// Fills the account part for one of three states: no control, a sign-in button or the account
// button. It runs once at construction and again each time the authentication service reports a
// change.
void MobileAppBar::rebuildAccount()
{
    kit::deleteLayoutItems(m_leading);
    const kit::Brightness brightness = kit::ThemeService::current().brightness();
    const std::optional<authentication::AuthUser> user =
        m_auth ? m_auth->user() : std::optional<authentication::AuthUser>{};
    QWidget *button = nullptr;
    // Only a signed-out user loses the control here; someone already signed in keeps the account
    // button even when no server is configured.
    if (!user && !config::isSignInServerConfigured()) {
        // Nothing to sign in to: no account control at all.
    } else if (!user) {
        const QString tooltip = l10n::L10n::pick(u"Sign in", u"Kirjaudu sisään");
        button = new kit::TavroloAdaptiveIconButton(
            signInGlyph,
            {.onPressed = [this] { sign_in::showLoginView(this, m_registry); },
             .tooltip = tooltip,
             .color = kit::getRed(brightness)});
        button->setObjectName(QStringLiteral("mobileSignInButton"));
    } else {
        const QString tooltip =
            l10n::L10n::pick(u"Signed in as", u"Kirjautuneena käyttäjänä") + QLatin1Char(' ')
            + user->email.value_or(l10n::L10n::pick(u"Unknown user", u"Tuntematon käyttäjä"));
        button = new kit::TavroloAdaptiveIconButton(accountGlyph,
                                                    {.onPressed = m_actions.openAccountSheet,
                                                     .tooltip = tooltip,
                                                     .color = kit::getGreen(brightness)});
        button->setObjectName(QStringLiteral("mobileAccountButton"));
    }
    // Stays null when there is no control, so callers of accountButton() must allow for that.
    m_account = button;
    if (button)
        m_leading->addWidget(button);
}

// Refills the actions part from the current tab, AI flag and editing state. The accent title marks
// the assistant's tab and is tested first; after that only tab 0 with a home controller gets any
// actions.
void MobileAppBar::rebuildActions()
{
    kit::deleteLayoutItems(m_trailing);
    // Cleared up front because several paths below return without making an edit button.
    m_edit = nullptr;
    // The assistant's tab carries the chat header's actions, in their narrow form.
    if (appBarTitle(m_tab, m_aiEnabled).accent) {
        auto &registry = m_registry;
        // Without a registered session store the assistant's tab simply has no actions.
        if (registry.isRegistered<agent_chat::AgentChatSessionStore>())
            m_trailing->addWidget(new agent_chat::AgentChatAppBarActions(
                agent_chat::AgentChatHeaderServices::registered(registry), true, this));
        return;
    }
    if (m_tab != 0 || !m_home)
        return;
    // The add and done buttons come from optional factories. A missing factory, or one that
    // returns null, leaves that button out without affecting the others.
    const auto views = m_registry.tryFind<home::HomePageViews>();
    if (views && views->mobileAddWidgetButton) {
        if (QWidget *add = views->mobileAddWidgetButton(this, *m_home))
            m_trailing->addWidget(add);
    }
    // The add button is requested in both states, but the done button replaces the edit button
    // while editing, so editButton() is null then.
    if (m_home->isEditing()) {
        if (views && views->mobileDoneButton) {
            if (QWidget *done = views->mobileDoneButton(this, *m_home))
                m_trailing->addWidget(done);
        }
        return;
    }
    // The press handler holds its own shared pointer to the controller, which keeps the controller
    // alive as long as the handler exists.
    auto *edit = new kit::TavroloAdaptiveIconButton(
        editGlyph,
        {.onPressed =
             [home = m_home] {
                 runtime::fireAndForget(home->toggleDashboardEditing(),
                                        QStringLiteral("Edit dashboard"));
             },
         .tooltip = l10n::L10n::pick(u"Edit dashboard", u"Muokkaa koontinäyttöä")});
    edit->setObjectName(QStringLiteral("mobileEditDashboardButton"));
    m_edit = edit;
    m_trailing->addWidget(edit);
}

// Affects the title row alone; the visibility of the strip below is decided separately in
// rebuildBottom.
void MobileAppBar::setTitleRowShown(bool shown)
{
    m_titleRow->setVisible(shown);
}

void MobileAppBar::rebuildBottom()
{
    const bool wantsStrip = m_tab == 0 && m_home && m_home->dashboardNames().size() >= 2;
    // With one dashboard there are no tabs, and no empty band where they would be.
    m_bottom->setVisible(wantsStrip);
    // An existing strip is kept while it is still wanted: going from two dashboards to three
    // changes nothing here, going from two to one deletes it, and so does leaving tab 0.
    if (wantsStrip == static_cast<bool>(m_strip))
        return;
    // Deleting the strip also clears the QPointer and takes the widget out of its layout. When
    // there was no strip, deleting null has no effect.
    delete m_strip.data();
    if (wantsStrip) {
        m_strip = new DashboardTabStrip(m_actions.onPillLongPress, m_bottom);
        m_bottom->layout()->addWidget(m_strip);
    }
}

void MobileAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The theme is read at each paint, so a repaint after a theme change picks up the new
    // background.
    painter.fillRect(rect(), kit::ThemeService::current().app.pageBackground);
}

} // namespace tavrolo::shell
