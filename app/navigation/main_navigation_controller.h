#pragma once

#include "navigation/pages.h"
#include "runtime/clock.h"
#include "runtime/debouncer.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace tavrolo::navigation {

class InAppShortcut;

/// Builds one top-level page.
using PageFactory = std::function<QWidget *()>;

/// A top-level page at its index.
struct PageEntry
{
    Page page;
    QString title;
    PageFactory build;
};

/// The controller behind the navigation shell: the list of top-level pages and the shown one,
/// the narrow layout's tabs, the sidebar's expanded state following the window width, and the
/// dashboard refresh of Ctrl+R. Registered by the main window before its home is built; every
/// other user finds it in the registry.
class MainNavigationController final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    static constexpr double expandedSidebarWidth = 1200.0;
    static constexpr runtime::Milliseconds widthDebounce{150};
    static constexpr auto refreshFailedLog = "Dashboard refresh shortcut failed";
    static constexpr auto refreshFailedMessage = "Dashboard: Could not refresh dashboard data.";

    explicit MainNavigationController(
        runtime::ServiceRegistry &registry,
        std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());
    ~MainNavigationController() override;

    runtime::Rx<int> selectedIndex{0};
    runtime::Rx<bool> isNavigationExpanded{false};
    /// Written by the shell on every build.
    runtime::Rx<bool> isMobileLayout{false};
    /// The width last taken over after the debounce.
    runtime::Rx<double> windowWidth{0.0};

    /// The pages in index order; asks aiFeaturesEnabled() on every call. A page without a
    /// registered factory is a titled placeholder.
    [[nodiscard]] std::vector<PageEntry> pages() const;
    /// Installs the screen of a page in place of its placeholder.
    void setPageFactory(Page page, PageFactory factory);

    /// Whether the page's screen is installed (not its placeholder).
    [[nodiscard]] bool hasPageFactory(Page page) const { return m_factories.contains(page); }

    /// The installed screen of a page; none while it is a placeholder.
    [[nodiscard]] PageFactory pageFactory(Page page) const;

    /// Whether the page at the index has its screen: the controls that open a page are shown
    /// only then.
    [[nodiscard]] bool hasPageScreen(int pageIndex) const;

    /// The registered settings say so; true without settings or when reading them fails.
    [[nodiscard]] bool aiFeaturesEnabled() const;

    /// Selects a page by its index; an index outside the pages changes nothing.
    void handleScreenChanged(int pageIndex);
    /// Selects the page of a narrow-layout tab; a position without a tab changes nothing.
    void handleTabChanged(int tabPosition);
    void toggleNavigationExpanded();

    /// Once per controller: takes the width over, expanded from 1200 px on.
    void initializeWindowWidth(double width);
    /// Takes the width over 150 ms after the last call; a narrower window than 1200 px
    /// collapses the sidebar then, a wider one never expands it.
    void updateWindowWidth(double width);
    /// What the desktop layout calls on every build: the first width, then only changes of
    /// more than a pixel against the width taken over.
    void followWindowWidth(double width);

    /// The Ctrl+R action: refreshes the home dashboards when they are shown, one refresh at a
    /// time and not while they load. Does not wait for the refresh.
    void runDashboardRefreshAction();

    [[nodiscard]] bool isDashboardRefreshRunning() const { return m_refreshRunning; }

    /// The widget focused again when the application becomes active.
    void setMainFocusWidget(QWidget *widget);

    /// Installs Ctrl+Shift+P (the command palette) and Ctrl+R (the dashboard refresh).
    void onInit() override;
    void onClose() override;

private:
    void followSettings();
    void keepSelectionInPages();
    void onApplicationStateChanged(Qt::ApplicationState state);

    std::shared_ptr<runtime::Clock> m_clock;
    runtime::ServiceRegistry &m_registry;
    runtime::Debouncer m_widthDebouncer;
    std::map<Page, PageFactory> m_factories;
    QPointer<QWidget> m_mainFocusWidget;
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<std::unique_ptr<InAppShortcut>> m_shortcuts;
    int m_focusTimer = 0;
    bool m_windowWidthInitialized = false;
    bool m_refreshRunning = false;
};

} // namespace tavrolo::navigation
