#pragma once

#include "navigation/destinations.h"
#include "runtime/runtime_fwd.h"
#include "shell/mobile_add_sheet.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;

namespace tavrolo::kit {
struct TavroloMenuItem;
}

namespace tavrolo::home {
class HomePageController;
}

namespace tavrolo::navigation {
class CommandProvider;
class DesktopSidebarNavigation;
class MainNavigationController;
class TavroloWindowManagerController;
class LazyPageStack;
class WindowLayer;
} // namespace tavrolo::navigation

namespace tavrolo::shell {

class DesktopWindowTopBar;
class MobileAppBar;
class MobileTabBar;

/// The dashboard tab menu's entries: "Rename", and "Delete" while more than one dashboard
/// exists. `context` is where the dialogs open.
[[nodiscard]] std::vector<kit::TavroloMenuItem>
dashboardTabMenuItems(QWidget *context, const QString &name, home::HomePageController &home);

/// The main window's navigation shell around the page the registered MainNavigationController
/// selects: from 600 wide the sidebar with the top bar above the page, below it the app bar,
/// the top bar, the page, the tab bar and, on the home page, the add button; there the top
/// bar's toggle opens the sidebar over the page. Switching layouts
/// keeps the page stack and its built pages. The detail windows lie over the page area.
/// Its services come from the registry it is built with, which outlives it.
class BaseNavigation final : public QWidget
{
    Q_OBJECT

public:
    explicit BaseNavigation(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);
    ~BaseNavigation() override;

    [[nodiscard]] bool isMobileLayout() const { return m_mobile; }

    [[nodiscard]] DesktopWindowTopBar *topBar() const { return m_topBar; }

    /// Made on the first desktop layout.
    [[nodiscard]] navigation::DesktopSidebarNavigation *sidebar() const;

    [[nodiscard]] MobileAppBar *appBar() const { return m_appBar; }

    [[nodiscard]] MobileTabBar *tabBar() const { return m_tabBar; }

    [[nodiscard]] QWidget *addButton() const { return m_addButton; }

    [[nodiscard]] navigation::LazyPageStack *pageStack() const { return m_stack; }

    [[nodiscard]] navigation::CommandProvider *commandProvider() const { return m_commandProvider; }

    /// The narrow layout's sidebar, opened over the page by the top bar's toggle so that every
    /// page stays within reach; choosing a page, a tap beside it or a wider window closes it.
    [[nodiscard]] bool isDrawerOpen() const { return m_drawerOpen; }

    void setDrawerOpen(bool open);

    /// Shows a notice across the top of the page area, under the window's top bar and beside
    /// the sidebar, for as long as this shell lives.
    void showAbovePages(QWidget *notice);

    /// The menu of a dashboard tab under its rectangle (window coordinates); nothing without a
    /// home page controller.
    void showPillContextMenu(QWidget *context, const QString &name, const QRect &tabRect);
    /// The narrow layout's account sheet of the signed-in user.
    void showUserProfileSheet();
    /// The floating add button's sheet.
    void showAddSheet();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    /// The narrow layout's tabs whose pages have their screens.
    [[nodiscard]] navigation::ShownTabs shownTabs() const;
    /// The add sheet's actions of the screens that are there.
    [[nodiscard]] MobileAddSheetActions addSheetActions() const;
    void connectController();
    void sync();
    void syncLayout();
    void syncPages();
    void syncTopBar();
    void ensureSidebar();
    void placeAddButton();
    void placeDrawer();
    void toggleSidebar();
    void refreshCommands();

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<navigation::MainNavigationController> m_controller;
    std::shared_ptr<navigation::TavroloWindowManagerController> m_windows;
    navigation::CommandProvider *m_commandProvider;
    QHBoxLayout *m_row = nullptr;
    QPointer<navigation::DesktopSidebarNavigation> m_sidebar;
    MobileAppBar *m_appBar = nullptr;
    DesktopWindowTopBar *m_topBar = nullptr;
    QWidget *m_workspace = nullptr;
    navigation::LazyPageStack *m_stack = nullptr;
    MobileTabBar *m_tabBar = nullptr;
    QWidget *m_addButton = nullptr;
    QWidget *m_drawerBarrier = nullptr;
    std::unique_ptr<navigation::WindowLayer> m_windowLayer;
    int m_shownTopActionsPage = -1;
    bool m_mobile = false;
    bool m_drawerOpen = false;
};

} // namespace tavrolo::shell
