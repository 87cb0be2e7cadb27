/*
 * Holds the main window's navigation state: the selected page, the window's width and whether the
 * sidebar is expanded. Page indexes are positions in the list that pageList gives for the current
 * AI setting, so the list is asked for anew at each use and the selection is corrected when the
 * settings change. onInit connects the application, the settings and the shortcuts, and onClose
 * undoes this. Width changes and refocusing wait on timers of the shared clock, while a dashboard
 * refresh runs as a detached task, one at a time.
 */
#include "navigation/main_navigation_controller.h"

#include "features/home/abstract_home_page_controller.h"
#include "features/settings/settings_notifier.h"
#include "logging/log_manager.h"
#include "navigation/global_menu_action_coordinator.h"
#include "navigation/in_app_shortcut.h"
#include "navigation/navigator.h"
#include "navigation/placeholder_page.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QGuiApplication>
#include <QWidget>

#include <cmath>

namespace tavrolo::navigation {

namespace {
constexpr runtime::Milliseconds refocusDelay{100};

// The refresh owns what it uses: the controller or the page may be gone when a step ends.
QCoro::Task<void> refreshDashboards(QPointer<MainNavigationController> self,
                                    std::shared_ptr<home::AbstractHomePageController> home,
                                    QPointer<QWidget> context,
                                    std::function<void()> finished)
{
    try {
        // An error while refreshing the integrations skips the reload and goes straight to the
        // notice.
        co_await home->refreshIntegrations();
        co_await home->reloadWidgetQueries(true);
    } catch (...) {
        logging::getLogger().error(QString::fromLatin1(MainNavigationController::refreshFailedLog),
                                   runtime::errorMessage());
        if (context)
            kit::showTavroloErrorSnackbar(
                context, QString::fromLatin1(MainNavigationController::refreshFailedMessage));
    }
    // The callback writes to the controller through a plain pointer, so it runs only while the
    // controller lives. It also runs after a failure; otherwise the running flag would stay set
    // and block later refreshes.
    if (self)
        finished();
}
} // namespace

// The clock parameter is empty once moved, so the debouncer is given the member instead.
MainNavigationController::MainNavigationController(runtime::ServiceRegistry &registry,
                                                   std::shared_ptr<runtime::Clock> clock)
    : m_clock(std::move(clock))
    , m_registry(registry)
    , m_widthDebouncer(widthDebounce, m_clock)
{}

MainNavigationController::~MainNavigationController()
{
    onClose();
}

std::vector<PageEntry> MainNavigationController::pages() const
{
    std::vector<PageEntry> entries;
    for (const Page page : pageList(aiFeaturesEnabled())) {
        QString title = pageTitles(page).desktop;
        const auto factory = m_factories.find(page);
        // A page without a factory gets a placeholder rather than being left out, which would
        // shift the indexes of the pages after it. The title is captured by copy because the
        // original is moved into the entry below.
        PageFactory build = factory != m_factories.end()
                                ? factory->second
                                : PageFactory([title] { return new PlaceholderPage(title); });
        entries.push_back({page, std::move(title), std::move(build)});
    }
    return entries;
}

void MainNavigationController::setPageFactory(Page page, PageFactory factory)
{
    m_factories[page] = std::move(factory);
}

PageFactory MainNavigationController::pageFactory(Page page) const
{
    const auto found = m_factories.find(page);
    return found == m_factories.end() ? PageFactory{} : found->second;
}

bool MainNavigationController::hasPageScreen(int pageIndex) const
{
    const std::vector<Page> list = pageList(aiFeaturesEnabled());
    return pageIndex >= 0 && pageIndex < static_cast<int>(list.size())
           && hasPageFactory(list[static_cast<std::size_t>(pageIndex)]);
}

bool MainNavigationController::aiFeaturesEnabled() const
{
    // With no settings registered, or when reading them throws, the AI features count as enabled,
    // so the page list can always be made.
    try {
        const auto notifier = m_registry.tryFind<settings::SettingsNotifier>();
        return !notifier || notifier->settings().aiFeaturesEnabled();
    } catch (...) {
        return true;
    }
}

void MainNavigationController::handleScreenChanged(int pageIndex)
{
    // An index outside the present list leaves the selection alone: with five pages, 5 and -1 are
    // ignored.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pageList(aiFeaturesEnabled()).size()))
        return;
    selectedIndex.set(pageIndex);
}

void MainNavigationController::handleTabChanged(int tabPosition)
{
    // Tab positions and page indexes differ, and a position without a page changes nothing.
    if (const auto page = pageIndexForTab(tabPosition, aiFeaturesEnabled()))
        handleScreenChanged(*page);
}

void MainNavigationController::toggleNavigationExpanded()
{
    isNavigationExpanded.set(!isNavigationExpanded());
}

void MainNavigationController::initializeWindowWidth(double width)
{
    // Only the first width counts here. It applies without the debounce, so the sidebar starts in
    // the right state.
    if (m_windowWidthInitialized)
        return;
    m_windowWidthInitialized = true;
    windowWidth.set(width);
    isNavigationExpanded.set(width >= expandedSidebarWidth);
}

void MainNavigationController::updateWindowWidth(double width)
{
    // Narrowing below the limit collapses the sidebar, but widening does not expand it again; that
    // is left to the user's toggle. The pending call uses this object, so onClose must cancel it.
    m_widthDebouncer.run([this, width] {
        windowWidth.set(width);
        if (width < expandedSidebarWidth && isNavigationExpanded())
            isNavigationExpanded.set(false);
    });
}

void MainNavigationController::followWindowWidth(double width)
{
    initializeWindowWidth(width);
    // After the first call the stored width equals the given one, so no update is queued. From a
    // stored 1200, a width of 1200.8 is ignored and 1202 goes to the debouncer.
    if (std::abs(width - windowWidth()) > 1.0)
        updateWindowWidth(width);
}

void MainNavigationController::runDashboardRefreshAction()
{
    // Refreshes only while the home page is selected, and a request made during a running refresh
    // is dropped, not queued.
    if (selectedIndex() != static_cast<int>(Page::home) || m_refreshRunning)
        return;
    const auto home = m_registry.tryFind<home::AbstractHomePageController>();
    if (!home)
        return;
    const Navigator *navigator = RootNavigatorKey::current();
    QWidget *context = navigator ? navigator->context() : nullptr;
    if (!context || home->isLoadingDashboards())
        return;
    // Set before the task is made: a QCoro task starts at once, and one that finished without
    // waiting would clear the flag first and then leave it set for good.
    m_refreshRunning = true;
    runtime::fireAndForget(
        refreshDashboards(
            QPointer(this), home, QPointer(context), [this] { m_refreshRunning = false; }),
        QStringLiteral("Dashboard refresh"));
}

void MainNavigationController::setMainFocusWidget(QWidget *widget)
{
    m_mainFocusWidget = widget;
}

void MainNavigationController::onInit()
{
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_connections.push_back(connect(application,
                                        &QGuiApplication::applicationStateChanged,
                                        this,
                                        &MainNavigationController::onApplicationStateChanged));
    followSettings();
    // The coordinator is looked up at each key press, so nothing is created for it here.
    m_shortcuts.push_back(std::make_unique<InAppShortcut>(
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P),
        [] { GlobalMenuActionCoordinator::to()->openCommandPalette(); }));
    m_shortcuts.push_back(
        std::make_unique<InAppShortcut>(QKeyCombination(Qt::ControlModifier, Qt::Key_R), [] {
            GlobalMenuActionCoordinator::to()->refreshDashboard();
        }));
}

void MainNavigationController::onClose()
{
    // The list is emptied as it is read and the timer id below is reset, so the destructor's call
    // after an earlier onClose finds neither to release again.
    for (const QMetaObject::Connection &connection : std::exchange(m_connections, {}))
        disconnect(connection);
    m_shortcuts.clear();
    m_widthDebouncer.cancel();
    if (m_focusTimer != 0)
        m_clock->cancelTimer(std::exchange(m_focusTimer, 0));
}

void MainNavigationController::followSettings()
{
    if (const auto notifier = m_registry.tryFind<settings::SettingsNotifier>())
        m_connections.push_back(connect(notifier.get(),
                                        &settings::SettingsNotifier::changed,
                                        this,
                                        &MainNavigationController::keepSelectionInPages));
}

// Only an index past the end of the shortened list moves to the home page: when six pages become
// five, 5 goes home and 4 stays.
void MainNavigationController::keepSelectionInPages()
{
    // The agent chat goes when the AI features are switched off, maybe while it is shown.
    if (selectedIndex() >= static_cast<int>(pageList(aiFeaturesEnabled()).size()))
        selectedIndex.set(static_cast<int>(Page::home));
}

void MainNavigationController::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    selectedIndex.refresh();
    // Activating again within the delay restarts it, so at most one refocus is pending.
    if (m_focusTimer != 0)
        m_clock->cancelTimer(m_focusTimer);
    m_focusTimer = m_clock->startTimer(refocusDelay, [this] {
        // The timer has fired, so its id is dropped before anything else and cannot be cancelled
        // later.
        m_focusTimer = 0;
        if (m_mainFocusWidget && !m_mainFocusWidget->hasFocus())
            m_mainFocusWidget->setFocus();
    });
}

} // namespace tavrolo::navigation
