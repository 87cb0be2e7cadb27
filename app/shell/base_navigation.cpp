/*
 * Builds the application's main frame and keeps it in step with the navigation controller in two
 * forms: a wide one with the sidebar in the row, and a narrow one with an app bar, a tab bar, an
 * add button and the sidebar as a drawer. The constructor creates the widgets once, connects the
 * controller's values and runs sync, which passes the current page and layout on to the page
 * stack, the bars and the command list. Later changes come back through sync, either from the
 * controller or from a resize that crosses the width limit. m_mobile and m_drawerOpen decide which
 * form is shown, so they are set before the sync methods that read them. Screens are opened
 * through entry point tags, and an action whose tag is not registered is left empty.
 */
#include "shell/base_navigation.h"

#include "authentication/auth_notifier.h"
#include "features/agent/agent.h"
#include "features/home/home_page_controller.h"
#include "features/home/home_page_views.h"
#include "l10n/l10n.h"
#include "navigation/command_entry_points.h"
#include "navigation/command_provider.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/global_command_service.h"
#include "navigation/lazy_page_stack.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/sub_navigation_popup.h"
#include "navigation/window_layer.h"
#include "navigation/window_manager_controller.h"
#include "platform/window_frame.h"
#include "runtime/rx_changes.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/dashboard/ui/dashboard_delete_dialog.h"
#include "screens/dashboard/ui/dashboard_rename_dialog.h"
#include "screens/sign_in/login_view.h"
#include "shell/account_sheet.h"
#include "shell/desktop_window_top_bar.h"
#include "shell/mobile_add_sheet.h"
#include "shell/mobile_app_bar.h"
#include "shell/mobile_tab_bar.h"
#include "shell/shell_layout_rules.h"
#include "shell/window_button_scaffold.h"
#include "shell/window_chrome.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
// The band below comes to 56 + 2 * 16 = 88 pixels, the height syncLayout keeps free under the
// pages while the button is shown.
constexpr int addButtonSize = 56;
constexpr int addButtonMargin = 16;
/// The strip above the narrow tab bar that the add button stands in, with its margin around it.
constexpr int addButtonBand = addButtonSize + 2 * addButtonMargin;

/// The narrow layout's round add button over the home dashboards.
class FloatingAddButton final : public kit::TapArea
{
public:
    FloatingAddButton(std::function<void()> onTap, QWidget *parent)
        : kit::TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("mobileAddButton"));
        setFixedSize(addButtonSize, addButtonSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Read on each paint and not stored, so a repaint after a theme change picks up the new
        // colours.
        const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.primaryContainer);
        // Drawn one pixel inside the widget on each side, 54 by 54 of the 56, which leaves the
        // smoothed edge room before the clip.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
        kit::paintIcon(painter, kit::icons::plus, rect(), 24, scheme.onPrimaryContainer);
    }
};

/// The shade beside the narrow layout's open sidebar; a press on it closes the sidebar.
class DrawerBarrier final : public QWidget
{
public:
    // Hidden explicitly, so that it does not appear together with its parent; setDrawerOpen shows
    // and hides it from then on.
    DrawerBarrier(std::function<void()> onPress, QWidget *parent)
        : QWidget(parent)
        , m_onPress(std::move(onPress))
    {
        setObjectName(QStringLiteral("navigationDrawerBarrier"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Black at an alpha of 102 out of 255, which is 40 percent, so the page stays visible
        // underneath.
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press keeps it from travelling on to the parent widget.
        event->accept();
        if (m_onPress)
            m_onPress();
    }

private:
    std::function<void()> m_onPress;
};

QCoro::Task<void> runEntry(const char *tag, QWidget *context)
{
    return navigation::runEntryPoint(
        QString::fromLatin1(tag), context, runtime::ServiceRegistry::instance());
}

// For callers that cannot await, such as button callbacks; the tag also serves as the name given
// to the detached task.
void runEntryLater(const char *tag, QWidget *context)
{
    runtime::fireAndForget(runEntry(tag, context), QString::fromLatin1(tag));
}
} // namespace

// The menu outlives this call, so the items hold the widget weakly and do nothing once it is gone.
// They hold `home` by plain pointer, which means that the controller must outlive the menu and the
// dialogs opened from it. The name is copied and stays the one the menu was opened for.
std::vector<kit::TavroloMenuItem>
dashboardTabMenuItems(QWidget *context, const QString &name, home::HomePageController &home)
{
    using l10n::L10n;
    QPointer<QWidget> origin(context);
    auto *controller = &home;
    std::vector<kit::TavroloMenuItem> items{
        {.icon = kit::icons::pencil,
         .label = L10n::pick(u"Rename", u"Nimeä uudelleen"),
         .action =
             [origin, controller, name] {
                 if (!origin)
                     return;
                 runtime::fireAndForget(dashboard::DashboardRenameDialog::show(
                                            origin,
                                            name,
                                            [controller, name](const QString &newName) {
                                                runtime::fireAndForget(
                                                    controller->renameDashboard(name, newName),
                                                    QStringLiteral("Rename dashboard"));
                                            }),
                                        QStringLiteral("Rename dashboard"));
             }},
    };
    // The last dashboard cannot be deleted from here: with one name the menu holds Rename alone,
    // with two or more it also gets Delete. The count is taken when the menu is built, not when
    // the item is chosen.
    if (home.dashboardNames().size() > 1) {
        const QColor red = kit::getRed(kit::ThemeService::current().brightness());
        items.push_back({.icon = kit::icons::trash,
                         .label = L10n::pick(u"Delete", u"Poista"),
                         .action =
                             [origin, controller, name] {
                                 if (!origin)
                                     return;
                                 runtime::fireAndForget(
                                     dashboard::DashboardDeleteDialog::show(
                                         origin,
                                         [controller, name] {
                                             runtime::fireAndForget(
                                                 controller->removeDashboard(name),
                                                 QStringLiteral("Delete dashboard"));
                                         }),
                                     QStringLiteral("Delete dashboard"));
                             },
                         .iconColor = red,
                         .textColor = red});
    }
    return items;
}

// The order matters: buildLayout reads m_controller and m_windows, the connections need the
// widgets' owner set up, and m_mobile must hold the layout for the current width before the first
// sync. A window manager controller that is already registered is reused, otherwise one is put
// into the registry for others to find.
BaseNavigation::BaseNavigation(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_commandProvider(new navigation::CommandProvider(this))
{
    setObjectName(QStringLiteral("baseNavigation"));
    m_commandProvider->setObjectName(QStringLiteral("commandProvider"));
    m_controller = registry.find<navigation::MainNavigationController>();
    if (!registry.isRegistered<navigation::TavroloWindowManagerController>())
        registry.put(std::make_shared<navigation::TavroloWindowManagerController>());
    m_windows = registry.find<navigation::TavroloWindowManagerController>();
    buildLayout();
    connectController();
    m_mobile = isMobileLayoutWidth(width());
    sync();
}

BaseNavigation::~BaseNavigation() = default;

// Null in the narrow layout until the wide layout or an opened drawer has first called for the
// sidebar.
navigation::DesktopSidebarNavigation *BaseNavigation::sidebar() const
{
    return m_sidebar;
}

// The column holds the top bar, the app bar, the stretching workspace and the tab bar; the sidebar
// later goes in front of it at row position 0. The add button and the drawer barrier are children
// without a layout, so placeAddButton and placeDrawer have to position them by hand.
void BaseNavigation::buildLayout()
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    m_appBar =
        new MobileAppBar(m_registry,
                         {.openAccountSheet = [this] { showUserProfileSheet(); },
                          .onPillLongPress =
                              [this](QWidget *context, const QString &name, const QRect &rect) {
                                  showPillContextMenu(context, name, rect);
                              }},
                         this);
    m_topBar =
        new DesktopWindowTopBar({.onOpenCommandPalette = [this] { openCommandPalette(this); },
                                 .onToggleSidebar = [this] { toggleSidebar(); },
                                 .sidebarExpanded = m_controller->isNavigationExpanded(),
                                 .sidebarVisible = true,
                                 .inNavigationShell = true},
                                this);
    // One header in the narrow layout: the window's bar carries the app bar's account and
    // home actions beside its own title and buttons; the dashboard tabs follow under it.
    m_topBar->setNarrowParts(m_appBar->actionsPart(), m_appBar->accountPart());
    m_appBar->setTitleRowShown(false);
    column->addWidget(m_topBar);
    column->addWidget(m_appBar);
    m_workspace = new QWidget(this);
    m_workspace->setObjectName(QStringLiteral("shellWorkspace"));
    auto *workspaceLayout = new QVBoxLayout(m_workspace);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new navigation::LazyPageStack(m_workspace, m_registry.tryFind<runtime::TurnQueue>());
    workspaceLayout->addWidget(m_stack);
    column->addWidget(m_workspace, 1);
    m_tabBar = new MobileTabBar(
        shownTabs().destinations,
        0,
        [this](int shown) {
            // The bar reports a position among the tabs it shows, which differs from the
            // controller's numbering once a tab is left out: with positions {0, 2, 3} a tap on the
            // second tab, shown = 1, passes 2 on. The list is worked out at the tap because the
            // shown tabs can change, and an index outside it is ignored.
            const std::vector<int> positions = shownTabs().positions;
            if (shown >= 0 && shown < static_cast<int>(positions.size()))
                m_controller->handleTabChanged(positions[static_cast<std::size_t>(shown)]);
        },
        this);
    column->addWidget(m_tabBar);
    m_row->addLayout(column, 1);
    m_addButton = new FloatingAddButton([this] { showAddSheet(); }, this);
    m_drawerBarrier = new DrawerBarrier([this] { setDrawerOpen(false); }, this);
    m_windowLayer = std::make_unique<navigation::WindowLayer>(*m_windows, m_workspace);
}

// The notice becomes a child of the workspace, which then owns it. It is inserted at the stack's
// own position, so a later notice lands under an earlier one: [stack] becomes [A, stack] and then
// [A, B, stack].
void BaseNavigation::showAbovePages(QWidget *notice)
{
    auto *layout = qobject_cast<QVBoxLayout *>(m_workspace->layout());
    notice->setParent(m_workspace);
    layout->insertWidget(layout->indexOf(m_stack), notice);
}

// Both controller values lead to a full sync. The page index has a second connection that closes
// the drawer, which has no effect while the drawer is closed. The editing state touches the
// command list alone, so it skips the layout work.
void BaseNavigation::connectController()
{
    runtime::connectChanges({&m_controller->selectedIndex, &m_controller->isNavigationExpanded},
                            this,
                            &BaseNavigation::sync);
    // A page chosen in the narrow layout's sidebar is shown at once, the sidebar closed.
    connect(&m_controller->selectedIndex, &runtime::RxNotifier::changed, this, [this] {
        setDrawerOpen(false);
    });
    if (const auto home = m_registry.tryFind<home::HomePageController>())
        connect(
            &home->isEditing, &runtime::RxNotifier::changed, this, [this] { refreshCommands(); });
}

// A full sync is run only when the width crosses between the two layouts. The hand-placed widgets
// are moved on every resize, since no layout does it for them.
void BaseNavigation::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double width = event->size().width();
    const bool mobile = isMobileLayoutWidth(width);
    if (!mobile)
        m_controller->followWindowWidth(width);
    if (mobile != m_mobile) {
        // Stored before the drawer is closed, because setDrawerOpen ends in syncLayout: with
        // m_mobile already false, the sidebar just returned to the row is made visible again
        // there.
        m_mobile = mobile;
        if (!mobile)
            setDrawerOpen(false);
        sync();
    }
    placeAddButton();
    placeDrawer();
}

// In the narrow layout the button opens or closes the drawer and leaves the controller's expanded
// state alone, so the wide layout comes back as it was left. In the wide layout the controller's
// change returns through sync.
void BaseNavigation::toggleSidebar()
{
    if (m_mobile) {
        setDrawerOpen(!m_drawerOpen);
        return;
    }
    m_controller->toggleNavigationExpanded();
}

// Moves the sidebar between the row and its place over the page. m_drawerOpen changes before the
// widgets do, because placeDrawer and syncLayout both read it.
void BaseNavigation::setDrawerOpen(bool open)
{
    // A request to open outside the narrow layout turns into a request to close, so the drawer
    // cannot be opened in the wide form.
    open = open && m_mobile;
    if (open == m_drawerOpen)
        return;
    m_drawerOpen = open;
    if (open) {
        // In the narrow layout the sidebar may not exist yet. ensureSidebar puts a new one into
        // the row, which is why the removal follows it.
        ensureSidebar();
        // Out of the row, it lies over the page instead of narrowing it.
        m_row->removeWidget(m_sidebar);
        m_sidebar->setCollapsed(false);
        m_drawerBarrier->show();
        m_sidebar->show();
        placeDrawer();
    } else {
        m_drawerBarrier->hide();
        // Hidden before it goes back to the front of the row, where a hidden widget takes up no
        // space; syncLayout then decides whether it is shown.
        if (m_sidebar) {
            m_sidebar->hide();
            m_row->insertWidget(0, m_sidebar);
        }
    }
    syncLayout();
    m_topBar->setSidebarState(m_mobile ? m_drawerOpen : m_controller->isNavigationExpanded(),
                              !m_mobile);
}

void BaseNavigation::placeDrawer()
{
    if (!m_drawerOpen || !m_sidebar)
        return;
    // The barrier covers the whole shell, bars included, and is raised first so that the sidebar
    // raised after it lies on top of the shade. The sidebar keeps its own width and takes the full
    // height.
    m_drawerBarrier->setGeometry(rect());
    m_drawerBarrier->raise();
    m_sidebar->setGeometry(0, 0, m_sidebar->width(), height());
    m_sidebar->raise();
}

void BaseNavigation::sync()
{
    m_controller->isMobileLayout.set(m_mobile);
    syncPages();
    syncLayout();
    syncTopBar();
    refreshCommands();
}

// The number of entries decides whether the factories are handed over again; with an equal count
// the stack keeps its pages and only the index moves. The index is set last, so that it refers to
// the new list.
void BaseNavigation::syncPages()
{
    const auto entries = m_controller->pages();
    if (static_cast<int>(entries.size()) != m_stack->pageCount()) {
        std::vector<navigation::LazyPageFactory> factories;
        for (const auto &entry : entries)
            factories.push_back(entry.build);
        m_stack->setPages(std::move(factories));
    }
    m_stack->setIndex(m_controller->selectedIndex());
}

void BaseNavigation::syncLayout()
{
    const int page = m_controller->selectedIndex();
    const bool ai = m_controller->aiFeaturesEnabled();
    // The wide layout always has a sidebar. The narrow one leaves it unbuilt until the drawer is
    // first opened.
    if (!m_mobile)
        ensureSidebar();
    // An open drawer is never collapsed, whatever the controller says; with the drawer closed the
    // collapsed form follows isNavigationExpanded.
    if (m_sidebar) {
        m_sidebar->setVisible(!m_mobile || m_drawerOpen);
        m_sidebar->setSelectedPage(page);
        // The narrow layout's sidebar opens in its expanded form, with the names.
        m_sidebar->setCollapsed(!m_drawerOpen && !m_controller->isNavigationExpanded());
    }
    m_appBar->setVisible(m_mobile);
    m_tabBar->setVisible(m_mobile);
    const int tab = navigation::tabForPageIndex(page, ai);
    if (m_mobile) {
        m_appBar->setTab(tab, ai);
        // The destinations go in before the selection, because shownIndexOf gives a position
        // within this same list.
        const navigation::ShownTabs tabs = shownTabs();
        m_tabBar->setDestinations(tabs.destinations);
        m_tabBar->setSelectedIndex(tabs.shownIndexOf(tab));
    }
    // The button needs the narrow layout, the home page at index 0 and at least one row for its
    // sheet, so a press does not open an empty sheet.
    const bool adding = m_mobile && page == 0 && !addSheetRows(addSheetActions(), ai).empty();
    m_addButton->setVisible(adding);
    // The pages end above the add button's band, so that no card's control scrolls under it.
    m_workspace->layout()->setContentsMargins(0, 0, 0, adding ? addButtonBand : 0);
    placeAddButton();
}

// The sidebar state and the title are refreshed on each call, while the action widgets are set
// again only when the page differs from m_shownTopActionsPage.
void BaseNavigation::syncTopBar()
{
    const int page = m_controller->selectedIndex();
    m_topBar->setSidebarState(m_mobile ? m_drawerOpen : m_controller->isNavigationExpanded(),
                              !m_mobile);
    m_topBar->setPageTitle(topBarPageTitle(page));
    if (page == m_shownTopActionsPage)
        return;
    m_shownTopActionsPage = page;
    auto &registry = m_registry;
    const auto home = registry.tryFind<home::HomePageController>();
    const auto views = registry.tryFind<home::HomePageViews>();
    // Pages other than the home page, and a home page without its controller or its action
    // builder, clear what an earlier page had put there.
    if (page != 0 || !home || !views || !views->topActions) {
        m_topBar->setTopActions(nullptr);
        return;
    }
    QPointer<BaseNavigation> self(this);
    // A button whose screen is absent gets no action, and so is not shown.
    const auto entry = [self, &registry](const char *tag) -> std::function<void()> {
        if (!navigation::isEntryPointRegistered(QString::fromLatin1(tag), registry))
            return {};
        // The action may be called after this widget is gone, hence the weak pointer. It keeps the
        // bare tag pointer, so a tag must be a constant that outlives the action.
        return [self, tag] {
            if (self)
                runEntryLater(tag, self);
        };
    };
    m_topBar->setTopActions(views->topActions(home,
                                              entry(navigation::entry_points::addWidgetEditor),
                                              entry(navigation::entry_points::addDashboardDialog)));
}

// Creates the sidebar once and puts it in front of the column; later calls return at once, so
// callers need not check first.
void BaseNavigation::ensureSidebar()
{
    if (m_sidebar)
        return;
    // The sidebar is given plain pointers from these two and shares no ownership, so their owners
    // must keep the objects alive. The notifier is null when none is registered.
    const auto auth = m_registry.tryFind<authentication::AuthNotifier>();
    const auto frame = registeredWindowFrame();
    navigation::DesktopSidebarActions actions{
        .selectPage = [this](int index) { m_controller->handleScreenChanged(index); },
        .toggle = [this] { toggleSidebar(); }};
    // Without a registered settings screen openSettings stays an empty function.
    if (navigation::isEntryPointRegistered(
            QString::fromLatin1(navigation::entry_points::settingsNavigation), m_registry))
        actions.openSettings = [this] {
            runEntryLater(navigation::entry_points::settingsNavigation, this);
        };
    // The page test holds the controller weakly, so the sidebar does not prolong its life; once
    // the controller is gone, no page counts as shown.
    m_sidebar = new navigation::DesktopSidebarNavigation(
        {.isPageShown =
             [controller = std::weak_ptr(m_controller)](int page) {
                 const auto shown = controller.lock();
                 return shown && shown->hasPageScreen(page);
             },
         .selectedPage = m_controller->selectedIndex(),
         .collapsed = !m_controller->isNavigationExpanded(),
         .actions = std::move(actions),
         .authNotifier = auth.get(),
         .openSignIn = [registry = &m_registry](
                           QWidget *context) { sign_in::showLoginView(context, *registry); },
         .windowFrame = frame.get()},
        this);
    m_row->insertWidget(0, m_sidebar);
}

// Measured from the bottom right corner, above the tab bar. In a shell 400 wide and 800 high the
// left edge is 400 - 56 - 16 = 328 and the top edge 800 - 16 - 56 = 728, less the tab bar's
// height.
void BaseNavigation::placeAddButton()
{
    const int bottom = height() - MobileTabBar::barHeight - addButtonMargin;
    m_addButton->move(width() - m_addButton->width() - addButtonMargin,
                      bottom - m_addButton->height());
    m_addButton->raise();
}

// Replaces the whole list each time. An exception while the commands are gathered clears the list,
// so commands from an earlier state do not remain.
void BaseNavigation::refreshCommands()
{
    try {
        m_commandProvider->setCommands(std::make_shared<const std::vector<navigation::CommandRef>>(
            navigation::GlobalCommandService::to()->getGlobalCommands(this)));
    } catch (...) {
        // Without a home page controller there are no global commands yet.
        m_commandProvider->setCommands(nullptr);
    }
}

// Without a home controller or a context no menu opens. The anchor is a line of zero height along
// the tab's lower edge: a tab at left 20, top 10, 80 wide and 30 high gives (20, 40, 80, 0). Top
// plus height is used because QRect::bottom() would be one less, 39.
void BaseNavigation::showPillContextMenu(QWidget *context,
                                         const QString &name,
                                         const QRect &tabRect)
{
    const auto home = m_registry.tryFind<home::HomePageController>();
    if (!home || !context)
        return;
    // Under the tab: its left, its bottom and its right.
    const kit::MenuPosition position = kit::leftAlignedMenuPosition(
        QRectF(tabRect.left(), tabRect.top() + tabRect.height(), tabRect.width(), 0),
        context->window()->size());
    runtime::fireAndForget(kit::showTavroloContextMenu(context,
                                                       dashboardTabMenuItems(context, name, *home),
                                                       {.position = position, .isAction = true}),
                           QStringLiteral("Dashboard tab menu"));
}

void BaseNavigation::showUserProfileSheet()
{
    const auto auth = m_registry.tryFind<authentication::AuthNotifier>();
    showAccountSheet(this, auth);
}

// Worked out afresh on each call from the AI setting and the pages that have a screen. The tab
// bar's contents and the tap handler both use it, so their positions follow the same rule.
navigation::ShownTabs BaseNavigation::shownTabs() const
{
    return navigation::shownMobileTabs(m_controller->aiFeaturesEnabled(), [this](int page) {
        return m_controller->hasPageScreen(page);
    });
}

// Decides both what the add sheet offers and, through syncLayout, whether the add button appears
// at all.
MobileAddSheetActions BaseNavigation::addSheetActions() const
{
    // Only the rows whose screens are there: an absent entry point is no row of the sheet.
    auto entry = [this](const char *tag) -> AddSheetCallback {
        if (!navigation::isEntryPointRegistered(QString::fromLatin1(tag), m_registry))
            return {};
        return [tag](QWidget *context) { return runEntry(tag, context); };
    };
    MobileAddSheetActions actions{.onAddDashboard =
                                      entry(navigation::entry_points::addDashboardDialog),
                                  .onAddWidget = entry(navigation::entry_points::addWidgetEditor)};
    // A new chat needs the agent to be available as well as its entry point to be registered; if
    // either is missing the callback stays empty.
    if (agent::isAgentAvailable(m_registry))
        actions.onNewChat = entry(navigation::entry_points::agentChat);
    return actions;
}

// The actions are gathered at the press, not taken from the last syncLayout, so the sheet reflects
// what is registered at that moment.
void BaseNavigation::showAddSheet()
{
    runtime::fireAndForget(
        showMobileAddSheet(this, addSheetActions(), m_controller->aiFeaturesEnabled()),
        QStringLiteral("Add sheet"));
}

} // namespace tavrolo::shell
