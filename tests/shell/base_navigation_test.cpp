/*
 * Drives the application shell through its width-dependent layouts and checks pages, bars,
 * sidebar, sheets and menus. ShellServices fills the process-wide registry, page factories are set
 * on the navigation controller, and a BaseNavigation built over that registry is resized, clicked
 * and inspected. Width decides between the narrow layout and the desktop one, and the selected
 * page decides what the bars show. Services, factories and entry points are put in place before
 * the shell that should show them is made, and events have to be settled after a change before
 * geometry or visibility is read. The last tests check small functions and widgets without a
 * shell.
 */
#include "shell/base_navigation.h"

#include "features/home/home_page_views.h"
#include "features/integrations/sync_entry.h"
#include "navigation/command_palette_view.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/lazy_page_stack.h"
#include "navigation/sidebar_item_widget.h"
#include "navigation/speed_dial_fab.h"
#include "navigation/sub_navigation_popup.h"
#include "runtime/tasks.h"
#include "screens/home/ui/home_page_views_installer.h"
#include "shell/dashboard_tab_strip.h"
#include "shell/desktop_window_top_bar.h"
#include "shell/mobile_add_sheet.h"
#include "shell/mobile_app_bar.h"
#include "shell/mobile_tab_bar.h"
#include "shell/shell_layout_rules.h"
#include "shell_fixture.h"
#include "support/themed_test.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_accessors.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

/// A page that counts its builds and its resizes.
class CountingPage final : public QWidget
{
public:
    // Counts the build in the constructor. The pointer is not kept, so the counter has to be valid
    // just for this call.
    explicit CountingPage(int *builds) { ++*builds; }

    // Goes up with each resize event delivered, which shows whether a hidden page takes part in
    // layout.
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent *) override { ++resizes; }
};

// Registers counting pages before a shell exists. Each test makes its shell as a local, so the
// shell is gone before the services and counters it refers to.
class BaseNavigationTest : public ::testing::Test
{
protected:
    BaseNavigationTest()
    {
        auto &navigation = *m_services.commands.navigation;
        for (const auto page : {navigation::Page::home,
                                navigation::Page::sessionExplorer,
                                navigation::Page::myRoutes,
                                navigation::Page::integrations}) {
            // The lambda runs when the page is first needed. Indexing the map creates a counter at
            // 0, and a std::map does not move its elements, so the addresses handed out stay valid
            // as more pages are added.
            navigation.setPageFactory(
                page, [this, page] { return new CountingPage(&m_builds[static_cast<int>(page)]); });
        }
    }

    std::unique_ptr<BaseNavigation> make(int width)
    {
        // The size is set before show(), so the shell comes up in the layout under test and does
        // not pass through another one first.
        auto shell = std::make_unique<BaseNavigation>(runtime::ServiceRegistry::instance());
        shell->resize(width, 800);
        shell->show();
        settle();
        return shell;
    }

    void settle()
    {
        // Handling an event can post further ones, such as layout requests, so a single round
        // would not be enough to reach the final geometry.
        for (int i = 0; i < 4; ++i)
            tavrolo::testing::settleEvents();
    }

    navigation::MainNavigationController &controller() { return *m_services.commands.navigation; }

    testing::ShellServices m_services;
    std::map<int, int> m_builds;
};

TEST_F(BaseNavigationTest, NarrowBelowSixHundredAndSwitchingKeepsThePageAndTheBuiltPages)
{
    // 599 is the widest narrow window and 600 the first desktop one; the test crosses this border
    // in both directions.
    const auto shell = make(599);
    EXPECT_TRUE(shell->isMobileLayout());
    EXPECT_TRUE(controller().isMobileLayout());
    EXPECT_TRUE(shell->tabBar()->isVisible());
    EXPECT_TRUE(shell->appBar()->isVisible());
    // In a narrow window the sidebar may not have been built yet, so a null pointer is as good as
    // a hidden widget.
    EXPECT_TRUE(!shell->sidebar() || !shell->sidebar()->isVisible());
    controller().handleScreenChanged(4);
    settle();
    QWidget *routes = shell->pageStack()->page(4);
    ASSERT_NE(routes, nullptr);

    shell->resize(600, 800);
    settle();
    EXPECT_FALSE(shell->isMobileLayout());
    ASSERT_NE(shell->sidebar(), nullptr);
    EXPECT_TRUE(shell->sidebar()->isVisible());
    EXPECT_FALSE(shell->tabBar()->isVisible());
    EXPECT_FALSE(shell->appBar()->isVisible());
    EXPECT_EQ(controller().selectedIndex(), 4);
    EXPECT_EQ(shell->pageStack()->page(4), routes);
    // The stack's current widget contains the page rather than being the page itself, so the check
    // asks for an ancestor.
    EXPECT_EQ(shell->pageStack()->currentWidget()->isAncestorOf(routes), true);

    shell->resize(599, 800);
    settle();
    EXPECT_TRUE(shell->isMobileLayout());
    EXPECT_FALSE(shell->sidebar()->isVisible());
    EXPECT_EQ(shell->pageStack()->page(4), routes);
    // Two changes of layout and a change of page leave one build each: the widgets are moved
    // between the layouts, not made again.
    EXPECT_EQ(m_builds[4], 1);
    EXPECT_EQ(m_builds[0], 1);
}

// Finds an entry by its shown label among the visible items. An entry inside a closed group is not
// visible and gives null, which the caller uses to tell whether the group has to be opened first.
navigation::SidebarItemWidget *sidebarEntry(QWidget *root, const QString &label)
{
    for (auto *item : root->findChildren<navigation::SidebarItemWidget *>()) {
        if (item->isVisible() && item->label() == label)
            return item;
    }
    return nullptr;
}

// The narrow layout's tabs hold only a few pages: the top bar's toggle opens the sidebar over
// the page, so that every page stays within reach.
TEST_F(BaseNavigationTest, TheNarrowLayoutsToggleOpensTheSidebarOverThePage)
{
    const auto shell = make(500);
    ASSERT_TRUE(shell->isMobileLayout());
    // The toggle is made again for each state: it is looked up for each press.
    const auto toggle = [&shell] { return shell->topBar()->sidebarToggle(); };
    ASSERT_NE(toggle(), nullptr);
    // Taken before the sidebar opens. An unchanged geometry afterwards shows that the sidebar lies
    // over the page and takes no room from it.
    const QRect pageBefore = shell->pageStack()->geometry();
    QTest::mouseClick(toggle(), Qt::LeftButton);
    settle();
    // It opens in its expanded form, with the names.
    tavrolo::testing::runFor(400);
    // The time given above lets the opening animation end before position and height are compared.
    ASSERT_TRUE(shell->isDrawerOpen());
    ASSERT_NE(shell->sidebar(), nullptr);
    EXPECT_TRUE(shell->sidebar()->isVisible());
    EXPECT_EQ(shell->sidebar()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(shell->sidebar()->height(), shell->height());
    EXPECT_EQ(shell->pageStack()->geometry(), pageBefore) << "over the page, not beside it";

    // An entry of a group, reached through its group: the page shows and the sidebar closes.
    if (!sidebarEntry(shell.get(), QStringLiteral("My Routes")))
        QTest::mouseClick(sidebarEntry(shell.get(), QStringLiteral("Explore")), Qt::LeftButton);
    tavrolo::testing::runFor(400);
    auto *routes = sidebarEntry(shell.get(), QStringLiteral("My Routes"));
    ASSERT_NE(routes, nullptr);
    QTest::mouseClick(routes, Qt::LeftButton);
    settle();
    EXPECT_EQ(controller().selectedIndex(), 4);
    EXPECT_FALSE(shell->isDrawerOpen());
    EXPECT_FALSE(shell->sidebar()->isVisible());

    // A press beside it closes it too; a desktop-wide window shows it in its row again.
    QTest::mouseClick(toggle(), Qt::LeftButton);
    settle();
    auto *barrier = shell->findChild<QWidget *>(QStringLiteral("navigationDrawerBarrier"));
    ASSERT_NE(barrier, nullptr);
    // The click lands 10 px from the right edge, at x = 490 in the 500 px window, to hit the
    // barrier beside the sidebar and not the sidebar that covers the left part.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(shell->width() - 10, 300));
    settle();
    EXPECT_FALSE(shell->isDrawerOpen());
    QTest::mouseClick(toggle(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(shell->isDrawerOpen());
    // Widening the window with the drawer open has to end the drawer state and put the same
    // sidebar into the desktop row, where the page stack starts to the right of it.
    shell->resize(900, 800);
    settle();
    EXPECT_FALSE(shell->isDrawerOpen());
    EXPECT_TRUE(shell->sidebar()->isVisible());
    EXPECT_GT(shell->pageStack()->mapTo(shell.get(), QPoint(0, 0)).x(), 0) << "beside the page";
}

TEST_F(BaseNavigationTest, APageIsBuiltOnItsFirstSelectionOnlyAndKeptAfterwards)
{
    // Home is built together with the shell since it is the selected page; the pages not selected
    // yet must still have a count of 0.
    const auto shell = make(1280);
    EXPECT_EQ(m_builds[0], 1);
    EXPECT_EQ(m_builds[1], 0);
    EXPECT_EQ(m_builds[6], 0);
    controller().handleScreenChanged(1);
    settle();
    controller().handleScreenChanged(0);
    settle();
    controller().handleScreenChanged(1);
    settle();
    // Page 1 was selected twice with home in between, yet was built once. Page 6 was not selected
    // and so must not exist.
    EXPECT_EQ(m_builds[1], 1);
    EXPECT_EQ(m_builds[6], 0);
    EXPECT_FALSE(shell->pageStack()->isBuilt(6));
}

TEST_F(BaseNavigationTest, AHiddenPageDoesNotRelayoutOnResizeAndTakesTheSizeWhenShown)
{
    const auto shell = make(1280);
    controller().handleScreenChanged(1);
    settle();
    // The cast holds because the fixture's factory for this page returns a CountingPage.
    auto *sessions = static_cast<CountingPage *>(shell->pageStack()->page(1));
    controller().handleScreenChanged(0);
    settle();
    const int resizesBefore = sessions->resizes;
    const QSize sizeBefore = sessions->size();
    // Three resizes in a row end at 1000 x 700. A hidden page that followed them would show it in
    // its counter and in its size.
    for (const int width : {1200, 1100, 1000})
        shell->resize(width, 700);
    settle();
    EXPECT_EQ(sessions->resizes, resizesBefore);
    EXPECT_EQ(sessions->size(), sizeBefore);
    controller().handleScreenChanged(1);
    settle();
    // On being shown the page takes the stack's present size in one go. The check after it makes
    // sure that this size really differs from the old one.
    EXPECT_EQ(sessions->size(), shell->pageStack()->size());
    EXPECT_NE(sessions->size(), sizeBefore);
}

TEST_F(BaseNavigationTest, TheTopBarShowsNoToggleOnTheDesktopAndATitlePerPage)
{
    const auto shell = make(1280);
    DesktopWindowTopBar *bar = shell->topBar();
    // Home on the desktop has no toggle, no brand and no title; selecting another page brings the
    // title, and narrowing the window brings the toggle.
    EXPECT_EQ(bar->sidebarToggle(), nullptr);
    EXPECT_EQ(bar->brandLabel(), nullptr);
    EXPECT_EQ(bar->titleLabel(), nullptr);
    controller().handleScreenChanged(4);
    settle();
    ASSERT_NE(bar->titleLabel(), nullptr);
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("My Routes"));
    shell->resize(500, 800);
    settle();
    EXPECT_NE(bar->sidebarToggle(), nullptr);
    EXPECT_EQ(bar->brandLabel(), nullptr);
}

TEST_F(BaseNavigationTest, ThePaletteButtonListsTheRefreshesOfIntegrationsNotConnected)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // The empty set means that no integration is connected, and the refreshes must be listed all
    // the same.
    registry.put<integrations::IntegrationConnections>(
        std::make_shared<navigation::testing::FakeIntegrationConnections>(QSet<QString>{}));
    navigation::testing::recordEntryPoint(navigation::entry_points::addDashboardDialog);
    const auto shell = make(1280);
    // Opens the palette by its button, reads the command names and closes it again. The closing
    // matters: a palette left open would make two on the next call, and anything but exactly one
    // gives an empty list.
    const auto shownNames = [&shell, this] {
        QTest::mouseClick(
            shell->topBar()->findChild<QWidget *>(QStringLiteral("commandPaletteButton")),
            Qt::LeftButton);
        settle();
        const auto palettes = shell->findChildren<navigation::CommandPaletteView *>();
        QStringList names;
        if (palettes.size() != 1)
            return names;
        for (const navigation::CommandRef &command : palettes.front()->controller().shown())
            names.append(command->name);
        kit::OverlayHost::finish(palettes.front());
        settle();
        return names;
    };
    // Without the sync function the button's unfiltered list has no refresh either.
    QStringList names = shownNames();
    // Expecting the dashboard command once also proves that the palette was read; an empty list
    // would satisfy the check for the missing refresh on its own.
    EXPECT_EQ(names.count(QStringLiteral("Create new dashboard")), 1);
    EXPECT_FALSE(names.contains(QStringLiteral("Refresh Polar integration")));

    // With the general sync function registered under its tag, a refresh still needs a sync
    // registered for its provider, which follows for two names.
    registry.put(std::make_shared<integrations::SyncFunction>(integrations::SyncFunction{
                     [](integrations::Integration, integrations::SyncRange)
                         -> QCoro::Task<integrations::SyncOutcome> { co_return {}; }}),
                 QString::fromLatin1(integrations::SyncFunction::tag));
    // The refreshes of the integrations whose syncs this build has.
    for (const char *name : {"polar", "intervals"})
        integrations::registerProviderSync(
            registry,
            QString::fromLatin1(name),
            [](integrations::SyncRange) -> QCoro::Task<integrations::SyncOutcome> {
                co_return {};
            });
    names = shownNames();
    // Polar and Intervals have a registered sync and are listed. Garmin is just as unconnected but
    // has none, so its refresh must stay out.
    EXPECT_TRUE(names.contains(QStringLiteral("Refresh Polar integration")));
    EXPECT_FALSE(names.contains(QStringLiteral("Refresh Garmin integration")));
    EXPECT_TRUE(names.contains(QStringLiteral("Refresh Intervals for time range")));
    EXPECT_EQ(names.count(QStringLiteral("Create new dashboard")), 1);
}

TEST_F(BaseNavigationTest, TheHomePageShowsItsActionsInPlaceOfATitle)
{
    // Counts calls of the factory: one shell showing home must build the actions a single time.
    int built = 0;
    runtime::ServiceRegistry::instance().put(std::make_shared<home::HomePageViews>(
        home::HomePageViews{.topActions = [&built](std::shared_ptr<home::HomePageController>,
                                                   std::function<void()>,
                                                   std::function<void()>) -> QWidget * {
            ++built;
            return new QLabel(QStringLiteral("home actions"));
        }}));
    const auto shell = make(1280);
    EXPECT_EQ(built, 1);
    ASSERT_NE(shell->topBar()->topActions(), nullptr);
    EXPECT_EQ(shell->topBar()->titleLabel(), nullptr);
    // Leaving home takes the actions out of the bar and puts the page's title in their place.
    controller().handleScreenChanged(2);
    settle();
    EXPECT_EQ(shell->topBar()->topActions(), nullptr);
    EXPECT_EQ(shell->topBar()->titleLabel()->text(), QStringLiteral("Sleep"));
}

TEST_F(BaseNavigationTest, TheAddButtonShowsOnTheNarrowHomePageOnlyAndOnlyWithSomethingToAdd)
{
    // Nothing the sheet could offer: no button.
    EXPECT_FALSE(make(500)->addButton()->isVisible());
    // Recording the widget editor's entry point gives the sheet something to offer. A second shell
    // is made after it, as the first was a temporary that is already gone.
    navigation::testing::recordEntryPoint(navigation::entry_points::addWidgetEditor);
    const auto shell = make(500);
    EXPECT_TRUE(shell->addButton()->isVisible());
    // The pages end above the button: no card of a scrolled list lies under it. Without the
    // button they reach the tab bar.
    const auto *pages = shell->findChild<navigation::LazyPageStack *>();
    ASSERT_NE(pages, nullptr);
    // Computed anew on each call, in the shell's coordinates, because the pages' area changes when
    // the button goes.
    const auto pagesArea = [&shell, pages] {
        return QRect(pages->mapTo(shell.get(), QPoint(0, 0)), pages->size());
    };
    EXPECT_FALSE(pagesArea().intersects(shell->addButton()->geometry()));
    controller().handleScreenChanged(3);
    settle();
    EXPECT_FALSE(shell->addButton()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so adding 1 gives
    // the row where the tab bar must begin for the two to touch.
    EXPECT_EQ(pagesArea().bottom() + 1, shell->tabBar()->geometry().top());
    // Pages under the home tab keep its title.
    EXPECT_EQ(shell->appBar()->title()->text(), QStringLiteral("Tavrolo"));
    // Home again, but at desktop width: being on the right page is not enough to show the button.
    controller().handleScreenChanged(0);
    shell->resize(900, 800);
    settle();
    EXPECT_FALSE(shell->addButton()->isVisible());
}

TEST_F(BaseNavigationTest, TheTabBarShowsOnlyTabsWithScreensAndSelectsThroughItsMapping)
{
    const auto tabLabels = [](const MobileTabBar &bar) {
        QStringList labels;
        for (const auto &destination : bar.destinations())
            labels << destination.label;
        return labels;
    };
    {
        // The fixture's screens: no assistant page and no settings page.
        const auto shell = make(500);
        EXPECT_EQ(tabLabels(*shell->tabBar()), (QStringList{"Home", "Integrations"}));
        // With two tabs, slot 1 is Integrations. The tap goes through the tab bar's own list of
        // destinations, so a slot number is not a page number.
        shell->tabBar()->tap(1);
        settle();
        EXPECT_EQ(controller().selectedIndex(), static_cast<int>(navigation::Page::integrations));
        EXPECT_EQ(shell->tabBar()->selectedIndex(), 1);
        EXPECT_EQ(shell->appBar()->title()->text(), QStringLiteral("Integrations"));
        controller().handleScreenChanged(0);
        settle();
    }
    // Further factories make two more tabs appear. The shell above is already gone, and the next
    // one is built with them in place.
    for (const auto page : {navigation::Page::agentChat, navigation::Page::settings})
        controller().setPageFactory(page, [] { return new QWidget; });
    const auto shell = make(500);
    EXPECT_EQ(tabLabels(*shell->tabBar()),
              (QStringList{"Home", "Tavrolo AI", "Integrations", "Settings"}));
    // Integrations has moved from slot 1 to slot 2, and the tap must still select the same page.
    shell->tabBar()->tap(2);
    settle();
    EXPECT_EQ(controller().selectedIndex(), static_cast<int>(navigation::Page::integrations));
    EXPECT_EQ(shell->tabBar()->selectedIndex(), 2);
}

TEST_F(BaseNavigationTest, SignedOutShowsTheRedSignInButtonAndSigningInTurnsIt)
{
    const auto shell = make(500);
    QWidget *button = shell->appBar()->accountButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("mobileSignInButton"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Sign in"));
    // Compares rgb() values, which leave the alpha channel out of the comparison.
    EXPECT_EQ(static_cast<kit::TavroloAdaptiveIconButton *>(button)->tint().rgb(),
              kit::getRed(kit::Brightness::Dark).rgb());
    m_services.signIn(QStringLiteral("runner@example.fi"));
    // Asks for the button again, since signing in may have put another widget in place of the old
    // one.
    button = shell->appBar()->accountButton();
    EXPECT_EQ(button->objectName(), QStringLiteral("mobileAccountButton"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Signed in as runner@example.fi"));
    EXPECT_EQ(controller().selectedIndex(), 0);
}

TEST_F(BaseNavigationTest, TheAccountSheetShowsTheUserAndSignsOutAfterClosing)
{
    m_services.signIn(QStringLiteral("runner@example.fi"));
    const auto shell = make(500);
    shell->showUserProfileSheet();
    settle();
    auto *sheet = shell->findChild<QWidget *>(QStringLiteral("accountSheet"));
    ASSERT_NE(sheet, nullptr);
    QStringList texts;
    // Collects the text of all labels in the sheet, so the check does not depend on which of them
    // holds the address.
    for (const QLabel *label : sheet->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("runner@example.fi")));
    auto *signOut = sheet->findChild<QWidget *>(QStringLiteral("accountSheetAction2"));
    ASSERT_NE(signOut, nullptr);
    QTest::mouseClick(signOut, Qt::LeftButton);
    settle();
    // Widgets given to deleteLater() are destroyed when their DeferredDelete event is handled.
    // Sending these events here removes the closed sheet before the search for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->findChild<QWidget *>(QStringLiteral("accountSheet")), nullptr);
    EXPECT_EQ(m_services.authRepository->signOuts, 1);
}

TEST_F(BaseNavigationTest, OneDashboardShowsNoStripAndItsMenuOffersRenameOnly)
{
    const auto shell = make(500);
    EXPECT_EQ(shell->appBar()->dashboardStrip(), nullptr);
    const auto items =
        dashboardTabMenuItems(shell.get(), QStringLiteral("Training"), *m_services.commands.home);
    // The menu leaves out Delete when this is the one dashboard there is; with two of them, the
    // test below finds it as the second item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, QStringLiteral("Rename"));
}

TEST(DashboardTabs, TwoDashboardsShowTheStripAndTheMenuOffersDelete)
{
    // The services are given two dashboard names, enough for the bar to show its strip with a pill
    // for each.
    testing::ShellServices services{{QStringLiteral("Training"), QStringLiteral("Recovery")}};
    std::vector<QString> pressed;
    MobileAppBar bar(runtime::ServiceRegistry::instance(),
                     {.onPillLongPress = [&pressed](QWidget *, const QString &name, const QRect &) {
                         pressed.push_back(name);
                     }});
    bar.resize(500, 120);
    bar.show();
    tavrolo::testing::settleEvents();
    ASSERT_NE(bar.dashboardStrip(), nullptr);
    EXPECT_EQ(bar.dashboardStrip()->pillCount(), 2);
    // The name is read from the controller at index 1, the index of the pill pressed next, so the
    // callback must report the name that belongs to that pill.
    const QString second = services.commands.home->dashboardNames()[1];
    bar.dashboardStrip()->longPressPill(1);
    EXPECT_EQ(pressed, std::vector<QString>{second});
    const auto items = dashboardTabMenuItems(&bar, second, *services.commands.home);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].label, QStringLiteral("Delete"));
    // Delete stands out by its red text, taken here from the kit's dark palette.
    EXPECT_EQ(items[1].textColor, kit::getRed(kit::Brightness::Dark));
}

// The home page's views and the entry points its bar opens, as the application installs them.
void installHomeBar()
{
    // Needs the registry that ShellServices has filled, and must run before the shell is made,
    // because the shell takes its views from that registry.
    home::installHomePageViews(runtime::ServiceRegistry::instance());
    navigation::testing::recordEntryPoint(navigation::entry_points::addWidgetEditor);
    navigation::testing::recordEntryPoint(navigation::entry_points::addDashboardDialog);
}

// Lets the bar's layout passes after a resize or a mode switch run to their end.
void settleBar()
{
    // More rounds than in the fixture's settle(), as a change of mode in the bar leads to several
    // layout passes that follow one another.
    for (int i = 0; i < 6; ++i)
        tavrolo::testing::settleEvents();
}

// Each of the home bar's controls lies whole inside the bar's shown part and left of the
// window's own buttons, in view mode and in edit mode, at the main window's least width of
// 1000 px and wider, with a 40-character dashboard name.
TEST(HomeTopBar, EveryActionIsInViewWithALongDashboardName)
{
    const QString longName = QStringLiteral("Threshold rides and long endurance blocks");
    // Guards the test's own data: the text has 41 characters, and left(40) below makes the name
    // the length the test is about.
    ASSERT_EQ(longName.size(), 41);
    testing::ShellServices services{{longName.left(40)}};
    installHomeBar();
    // Whole inside its clipping parents and the window, and not under the palette button.
    const auto inView = [](QWidget *widget, QWidget *window, QWidget *palette) {
        // A control that is missing or hidden counts as out of view, so a wrong name cannot pass
        // unnoticed.
        if (!widget || !widget->isVisibleTo(window))
            return false;
        // Starts with the whole rectangle and cuts it with that of each parent up to the window. A
        // 100 px control of which a parent shows 60 px ends up 60 px wide and no longer equals its
        // full rectangle.
        QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
        for (QWidget *parent = widget->parentWidget(); parent && parent != window;
             parent = parent->parentWidget())
            shown = shown.intersected(QRect(parent->mapTo(window, QPoint(0, 0)), parent->size()));
        const QRect whole(widget->mapTo(window, QPoint(0, 0)), widget->size());
        const QRect paletteRect(palette->mapTo(window, QPoint(0, 0)), palette->size());
        return shown == whole && window->rect().contains(whole)
               && whole.right() < paletteRect.left();
    };
    for (const int width : {1000, 1280}) {
        SCOPED_TRACE(width);
        BaseNavigation shell(runtime::ServiceRegistry::instance());
        shell.resize(width, 800);
        shell.show();
        settleBar();
        // Stops here if the shell's minimum size is larger than the width asked for; the positions
        // would then say nothing about that width.
        ASSERT_EQ(shell.width(), width);
        QWidget *palette = shell.findChild<QWidget *>(QStringLiteral("commandPaletteButton"));
        ASSERT_NE(palette, nullptr);
        const auto control = [&shell](const char *name) {
            return shell.topBar()->findChild<QWidget *>(QString::fromLatin1(name));
        };
        for (const char *name : {"dashboard-title-switcher",
                                 "create-dashboard",
                                 "refresh-dashboards",
                                 "edit-dashboard"})
            EXPECT_TRUE(inView(control(name), &shell, palette)) << name;
        tavrolo::testing::awaitTask(services.commands.home->toggleDashboardEditing());
        settleBar();
        // Lets time pass after the switch to edit mode, so that positions are read once the
        // movement of the controls is over.
        tavrolo::testing::runFor(300);
        for (const char *name : {"dashboard-title-switcher",
                                 "create-dashboard",
                                 "refresh-dashboards",
                                 "save-dashboard",
                                 "rename-dashboard",
                                 "add-widget",
                                 "more-dashboard-options"})
            EXPECT_TRUE(inView(control(name), &shell, palette)) << name;
        // The name takes its whole 200 px.
        EXPECT_GE(control("dashboard-title-switcher")->width(),
                  control("dashboard-title-switcher")->sizeHint().width());
        // Returns to view mode, because the services outlive this round and the next width would
        // otherwise start in edit mode.
        tavrolo::testing::awaitTask(services.commands.home->toggleDashboardEditing());
        settleBar();
    }
}

// The narrow layout's least width stays under the width where it starts: a window given that
// least width would otherwise switch to the desktop layout, whose least width is more again,
// and the two would take turns.
TEST(HomeTopBar, TheNarrowLayoutFitsUnderTheWidthWhereItStarts)
{
    testing::ShellServices services{{QStringLiteral("Cycling dashboard"), QStringLiteral("Lanes")}};
    installHomeBar();
    BaseNavigation shell(runtime::ServiceRegistry::instance());
    shell.resize(500, 800);
    shell.show();
    settleBar();
    ASSERT_TRUE(shell.isMobileLayout());
    // Strictly less: a minimum equal to the desktop layout's starting width would already bring
    // that layout up.
    EXPECT_LT(shell.minimumSizeHint().width(), desktopLayoutMinWidth);
    // The one header holds the account and the edit button beside the window's own buttons,
    // down to the narrowest window the narrow journeys use, in edit mode too.
    EXPECT_LE(shell.topBar()->minimumSizeHint().width(), 420);
    tavrolo::testing::awaitTask(services.commands.home->toggleDashboardEditing());
    settleBar();
    // Makes sure that the second measurement really is of edit mode and not of view mode once
    // more.
    ASSERT_TRUE(services.commands.home->isEditing());
    EXPECT_LE(shell.topBar()->minimumSizeHint().width(), 420);
}

// The palette, theme and help actions leave the narrow header's row for its "More" menu, all of
// them; the desktop bar keeps them in its row.
TEST(HomeTopBar, TheNarrowHeaderFoldsTheBarsOwnActionsIntoItsMoreMenu)
{
    // The order matters, since the placements are compared as lists: the actions must come out in
    // this order in the row and in the menu.
    const std::vector<TopBarAction> all{
        TopBarAction::commandPalette, TopBarAction::themeToggle, TopBarAction::help};
    EXPECT_EQ(placeTopBarActions(true), (TopBarActionPlacement{.inRow = {}, .inMoreMenu = all}));
    EXPECT_EQ(placeTopBarActions(false), (TopBarActionPlacement{.inRow = all, .inMoreMenu = {}}));

    testing::ShellServices services{{QStringLiteral("Cycling dashboard")}};
    BaseNavigation shell(runtime::ServiceRegistry::instance());
    shell.resize(420, 800);
    shell.show();
    settleBar();
    // A control that does not exist counts as not shown, so the narrow check holds whether the bar
    // hides its buttons or does not make them.
    const auto shown = [&shell](const char *name) {
        auto *control = shell.topBar()->findChild<QWidget *>(QString::fromLatin1(name));
        return control && control->isVisible();
    };
    ASSERT_TRUE(shell.isMobileLayout());
    EXPECT_TRUE(shown("topBarMoreButton"));
    for (const char *name : {"commandPaletteButton", "themeToggle", "helpButton"})
        EXPECT_FALSE(shown(name)) << name;
    // The same shell is widened rather than a new one made, so the buttons must come back into the
    // row at run time.
    shell.resize(900, 800);
    settleBar();
    ASSERT_FALSE(shell.isMobileLayout());
    EXPECT_FALSE(shown("topBarMoreButton"));
    for (const char *name : {"commandPaletteButton", "themeToggle", "helpButton"})
        EXPECT_TRUE(shown(name)) << name;
}

// A narrow window of any width has one header, the window's bar, holding the account and the
// home actions beside its own buttons; nothing in it overlaps or lies outside it, the dashboard
// tabs stand under it and the page under both. In the sidebar it opens, the sign-in button
// keeps clear of the version line.
TEST(HomeTopBar, TheNarrowLayoutHasOneHeaderWhoseControlsNeitherOverlapNorSpill)
{
    testing::ShellServices services{{QStringLiteral("Cycling dashboard"), QStringLiteral("Lanes")}};
    installHomeBar();
    // The widths run from very narrow up to 599, the last one before the desktop layout starts.
    for (const int asked : {360, 420, 460, 500, 560, 599}) {
        SCOPED_TRACE(asked);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The shell sits in a layout of a plain window, which passes its minimum size on to that
        // window. The window owns it and deletes it at the end of each round.
        auto *shell = new BaseNavigation(runtime::ServiceRegistry::instance(), &window);
        column->addWidget(shell);
        window.resize(asked, 800);
        window.show();
        settleBar();
        ASSERT_TRUE(shell->isMobileLayout()) << window.width();
        // Below 420 px the layout's minimum may keep the window wider than asked, so the exact
        // width is required from 420 px upwards.
        if (asked >= 420) {
            EXPECT_EQ(window.width(), asked) << "the header needs no more than the window";
        }
        // Maps every widget to the same window, since rectangles taken from different parents
        // could not be compared.
        const auto rectOf = [&window](const QWidget *widget) {
            return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        };

        DesktopWindowTopBar *bar = shell->topBar();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(rectOf(bar).top(), 0) << "the bar is the header, nothing above it";
        auto *titleRow =
            shell->appBar()->findChild<QWidget *>(QStringLiteral("mobileAppBarTitleRow"));
        ASSERT_NE(titleRow, nullptr);
        EXPECT_FALSE(titleRow->isVisible()) << "no second title row";
        auto *row = bar->findChild<QWidget *>(QStringLiteral("topBarRow"));
        ASSERT_NE(row, nullptr);
        // Both buttons are reached through the app bar, but in the narrow layout they have to sit
        // inside the top bar's row.
        for (QWidget *part : {shell->appBar()->accountButton(), shell->appBar()->editButton()}) {
            ASSERT_NE(part, nullptr);
            EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
            EXPECT_TRUE(row->isAncestorOf(part)) << part->objectName().toStdString();
        }
        std::vector<QWidget *> controls;
        // Direct children are enough, because a nested widget would overlap its own parent. Hidden
        // ones and those of no width take no room and are left out.
        for (QWidget *child : row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && child->width() > 0)
                controls.push_back(child);
        }
        // Without a minimum number the loops below could pass on an empty row.
        ASSERT_GE(controls.size(), 9u);
        ASSERT_NE(bar->topActions(), nullptr);
        EXPECT_TRUE(bar->topActions()->isVisible()) << "the dashboard switcher stays in the row";
        ASSERT_NE(bar->moreButton(), nullptr);
        EXPECT_TRUE(bar->moreButton()->isVisible());
        for (std::size_t a = 0; a < controls.size(); ++a) {
            EXPECT_TRUE(rectOf(row).contains(rectOf(controls[a])))
                << controls[a]->objectName().toStdString() << " spills out of the bar";
            // Starting at a + 1 compares each pair once and no control with itself; nine controls
            // make 36 pairs.
            for (std::size_t b = a + 1; b < controls.size(); ++b)
                EXPECT_FALSE(rectOf(controls[a]).intersects(rectOf(controls[b])))
                    << controls[a]->objectName().toStdString() << " overlaps "
                    << controls[b]->objectName().toStdString();
        }
        ASSERT_NE(shell->appBar()->dashboardStrip(), nullptr);
        EXPECT_GE(rectOf(shell->appBar()->dashboardStrip()).top(), rectOf(bar).bottom());
        EXPECT_GE(rectOf(shell->pageStack()).top(),
                  rectOf(shell->appBar()->dashboardStrip()).bottom());

        ASSERT_NE(bar->sidebarToggle(), nullptr);
        QTest::mouseClick(bar->sidebarToggle(), Qt::LeftButton);
        settleBar();
        // Waits for the sidebar to finish opening before the positions inside it are compared.
        tavrolo::testing::runFor(400);
        auto *signIn = shell->findChild<QWidget *>(QStringLiteral("desktop_nav_sign_in_button"));
        auto *version = shell->findChild<QWidget *>(QStringLiteral("desktop_nav_version"));
        ASSERT_NE(signIn, nullptr);
        ASSERT_NE(version, nullptr);
        ASSERT_TRUE(signIn->isVisible() && version->isVisible());
        // The two must not share any area, and the check after it also fixes their order, with the
        // button above the version line.
        EXPECT_FALSE(rectOf(signIn).intersects(rectOf(version)))
            << "sign in " << rectOf(signIn).y() << "+" << signIn->height() << ", version at "
            << rectOf(version).y();
        EXPECT_LE(rectOf(signIn).bottom(), rectOf(version).top());
    }
}

TEST(AddSheetRows, ARowIsListedOnlyWithItsActionAndTheChatOnlyWithAi)
{
    const AddSheetCallback action = [](QWidget *) -> QCoro::Task<void> { co_return; };
    const MobileAddSheetActions all{
        .onAddDashboard = action, .onAddWidget = action, .onNewChat = action};
    // Reduces the rows to their labels, in order, so that one comparison covers both which rows
    // there are and how they are sorted.
    const auto names = [](const MobileAddSheetActions &actions, bool ai) {
        QStringList shown;
        for (const auto &row : addSheetRows(actions, ai))
            shown << row.label;
        return shown;
    };
    // The chat's action is set here too, but without AI its row is left out. The rows come with
    // the widget first, although the dashboard's action is the first field above.
    EXPECT_EQ(names(all, false), (QStringList{"Add widget", "Add dashboard"}));
    EXPECT_EQ(names(all, true),
              (QStringList{"Add widget", "Add dashboard", "New Tavrolo AI chat"}));
    EXPECT_TRUE(addSheetRows(all, true).back().accent);
    // Without the dashboard dialog and the assistant's chat: only the widget editor.
    EXPECT_EQ(names({.onAddWidget = action}, true), QStringList{"Add widget"});
    // With no actions there is nothing to list, even when AI is available.
    EXPECT_TRUE(names({}, true).isEmpty());
}

TEST_F(BaseNavigationTest, TheAddSheetClosesAndRunsThePickedActionWithItsContext)
{
    QWidget window;
    window.resize(500, 800);
    window.show();
    std::vector<QString> ran;
    // Makes a callback that records its own name and checks that it gets the window the sheet was
    // shown on. The coroutine body does not suspend, so its captures are read while the closure
    // still exists.
    const auto recording = [&ran, &window](QString name) -> AddSheetCallback {
        return [&ran, &window, name](QWidget *context) -> QCoro::Task<void> {
            EXPECT_EQ(context, &window);
            ran.push_back(name);
            co_return;
        };
    };
    const MobileAddSheetActions actions{.onAddDashboard = recording("dashboard"),
                                        .onAddWidget = recording("widget"),
                                        .onNewChat = recording("chat")};
    // Each row runs its own action, whichever rows are listed.
    for (const auto &[row, expected] : {std::pair{"addSheetWidget", "widget"},
                                        std::pair{"addSheetDashboard", "dashboard"},
                                        std::pair{"addSheetNewChat", "chat"}}) {
        SCOPED_TRACE(row);
        ran.clear();
        // Not awaited here: the task waits for a choice, and the click that makes the choice comes
        // further down in this function.
        runtime::fireAndForget(showMobileAddSheet(&window, actions, true));
        settle();
        auto *action = window.findChild<QWidget *>(QString::fromLatin1(row));
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(action, Qt::LeftButton);
        settle();
        // Removes the closed sheet for good, so that the next round finds its own row and not one
        // left over from this sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("mobileAddSheet")), nullptr);
        EXPECT_EQ(ran, std::vector<QString>{QString::fromLatin1(expected)});
    }
}

TEST(SpeedDialFab, AnItemRunsFiftyMillisecondsAfterTheDialStartsCollapsing)
{
    // Runs once with the expansion finished and once with the tap coming in the middle of it; the
    // delay must be the same in both.
    for (const bool duringExpand : {false, true}) {
        SCOPED_TRACE(duringExpand);
        // The manual clock puts the delay before the action under the test's control, while the
        // expansion itself runs in real time.
        auto clock = std::make_shared<runtime::ManualClock>();
        std::vector<QWidget *> runs;
        navigation::SpeedDialFab dial(
            {{kit::Icon{0xE13D}, [&runs](QWidget *from) { runs.push_back(from); }},
             {kit::Icon{0xE1B2}, {}}},
            clock);
        // Two items give 200 + 2 * 48 = 296, a height the dial has before it is opened.
        EXPECT_EQ(dial.height(), 200 + 2 * 48);
        dial.toggle();
        if (!duringExpand)
            QTest::qWait(260); // the 200-ms expansion has ended
        ASSERT_TRUE(dial.isExpanded());
        dial.tapItem(0);
        EXPECT_FALSE(dial.isExpanded());
        // At 49 ms nothing has run yet, and the next millisecond completes the 50 and runs the
        // action once, with the dial itself as the widget passed.
        clock->advance(runtime::Milliseconds(49));
        EXPECT_TRUE(runs.empty());
        clock->advance(runtime::Milliseconds(1));
        EXPECT_EQ(runs, std::vector<QWidget *>{&dial});
    }
}

TEST(SpeedDialFab, ItemsRiseWithTheExpansion)
{
    // Fully open, the offsets are 72, 128 and 184, which is 72 + 56 * index. They scale with
    // progress, so item 1 at 0.5 gives 64. Progress outside 0 to 1 is limited: 1.4 still gives
    // 128, and -0.2 gives 0.
    EXPECT_DOUBLE_EQ(navigation::speedDialItemOffset(0, 1.0), 72.0);
    EXPECT_DOUBLE_EQ(navigation::speedDialItemOffset(2, 1.0), 184.0);
    EXPECT_DOUBLE_EQ(navigation::speedDialItemOffset(1, 0.5), 64.0);
    EXPECT_DOUBLE_EQ(navigation::speedDialItemOffset(1, 1.4), 128.0);
    EXPECT_DOUBLE_EQ(navigation::speedDialItemOffset(1, -0.2), 0.0);
}

TEST(MobileTabBar, TapsFallInEqualSlots)
{
    // Four tabs on 400 px make slots of 100 px that include their left edge: 99.9 is still slot 0
    // and 100 is slot 1. The right end, 400, belongs to no slot, and a bar without tabs gives no
    // slot either.
    EXPECT_EQ(mobileTabAt(0, 400, 4), 0);
    EXPECT_EQ(mobileTabAt(99.9, 400, 4), 0);
    EXPECT_EQ(mobileTabAt(100, 400, 4), 1);
    EXPECT_EQ(mobileTabAt(399, 400, 4), 3);
    EXPECT_EQ(mobileTabAt(400, 400, 4), std::nullopt);
    EXPECT_EQ(mobileTabAt(10, 400, 0), std::nullopt);
}

} // namespace
} // namespace tavrolo::shell
